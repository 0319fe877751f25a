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
        {Cause::NoAccess,
         "/dev/ttyUSB0",
         "Permission denied",
         {"zorv-updater package", "udev rule", "\"dialout\"", "sudo adduser $USER dialout", "接<->続"}},
        {Cause::InUse, "COM3", "Access is denied.", {"Another program is using the port", "接<->続"}},
        {Cause::Missing, "/dev/ttyUSB1", "No such file or directory", {"USB cable", "接<->続"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        const std::string text = PortOpenMessage(PortOpenError(c.port, c.reason, c.cause), "接<->続");
        const std::string reason = c.reason;
        const std::string head =
            "Cannot open port " + std::string(c.port) + ": " + reason + (reason.back() == '.' ? "" : ".") + "\n\n";
        EXPECT_EQ(text.rfind(head, 0), 0u) << text;
        for (const char* hint : c.hints) EXPECT_NE(text.find(hint), std::string::npos) << hint << " in " << text;
    }
}

TEST(PortOpenMessage, OtherCausesKeepThePlatformText) {
    const PortOpenError error("/dev/ttyUSB0", "Unknown error", Cause::Other);
    EXPECT_EQ(PortOpenMessage(error, "Link"), "Cannot open port /dev/ttyUSB0: Unknown error");
    EXPECT_STREQ(error.what(), "Cannot open port /dev/ttyUSB0: Unknown error");
}

// The command-line tool's line: English, one line, the reason and the
// remedy, never the window's connect button.
TEST(PortOpenMessage, TheToolsLineSaysWhatToDoWithoutTheWindow) {
    const MessageCase cases[] = {
        {Cause::NoAccess,
         "/dev/ttyUSB0",
         "Permission denied",
         {"cannot open the port (Permission denied)", "dialout group", "sudo adduser $USER dialout", "udev rule"}},
        {Cause::InUse, "COM3", "Access is denied.", {"cannot open the port (Access is denied)", "another program"}},
        {Cause::Missing,
         "/dev/ttyUSB1",
         "No such file or directory",
         {"the port has gone (No such file or directory)", "USB cable"}},
        {Cause::Other, "/dev/ttyUSB0", "Unknown error", {"cannot open the port: Unknown error"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const std::string line = PortOpenLine(PortOpenError(c.port, c.reason, c.cause));
        for (const char* hint : c.hints) EXPECT_NE(line.find(hint), std::string::npos) << hint << " in " << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(line.find("接"), std::string::npos) << "no word of the window: " << line;
        EXPECT_EQ(line.find(c.port), std::string::npos) << "the tool names the port in front: " << line;
    }
}

}  // namespace
}  // namespace zorv
