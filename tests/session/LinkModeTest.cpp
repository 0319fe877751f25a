// The link's modes alone: which one takes the bytes when several are held.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "session/LinkMode.h"

namespace zorv::test {
namespace {

using M = LinkMode;

// Checks which mode LinkModes names as current while several are held, and what entering and
// leaving do to that choice. A new LinkModes already holds Connecting, so Holding leaves it first
// and then enters the given modes; otherwise Connecting would hide Monitor and Download. Normal is
// current just when none of the others is held.
LinkModes Holding(std::initializer_list<LinkMode> held) {
    LinkModes modes;
    modes.Leave(M::Connecting);
    for (const LinkMode mode : held) modes.Enter(mode);
    return modes;
}

TEST(LinkModeTest, UntilTheLoggerAnswersTheLinkIsConnecting) {
    // Built directly, since Holding would remove the very mode this test expects.
    const LinkModes modes;
    EXPECT_EQ(modes.Current(), M::Connecting);
    EXPECT_TRUE(modes.In(M::Connecting));
    EXPECT_FALSE(modes.In(M::Normal));
}

TEST(LinkModeTest, TheFirstHeldOfCaptureFirmwareConnectingMonitorDownloadTakesTheBytes) {
    struct Case {
        std::vector<LinkMode> held;
        LinkMode current;
    };
    const Case cases[] = {
        {{}, M::Normal},
        {{M::Download}, M::Download},
        {{M::Monitor}, M::Monitor},
        {{M::Download, M::Monitor}, M::Monitor},
        {{M::Monitor, M::Connecting}, M::Connecting},
        {{M::Download, M::Connecting}, M::Connecting},
        {{M::Connecting, M::Firmware}, M::Firmware},
        {{M::Firmware, M::Capture}, M::Capture},
        {{M::Download, M::Monitor, M::Connecting, M::Firmware, M::Capture}, M::Capture},
        {{M::Normal}, M::Normal},
    };
    for (const Case& c : cases) {
        LinkModes modes = Holding({});
        for (const LinkMode mode : c.held) modes.Enter(mode);
        EXPECT_EQ(modes.Current(), c.current) << c.held.size() << " held";
        for (const LinkMode mode : c.held) {
            // In(Normal) is true only when no other mode is held, so it is compared with the
            // current mode below instead.
            if (mode != M::Normal) {
                EXPECT_TRUE(modes.In(mode));
            }
        }
        EXPECT_EQ(modes.In(M::Normal), c.current == M::Normal);
    }
}

TEST(LinkModeTest, LeavingAModeGivesTheBytesToTheNextHeld) {
    LinkModes modes = Holding({M::Download, M::Monitor, M::Capture});
    modes.Leave(M::Capture);
    EXPECT_EQ(modes.Current(), M::Monitor);
    modes.Leave(M::Firmware);  // not held: nothing changes
    EXPECT_EQ(modes.Current(), M::Monitor);
    modes.Leave(M::Monitor);
    EXPECT_EQ(modes.Current(), M::Download);
    EXPECT_FALSE(modes.In(M::Monitor));
    // Modes are held or not, without a count: after this second Enter a single Leave still brings
    // the link back to Normal.
    modes.Enter(M::Download);  // held already: one leave ends it
    modes.Leave(M::Download);
    EXPECT_EQ(modes.Current(), M::Normal);
    EXPECT_TRUE(modes.In(M::Normal));
}

}  // namespace
}  // namespace zorv::test
