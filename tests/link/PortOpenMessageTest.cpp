// The message for a found port that will not open: always the port and the
// system's reason; for each cause it knows, what the user can do about it.
// Plain C++: also built into the Windows layer's tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/PortOpenMessage.h"

namespace zorv {
namespace {

using Cause = PortOpenError::Cause;

struct MessageCase {
    Cause cause;
    const char* port;
    const char* reason;
    std::vector<const char*> hints;  // each must appear
};

TEST(PortOpenMessage, NamesThePortTheReasonAndWhatToDo) {
    const MessageCase cases[] = {
        {Cause::NoAccess, "/dev/ttyUSB0", "Permission denied",
         {"zorv-updater package", "udev rule", "\"dialout\"", "sudo adduser $USER dialout", "接<->続"}},
        {Cause::InUse, "COM3", "Access is denied.", {"Another program is using the port", "接<->続"}},
        {Cause::Missing, "/dev/ttyUSB1", "No such file or directory", {"USB cable", "接<->続"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        const std::string text = PortOpenMessage(PortOpenError(c.port, c.reason, c.cause));
        const std::string reason = c.reason;
        const std::string head = "Cannot open port " + std::string(c.port) + ": " + reason +
                                 (reason.back() == '.' ? "" : ".") + "\n\n";
        EXPECT_EQ(text.rfind(head, 0), 0u) << text;
        for (const char* hint : c.hints) EXPECT_NE(text.find(hint), std::string::npos) << hint << " in " << text;
    }
}

TEST(PortOpenMessage, OtherCausesKeepThePlatformText) {
    const PortOpenError error("/dev/ttyUSB0", "Unknown error", Cause::Other);
    EXPECT_EQ(PortOpenMessage(error), "Cannot open port /dev/ttyUSB0: Unknown error");
    EXPECT_STREQ(error.what(), "Cannot open port /dev/ttyUSB0: Unknown error");
}

}  // namespace
}  // namespace zorv
