/*
 * Checks the text functions behind the 5 ms capture against tables of inputs and results, with no
 * session or port. The tests follow the data: typed seconds become a row count, hex rows become
 * signed samples, the reading line yields a temperature text, and these meet in one listing line.
 * The last tests fill a row store and append whole listings from it; row 0 stays unused, and the
 * row number gives the elapsed time.
 */
#include "data/CaptureFormat.h"

#include <gtest/gtest.h>

#include <memory>

namespace zorv {
namespace {

TEST(CaptureFormat, TypedSecondsAreClampedToFiveUpToSixMinutes) {
    struct Case {
        const char* typed;
        int rows;
    };
    // A whole number outside 5 to 360 is clamped, even one too long for an int. Text that is not a
    // whole number gives 10 seconds: "12x" expects 10 * 200 = 2000 rows.
    const Case cases[] = {
        {"3", 1000},   {"1000", 72000}, {"abc", 2000},  {"30", 6000},
        {"5", 1000},   {"4", 1000},     {"360", 72000}, {"361", 72000},
        {"", 2000},    {" 45 ", 9000},  {"-7", 1000},   {"+20", 4000},
        {"12x", 2000}, {"1.5", 2000},   {"-", 2000},    {"99999999999999999999", 72000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(CaptureSeconds(c.typed) * kCaptureRowsPerSecond, c.rows);
    }
}

TEST(CaptureFormat, RowsHoldSignedHexBytesAtFixedPlaces) {
    struct Case {
        const char* row;
        int x, y, z;
    };
    // Each pair is a two's complement byte, so FB is 251 - 256 = -5.
    const Case cases[] = {
        {"S05FB7F", 5, -5, 127},
        {"s80ff00", -128, -1, 0},
        {"S0A0B0C0D0E", 10, 11, 12},  // characters after Z are not read
        {"S05", 5, 0, 0},             // a short row: the missing digits count as 0
        {"SZZ0102", 0, 1, 2},         // digits that are not hex count as 0
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const CaptureSample s = DecodeCaptureRow(c.row);
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, c.y);
        EXPECT_EQ(s.z, c.z);
    }
}

TEST(CaptureFormat, TemperatureTextComesFromPosition32OfTheReadingLine) {
    struct Case {
        std::string line;
        std::string text;
    };
    // Text appended to these 32 characters starts at index 32. Five characters are kept when it
    // begins with a minus, otherwise a blank and four, which cuts 123.45 to " 123.".
    const std::string head(32, '.');
    const Case cases[] = {
        {"X=   -3 Y=    2 Z=   10  T(C) p=23.0", " 23.0"},
        {head + "-5.25", "-5.25"},
        {head + "-12.5 rest", "-12.5"},
        {head + "123.45", " 123."},
        {head + "7", " 7"},
        {head, " "},  // the line ends before position 32
        {"short", " "},
        {"", " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CaptureTemperatureText(c.line), c.text);
    }
}

TEST(CaptureFormat, ListingLineCountsElapsedTimeFromTheStartMinute) {
    const std::string start = "2012/01/17 11:15:42";
    const CaptureSample s{5, -5, 127};
    EXPECT_EQ(CaptureLine(start, 203, s, " 25.3"), "2012/01/17 11:15:01.015,  5, -5,127, 25.3");
    EXPECT_EQ(CaptureLine(start, 1, s, " 25.3"), "2012/01/17 11:15:00.005,  5, -5,127, 25.3");
    EXPECT_EQ(CaptureLine(start, 200, s, " 25.3"), "2012/01/17 11:15:01.000,  5, -5,127, 25.3");
    // Row 20000 is 20000 * 5 ms = 100 s: the seconds grow to three digits and do not carry into
    // the minute.
    EXPECT_EQ(CaptureLine(start, 20000, {-128, 0, 10}, "-1.5"), "2012/01/17 11:15:100.000,-128,  0, 10,-1.5");
    EXPECT_EQ(CaptureLine(start, 71999, {1, 2, 3}, " "), "2012/01/17 11:15:359.995,  1,  2,  3, ");
    EXPECT_EQ(CaptureLine("2012/01", 1, s, " "), "2012/0100.005,  5, -5,127, ");  // a short start text as it is
}

class CaptureRows : public ::testing::Test {
protected:
    // Both ends are included. X holds the low byte of the row number, which ties a listed line to
    // its row.
    void Fill(int from, int to) {
        for (int w = from; w <= to; ++w) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "S%02X0000", w & 0xFF);
            (*rows)[static_cast<std::size_t>(w)].Assign(buf);
        }
    }
    std::unique_ptr<std::array<CaptureRow20, kCaptureRowCapacity>> rows =
        std::make_unique<std::array<CaptureRow20, kCaptureRowCapacity>>();
};

TEST_F(CaptureRows, AFiveSecondCaptureListsRowsOneTo999) {
    Fill(1, 1001);
    Recording lines;
    lines.AddRaw("header");
    std::vector<int> progress;
    // Rows 1000 and 1001 are filled too, so the count shows that 1000 wanted rows end at row 999.
    // The step of 400 reports rows 400 and 800, then the last row.
    AppendCaptureLines(
        lines, rows->data(), kCaptureRowCapacity, 1000, "2026/12/13 23:07:20", " 23.0",
        [&](int row) { progress.push_back(row); }, 400);
    ASSERT_EQ(lines.Count(), 1u + 999u);
    EXPECT_EQ(lines.Line(1), "2026/12/13 23:07:00.005,  1,  0,  0, 23.0");
    EXPECT_EQ(lines.Line(999), "2026/12/13 23:07:04.995,-25,  0,  0, 23.0");  // row 999 = 0x3E7: byte E7
    EXPECT_EQ(progress, (std::vector<int>{400, 800, 999}));
}

TEST_F(CaptureRows, NothingBeyondTheStoreIsRead) {
    Fill(1, kCaptureRowCapacity - 1);
    Recording lines;
    AppendCaptureLines(lines, rows->data(), kCaptureRowCapacity, kCaptureRowCapacity + 500, "2026/12/13 23:07:20", " ");
    EXPECT_EQ(lines.Count(), static_cast<std::size_t>(kCaptureRowCapacity - 1));
    lines.Clear();
    // One wanted row lists nothing, since listing starts at row 1 and stops below the wanted
    // count.
    AppendCaptureLines(lines, rows->data(), kCaptureRowCapacity, 1, "2026/12/13 23:07:20", " ");
    EXPECT_TRUE(lines.Empty());
}

}  // namespace
}  // namespace zorv
