// The program's own link code against the virtual logger over a pseudo-terminal.
#include <gtest/gtest.h>

#include "integration/LoggerFixture.h"
#include "session/LinkSession.h"

namespace zorv::test {
namespace {

using LinkIntegration = LoggerFixture;

TEST_F(LinkIntegration, FindsConnectsAndFollowsUnplugAndReplug) {
    // FormCreate already ran the first tick: found and probed.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Z-ORV QRD Updater 1.00"));
    ASSERT_TRUE(ConnectedAndIdle());
    EXPECT_EQ(form->Timer1().Interval(), 1000);
    EXPECT_TRUE(form->Session().LoggerReady());
    EXPECT_TRUE(logger.WaitForTranscript("mmpp"));
    EXPECT_GT(form->Memo1().Count(), 0u);  // the logger's answers are in the listing
    EXPECT_EQ(form->ui().Edit3->text(), logger.Root() + "/dev/ttyUSB0");

    logger.Control("unplug");
    ASSERT_TRUE(WaitUntil([&] {
        Tick();
        return form->windowTitle() == QStringLiteral("Can't find a ZORV QRD Updater 1.00");
    }));
    EXPECT_FALSE(form->Session().LoggerReady());
    EXPECT_EQ(form->ui().Edit3->text(), QStringLiteral("No Port"));

    logger.Control("plug");
    ASSERT_TRUE(WaitUntil([&] {  // the tick that finds it again also connects
        Tick();
        return form->windowTitle() == QStringLiteral("Z-ORV QRD Updater 1.00");
    }));
    ASSERT_TRUE(ConnectedAndIdle());
    EXPECT_TRUE(logger.WaitForTranscript("mmppmmpp"));
}

}  // namespace
}  // namespace zorv::test
