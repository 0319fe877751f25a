// The hand-over of listing lines and their conversion into the graph arrays.
#include <gtest/gtest.h>

#include "graph/GraphData.h"
#include "graph/ListingMaker.h"

namespace zorv::test {
namespace {

ConversionResult Convert(const std::vector<std::string>& lines, GraphArrays& a) {
    return ConvertLines([&](int i) { return std::string_view(lines[std::size_t(i)]); }, int(lines.size()),
                        kFirstRecordLine, a);
}

TEST(HandOver, CountsPerGFromTheHeader) {
    struct Case {
        const char* header;
        std::optional<int> counts;
    };
    const Case cases[] = {
        {"Start Year=2012 @1G=10", 10},
        {"Start Year=2012 @1G=50", 50},
        {"Start Year=20XX @1G=5", 5},
        {"Start Year=2012 @1G=  7", 7},     // leading blanks skipped
        {"Start Year=2012 @1G=123", 12},    // at most two digits
        {"Start Year=2012 @1G=0", 0},       // read; the window refuses it
        {"Start Year=2012", std::nullopt},  // no "@"
        {"Start Year=2012 @1G=", std::nullopt},
        {"Start Year=2012    @1G=10", 10},             // "@" at position 19: the last looked at
        {"Start Year=2012     @1G=10", std::nullopt},  // "@" at position 20: not looked at
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(HeaderCountsPerG(c.header), c.counts);
    }
}

TEST(HandOver, LinesAreCutAndTheCommaRuleApplies) {
    // A comma at position 24 takes out the character at position 22.
    EXPECT_EQ(HandOverLine("2012/01/17 11:15:04.0001,  5"), "2012/01/17 11:15:04.001,  5");
    EXPECT_EQ(HandOverLine("2012/01/17 11:15:04.000,  5, -5"), "2012/01/17 11:15:04.000,  5, -5");
    EXPECT_EQ(HandOverLine("short line"), "short line");
    EXPECT_EQ(HandOverLine(std::string(200, '7')).size(), 63u);
    EXPECT_TRUE(IsHandOverSkipped("//\x81\xabIrregular Record //"));
    EXPECT_FALSE(
        IsHandOverSkipped("\x81"
                          "012/01/17 11:15:04.000,  5, -5,127, 25.0"));
}

// A whole record store fits; lines beyond the graph arrays are counted, the
// irregular-record markers neither kept nor counted.
TEST(HandOver, EveryLineUpToTheArraysTheRestCounted) {
    const std::string record = "2012/01/17 11:15:04.120,  5, -5,127, 25.3";
    const std::string marker = "//\x81\xabIrregular Record //";
    struct Case {
        int records, markers;
        std::size_t kept, leftOut;
    };
    const Case cases[] = {
        {72020, 0, 72022, 0},
        {kGraphCapacity - 2, 0, kGraphCapacity, 0},
        {kGraphCapacity + 1, 0, kGraphCapacity, 3},
        {72020, 600, 72022, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        std::vector<std::string> listing = MakeListing({});
        for (int i = 0; i < c.records; ++i) {
            if (i < c.markers) listing.push_back(marker);
            listing.push_back(record);
        }
        const auto handed = HandOverListing(listing);
        ASSERT_TRUE(handed);
        EXPECT_EQ(handed->lines.size(), c.kept);
        EXPECT_EQ(handed->linesLeftOut, c.leftOut);
        EXPECT_EQ(handed->lines.back(), record);
    }
}

TEST(Conversion, FieldsTimesAndLabels) {
    auto lines = MakeListing({});
    lines.push_back("#1");                                              // index 2: a short line the logger sent
    lines.push_back("2012/01/17 11:15:04.120,  5, -5,127, 25.3");       // 3
    lines.push_back("2012/01/17 11:15:04.250,-128,  0, -1, -0.4,  7");  // 4: fifth field
    lines.push_back("2012/01/17 11:15:05.000,  4,  4,  4,-12.5");       // 5
    lines.push_back("2012/01/17 11:15:06.000,  4,  4,  4");             // 6: no temperature
    lines.push_back("2012/01/17 11:15:06.000, abc,+9,  4, 1.0,,");      // 7: text fields read as 0
    lines.push_back("End=>2012/01/17 11:15:07");                        // 8: a capture's closing line
    lines.push_back("");                                                // 9
    GraphArrays a;
    const auto r = Convert(lines, a);
    ASSERT_FALSE(r.notAnInteger);
    EXPECT_EQ(r.firstConverted, 3);
    EXPECT_EQ(r.lastConverted, 7);
    EXPECT_EQ(r.firstTime, "01/17 11:15:04");
    EXPECT_EQ(r.lastTime, "01/17 11:15:06");
    EXPECT_EQ(a.SampleTimeMs[3], ((11 * 60 + 15) * 60 + 4) * 1000LL + 120);
    EXPECT_EQ(a.SampleLabel[3].View(), "01/17 11:15:04.120");
    const int expected[][6] = {
        {5, -5, 127, 25, 0},  // 25.3 gives 25
        {-128, 0, -1, 0, 7},  // -0.4 gives 0
        {4, 4, 4, -12, 0},    // -12.5 gives -12
        {4, 4, 4, 0, 0},      // missing fields read as 0
        {0, 9, 4, 1, 0},
    };
    for (int i = 3; i <= 7; ++i) {
        SCOPED_TRACE(i);
        const auto& e = expected[i - 3];
        EXPECT_EQ(a.SampleX[i], e[0]);
        EXPECT_EQ(a.SampleY[i], e[1]);
        EXPECT_EQ(a.SampleZ[i], e[2]);
        EXPECT_EQ(a.SampleTemp[i], e[3]);
        EXPECT_EQ(a.SampleRh[i], e[4]);
    }
    for (int i : {0, 1, 2, 8, 9}) EXPECT_EQ(a.SampleX[i] | a.SampleTemp[i] | int(a.SampleTimeMs[i]), 0) << i;
}

// Every record line is converted, the first after the headers and the last
// of the listing too; what lies before the first and after the last record
// is not a record and is left out.
TEST(Conversion, EveryRecordFromTheFirstToTheLast) {
    const std::string record = "2012/01/17 11:15:04.120,  5, -5,127, 25.3";
    struct Case {
        const char* name;
        std::vector<std::string> between;  // the lines after the two headers
        int first, last;                   // -1: nothing converted
    };
    const Case cases[] = {
        {"a download", {record, record, record, record}, 2, 5},
        {"one record", {record}, 2, 2},
        {"short lines before the records", {"#1", "OK", record, record}, 4, 5},
        {"a capture's closing line", {record, record, "End=>2012/01/17 11:16:12"}, 2, 3},
        {"empty lines at the end", {record, "", ""}, 2, 2},
        {"no records", {"#1", "End=>2012/01/17 11:16:12"}, 0, -1},
        {"headers only", {}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = MakeListing({});
        lines.insert(lines.end(), c.between.begin(), c.between.end());
        GraphArrays a;
        const auto r = Convert(lines, a);
        EXPECT_FALSE(r.notAnInteger);
        if (c.last < 0) {
            EXPECT_LT(r.lastConverted, r.firstConverted);
            continue;
        }
        EXPECT_EQ(r.firstConverted, c.first);
        EXPECT_EQ(r.lastConverted, c.last);
        EXPECT_EQ(a.SampleX[std::size_t(c.first)], 5);
        EXPECT_EQ(a.SampleX[std::size_t(c.last)], 5);
        EXPECT_EQ(a.SampleX[std::size_t(c.last) + 1], 0);
    }
}

// A whole record store: 72,020 records under the headers, every one converted.
TEST(Conversion, AWholeRecordStore) {
    GraphArrays a;
    std::vector<std::string> lines = MakeListing(Ramp(72020, 1000, 0));
    const auto r = Convert(lines, a);
    ASSERT_FALSE(r.notAnInteger);
    EXPECT_EQ(r.firstConverted, 2);
    EXPECT_EQ(r.lastConverted, 72021);
    EXPECT_EQ(a.SampleTimeMs[72021], 72019 * 1000LL);
    EXPECT_EQ(r.lastTime, "01/17 20:00:19");
    // Beyond the arrays nothing is read.
    lines.resize(kGraphCapacity + 10, lines.back());
    EXPECT_EQ(Convert(lines, a).lastConverted, kGraphCapacity - 1);
}

TEST(Conversion, DayChangesAndBackSteps) {
    auto lines = MakeListing({});
    lines.push_back("x");
    lines.push_back("2012/01/31 23:59:59.000,  1,  1,  1, 20.0");
    lines.push_back("2012/02/01 00:00:01.000,  1,  1,  1, 20.0");  // 31 to 01: one day
    lines.push_back("2012/02/08 00:00:02.000,  1,  1,  1, 20.0");  // a week later: one day too
    lines.push_back("2012/02/08 00:00:01.000,  1,  1,  1, 20.0");  // earlier than its predecessor
    lines.push_back("2012/02/08 00:00:00.500,  1,  1,  1, 20.0");  // and again
    for (int k = 0; k < 3; ++k) lines.push_back("");
    GraphArrays a;
    const auto r = Convert(lines, a);
    ASSERT_FALSE(r.notAnInteger);
    EXPECT_EQ(a.SampleTimeMs[3], 86399000);
    EXPECT_EQ(a.SampleTimeMs[4], 86400000 + 1000);
    EXPECT_EQ(a.SampleTimeMs[5], 2 * 86400000 + 2000);
    EXPECT_EQ(r.dayOffset, 2 * 86400000LL);
    EXPECT_EQ(r.backStepCount, 2);
}

TEST(Conversion, ClearsBeforeEachRunAndStopsAtABadTime) {
    GraphArrays a;
    auto withRh = MakeListing({{0, 1, 1, 1, 10, 5}, {1000, 1, 1, 1, 10, 6}, {2000, 1, 1, 1, 10, 7}});
    for (int k = 0; k < 3; ++k) withRh.push_back("");
    ASSERT_FALSE(Convert(withRh, a).notAnInteger);
    EXPECT_EQ(a.SampleRh[3], 6);
    auto without = MakeListing(Ramp(4, 1000));
    for (int k = 0; k < 3; ++k) without.push_back("");
    ASSERT_FALSE(Convert(without, a).notAnInteger);
    EXPECT_EQ(a.SampleRh[3], 0);
    EXPECT_EQ(a.SampleRh[4], 0);

    // A line whose time is not a number ends the conversion there.
    auto bad = MakeListing(Ramp(10, 1000));
    bad[5] = "2012/01/17 1x:00:02.000,  1,  1,  1, 20.0";
    GraphArrays b;
    const auto r = Convert(bad, b);
    ASSERT_TRUE(r.notAnInteger);
    EXPECT_EQ(*r.notAnInteger, "1x");
    EXPECT_EQ(r.lastConverted, 4);
    EXPECT_NE(b.SampleTimeMs[4], 0);
    EXPECT_EQ(b.SampleTimeMs[5], 0);
}

TEST(Conversion, OverlongAndShortLinesStayInBounds) {
    GraphArrays a;
    auto lines = MakeListing({});
    lines.push_back("");
    lines.push_back("2012/01/17 11:15:04.120," + std::string(500, '1') + "," + std::string(300, '-'));
    lines.push_back("2012/01/17 11:15:04.130");  // time only: fields read as 0
    for (int k = 0; k < 3; ++k) lines.push_back("");
    const auto r = Convert(lines, a);
    ASSERT_FALSE(r.notAnInteger);
    EXPECT_EQ(a.SampleX[3], 1111111);  // the field's slot holds seven characters
    EXPECT_EQ(a.SampleY[3], 0);        // the rest of the line is cut at the working limit
    EXPECT_EQ(a.SampleX[4], 0);

    lines[4] = "2012/01/17 11:1";  // too short for its time: no seconds; a record follows
    lines[5] = "2012/01/17 11:15:04.140,  1,  1,  1, 20.0";
    const auto r2 = Convert(lines, a);
    ASSERT_TRUE(r2.notAnInteger);
    EXPECT_EQ(*r2.notAnInteger, "");
}

TEST(Conversion, LongRecordingsDoNotOverflow) {
    // Forty day changes: beyond 32 bits of milliseconds.
    std::vector<Sample> samples;
    for (int d = 0; d < 40; ++d) samples.push_back({d * 86400000LL % (10 * 86400000LL) + 3600000, 1, 1, 1, 10});
    auto lines = MakeListing(samples);
    for (int k = 0; k < 3; ++k) lines.push_back("");
    GraphArrays a;
    const auto r = Convert(lines, a);
    ASSERT_FALSE(r.notAnInteger);
    EXPECT_EQ(a.SampleTimeMs[r.lastConverted], 3600000 + std::int64_t(r.lastConverted - 2) * 86400000);
    EXPECT_GT(a.SampleTimeMs[r.lastConverted], std::int64_t{INT32_MAX});
}

// A step is a gap by the recording's own pace: three minutes in a fast
// recording, twice the median step in a slow one.
TEST(Gaps, ByTheRecordingsMedianStep) {
    struct Case {
        const char* name;
        std::int64_t stepMs;   // the recording's interval
        std::int64_t breakMs;  // one step of this length in the middle
        bool gap;
    };
    const Case cases[] = {
        {"fast recording, 5-minute break", 1000, 5 * 60000, true},
        {"2-minute recording, 4-minute step", 2 * 60000, 4 * 60000, true},
        {"2-minute recording, 2 min 59 s step", 2 * 60000, 179000, false},
        {"10-minute recording", 10 * 60000, 10 * 60000, false},
        {"10-minute recording, 20-minute step", 10 * 60000, 20 * 60000, false},
        {"10-minute recording, 2-hour break", 10 * 60000, 2 * 3600000, true},
        {"30-minute recording", 30 * 60000, 30 * 60000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Sample> samples = Ramp(21, c.stepMs, 0);
        for (std::size_t i = 11; i < samples.size(); ++i) samples[i].ms += c.breakMs - c.stepMs;
        std::vector<std::string> lines = MakeListing(samples);
        for (int k = 0; k < 3; ++k) lines.push_back("");
        GraphArrays arrays;
        const ConversionResult r =
            ConvertLines([&](int i) { return std::string_view(lines[std::size_t(i)]); }, int(lines.size()), 2, arrays);
        ASSERT_EQ(r.lastConverted, 22);
        EXPECT_EQ(r.medianStepMs, c.stepMs);
        EXPECT_EQ(IsGap(arrays.SampleTimeMs[13] - arrays.SampleTimeMs[12], r.medianStepMs), c.gap);
        EXPECT_FALSE(IsGap(arrays.SampleTimeMs[12] - arrays.SampleTimeMs[11], r.medianStepMs)) << "an ordinary step";
    }
    GraphArrays empty;
    EXPECT_EQ(MedianStepMs(empty, 3, 2), 0);
}

// The whole recording in view: the finest entry of the box under which every
// sample lies within the room either side of the marker, or a scale beyond
// the coarsest entry.
TEST(WholeView, FinestScaleThatShowsEverySample) {
    struct Case {
        const char* name;
        int n;
        std::int64_t stepMs;
        int item;  // -1: beyond the entries
    };
    const Case cases[] = {
        {"one sample", 1, 1000, 0},
        {"ten seconds", 10, 1000, 3},                // "0.5秒": 4 s before, 5 s after the marker
        {"a day's store at 1 s", 72020, 1000, 11},   // 20 hours: "2時間"
        {"an hour at 50 ms", 72020, 50, 8},          // "10分"
        {"forty days at 10 min", 5760, 600000, -1},  // beyond "日"
    };
    const int left = 357, right = 405;  // the default window
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphArrays a;
        const auto lines = MakeListing(Ramp(c.n, c.stepMs, 0));
        const auto r = ConvertLines([&](int i) { return std::string_view(lines[std::size_t(i)]); }, int(lines.size()),
                                    kFirstRecordLine, a);
        ASSERT_EQ(r.lastConverted, c.n + 1);
        const auto view = WholeRecordingView(a, r.firstConverted, r.lastConverted, left, right);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->item.value_or(-1), c.item);
        const auto offset = [&](int i, const TimeScale& s) {
            return TimeOffsetPixels(a.SampleTimeMs[std::size_t(i)] - a.SampleTimeMs[std::size_t(view->marker)], s);
        };
        EXPECT_GE(offset(r.firstConverted, view->scale), -left);
        EXPECT_LE(offset(r.lastConverted, view->scale), right);
        // Nothing finer would do: the entry before, or for a scale beyond the
        // entries one millisecond a pixel less, leaves a sample outside.
        TimeScale finer = view->scale;
        if (view->item && *view->item > 0) {
            const auto item = *TimeScaleItemAt(*view->item - 1);
            finer = TimeScale{item.numerator, item.denominator, item.scaleValue};
        } else if (!view->item) {
            --finer.MsPerPixel;
        }
        if (!view->item || *view->item > 0) {
            EXPECT_TRUE(offset(r.firstConverted, finer) < -left || offset(r.lastConverted, finer) > right);
        }
    }
    GraphArrays none;
    EXPECT_FALSE(WholeRecordingView(none, 2, 1, left, right));
}

TEST(KeyboardSteps, ADivisionAwayOnTheScreen) {
    // Samples 3 .. 9 at 0, 1, 2, 10, 11, 3, 30 s (a break and a step back);
    // 1 s a pixel, so 4 pixels are 4 seconds.
    GraphArrays a;
    const std::int64_t seconds[] = {0, 1, 2, 10, 11, 3, 30};
    for (int i = 0; i < 7; ++i) a.SampleTimeMs[std::size_t(3 + i)] = seconds[i] * 1000;
    const TimeScale scale{1, 1, 1000};
    struct Case {
        int from, pixels, first, last, to;
    };
    const Case cases[] = {
        {3, 4, 3, 9, 6},    // the first sample at least 4 s on: 10 s
        {6, 4, 3, 9, 8},    // 11 s is 1 s on, 3 s is 7 s back: distance counts either way
        {6, -4, 3, 9, 5},   // back from 10 s: 2 s is 8 s away
        {8, 40, 3, 9, 9},   // beyond the end: the last sample
        {3, -4, 3, 9, 3},   // at the first sample: stays
        {20, -4, 3, 9, 8},  // from beyond the range: from its last sample
        {5, 4, 3, 2, 5},    // nothing converted: nothing moves
        {4, 1, 3, 9, 5},    // at least one sample
    };
    for (const Case& c : cases)
        EXPECT_EQ(SampleAtDistance(a, c.from, c.first, c.last, scale, c.pixels), c.to) << c.from << " by " << c.pixels;
}

}  // namespace
}  // namespace zorv::test
