#include "data/MonitorSample.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST(MonitorSample, ReadsTheLoggersReadingLine) {
    const MonitorReading r = ParseMonitorBuffer("X=   -3 Y=    2 Z=   10  T(C) p=23.0");
    EXPECT_EQ(r.x.text, "   -3");
    EXPECT_EQ(r.x.value, -3);
    EXPECT_EQ(r.y.text, "    2");
    EXPECT_EQ(r.y.value, 2);
    EXPECT_EQ(r.z.text, "   10");
    EXPECT_EQ(r.z.value, 10);
    EXPECT_EQ(r.temperature, "23.0");
}

// The buffer holds every line of the answer so far, run together: the second
// line's parse sees the first line's fields again, and the temperature runs to
// the end of the buffer.
TEST(MonitorSample, LinesRunTogetherAreAllRescannedAndLaterFieldsWin) {
    const MonitorReading first = ParseMonitorBuffer("X=    5 p=20.0");
    EXPECT_EQ(first.temperature, "20.0");
    const MonitorReading both = ParseMonitorBuffer("X=    5 p=20.0Y=    7");
    EXPECT_EQ(both.x.value, 5);
    EXPECT_EQ(both.y.value, 7);
    EXPECT_EQ(both.temperature, "20.0Y=    7");
    const MonitorReading twice = ParseMonitorBuffer("X=    1 p=21.0X=   -4 p=22.5");
    EXPECT_EQ(twice.x.value, -4);
    EXPECT_EQ(twice.temperature, "22.5");
}

TEST(MonitorSample, ANumberThatCannotBeReadLeavesTheValueOpen) {
    struct Case {
        const char* buffer;
        std::optional<std::string> text;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"X=  abc", "  abc", std::nullopt},
        {"X=", "", std::nullopt},
        {"X", "", std::nullopt},  // the letter is the last character
        {"X=    -", "    -", std::nullopt},
        {"X=123456789", "12345", 12345},  // at most five characters
        {"X=      7", "     ", 7},        // blanks do not count towards the five
        {"X=   12abc", "   12", 12},
        {"X=    3X=  bad", "  bad", 3},  // an earlier number stays
        {"no letters here", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buffer);
        const MonitorReading r = ParseMonitorBuffer(c.buffer);
        EXPECT_EQ(r.x.text, c.text);
        EXPECT_EQ(r.x.value, c.value);
    }
    EXPECT_EQ(ParseMonitorBuffer("T p").temperature, "");  // nothing two places on
}

TEST(MonitorSample, BarsShowMinus20To20AroundTheirMiddle) {
    const std::pair<int, int> cases[] = {{-25, 0}, {-20, 0}, {-3, 17}, {0, 20}, {20, 40}, {99999, 40}, {-99999, 0}};
    for (const auto& [value, position] : cases) EXPECT_EQ(MonitorBarPosition(value), position) << value;
}

}  // namespace
}  // namespace zorv
