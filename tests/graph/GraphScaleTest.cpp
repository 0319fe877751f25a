// Time scale, mappings, grid labels and the statistics of a selection.
#include <gtest/gtest.h>

#include <vector>

#include "graph/GraphScale.h"

namespace zorv::test {
namespace {

// A sample's offset is its time times numerator, divided by denominator, then by scaleValue, all
// in whole numbers. For "分", 60000 * 1 / 10 / 150 gives 40 pixels.
TEST(TimeScale, TheBoxItems) {
    struct Case {
        const char* item;
        int scaleValue, numerator, denominator;
        // The span that maps to exactly 40 pixels, which can differ from the item's name: at
        // 100/10 a span of 10 ms would need a scaleValue of 2.5, so "0.01秒" uses 2 and covers 8
        // ms.
        std::int64_t msPerDivision;  // 40 pixels
    };
    const Case cases[] = {
        {"0.01秒", 2, 100, 10, 8},         {"0.1秒", 25, 100, 10, 100},       {"0.2秒", 50, 100, 10, 200},
        {"0.5秒", 125, 100, 10, 500},      {"秒", 250, 100, 10, 1000},        {"10秒", 25, 1, 10, 10000},
        {"30秒", 75, 1, 10, 30000},        {"分", 150, 1, 10, 60000},         {"10分", 1500, 1, 10, 600000},
        {"30分", 4500, 1, 10, 1800000},    {"時間", 9000, 1, 10, 3600000},    {"2時間", 18000, 1, 10, 7200000},
        {"3時間", 27000, 1, 10, 10800000}, {"6時間", 54000, 1, 10, 21600000}, {"12時間", 108000, 1, 10, 43200000},
        {"日", 216000, 1, 10, 86400000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const auto item = FindTimeScaleItem(c.item);
        // Must stop the test here, since the lines below dereference the result.
        ASSERT_TRUE(item);
        EXPECT_EQ(item->scaleValue, c.scaleValue);
        EXPECT_EQ(item->numerator, c.numerator);
        EXPECT_EQ(item->denominator, c.denominator);
        // TimeScale takes numerator and denominator first and scaleValue last, while the table
        // rows put scaleValue first.
        const TimeScale scale{item->numerator, item->denominator, item->scaleValue};
        EXPECT_EQ(TimeOffsetPixels(c.msPerDivision, scale), 40);
        EXPECT_EQ(TimeOffsetPixels(-c.msPerDivision, scale), -40);
    }
    EXPECT_FALSE(FindTimeScaleItem(" "));
    EXPECT_FALSE(FindTimeScaleItem("min"));
    // The initial scale: 40 pixels stand for 12 seconds; offsets truncate toward zero.
    EXPECT_EQ(TimeOffsetPixels(12000, TimeScale{}), 40);
    // 300 ms make one pixel here, so -599 ms is just short of two pixels left. Rounding down would
    // give -2.
    EXPECT_EQ(TimeOffsetPixels(-599, TimeScale{}), -1);
}

// The multiplication comes first, so the product 21600000 * 100 = 2160000000 exceeds the signed
// 32-bit limit of 2147483647, although the final offset of 108000000 would fit.
TEST(TimeScale, FarSamplesAtFineScalesDoNotWrapIntoTheWindow) {
    // Six hours at 8 ms per division: past 32 bits in the specified order of operations.
    const TimeScale fine{100, 10, 2};
    const std::int64_t sixHours = 6 * 3600000LL;
    EXPECT_EQ(TimeOffsetPixels(sixHours, fine), sixHours * 100 / 10 / 2);
    // A product wrapped at 32 bits would change sign, putting a late sample left of the origin and
    // an early one right of it. These two bounds catch that independently of the formula above.
    EXPECT_GT(TimeOffsetPixels(sixHours, fine), 800);
    EXPECT_LT(TimeOffsetPixels(-sixHours, fine), -800);
}

// The label is v / c in G. At 50 counts a G whole values keep one decimal (50 gives "1.0G") and
// fractions get two (60 gives "1.20G"), while at 10 and 5 the whole values have none. For -10 at
// 50 the whole part is 0, so the minus sign can't come from it.
TEST(GridLabels, AccelerationByCountsPerG) {
    struct Case {
        int v, c;
        const char* text;
    };
    const Case cases[] = {
        {100, 10, "10G"},    {90, 10, "9G"},  {0, 10, "0G"},       {-10, 10, "-1G"},  {-100, 10, "-10G"},
        {100, 5, "20G"},     {10, 5, "2G"},   {10, 50, "0.20G"},   {50, 50, "1.0G"},  {60, 50, "1.20G"},
        {-10, 50, "-0.20G"}, {0, 50, "0.0G"}, {-100, 50, "-2.0G"}, {15, 20, "0.75G"},
    };
    for (const auto& c : cases) EXPECT_EQ(AccelerationLabel(c.v, c.c), c.text) << c.v << " at " << c.c;
}

TEST(Statistics, RangeValuesAndZeroLevel) {
    // The 99s lie just outside the range 1 to 4, whose end is exclusive. Reading either one would
    // raise the maximum from 7 to 99.
    const std::vector<std::int32_t> x{99, 4, -2, 7, 99};
    auto at = [&](int i) { return x[std::size_t(i)]; };
    Statistics s;
    ComputeStatistics(at, 1, 4, "VOID", s);
    EXPECT_EQ(s.StatMax, 7);
    EXPECT_EQ(s.StatMin, -2);
    EXPECT_EQ(s.StatAverage, 3);
    EXPECT_EQ(s.StatCount, 3);
    EXPECT_EQ(StatValueText(kMaxHead, s.StatMax, 10, s.empty), "●最大値  :   0.700g    (7)dgt");
    EXPECT_EQ(StatValueText(kMinHead, s.StatMin, 10, s.empty), "●最小値  : - 0.200g    (-2)dgt");
    EXPECT_EQ(StatValueText(kMeanHead, s.StatAverage, 10, s.empty), "●平均値  :   0.300g    (3)dgt");
    EXPECT_EQ(StatCountText(s.StatCount), "●データ数  : 3個");

    // A zero level inside (-20, 20) stands in for the mean; others and text do not.
    struct Level {
        const char* text;
        int mean;
    };
    // The same s is reused, so each call must replace the mean left by the one before: "20" has to
    // return to (4 - 2 + 7) / 3 = 3 after "-19". "5x" shows that a leading number is not enough.
    for (const Level& l : {Level{"5", 5}, Level{"-19", -19}, Level{"20", 3}, Level{"-20", 3}, Level{"VOID", 3},
                           Level{"abc", 3}, Level{"", 3}, Level{"5x", 3}}) {
        ComputeStatistics(at, 1, 4, l.text, s);
        EXPECT_EQ(s.StatAverage, l.mean) << l.text;
    }

    // The mean truncates toward zero: -5 / 2 is -2.
    const std::vector<std::int32_t> y{-2, -3};
    ComputeStatistics([&](int i) { return y[std::size_t(i)]; }, 0, 2, "VOID", s);
    EXPECT_EQ(s.StatAverage, -2);
    // Both values are negative, so a maximum search that began at 0 would fail here.
    EXPECT_EQ(s.StatMax, -2);
    EXPECT_EQ(s.StatMin, -3);

    // An empty range: count 0 and dashes, not the previous maximum and minimum.
    ComputeStatistics(at, 3, 3, "VOID", s);
    EXPECT_TRUE(s.empty);
    EXPECT_EQ(s.StatCount, 0);
    EXPECT_EQ(StatValueText(kMaxHead, s.StatMax, 10, s.empty).find("7"), std::string::npos);
    EXPECT_EQ(StatCountText(s.StatCount), "●データ数  : 0個");
}

// The mean's row shows the exact mean in g, to the three decimals shown
// (half away from zero); the counts in brackets stay the whole counts.
TEST(Statistics, MeanText) {
    // Dilutes a few counts with zeros to get a tiny mean: one count and 199 zeros average 0.005
    // counts, which is 0.0005 g at 10 a G, exactly on the rounding edge.
    const auto repeat = [](std::vector<std::int32_t> head, std::size_t zeros) {
        head.resize(head.size() + zeros, 0);
        return head;
    };
    struct Case {
        const char* name;
        std::vector<std::int32_t> values;
        int c;
        const char* zeroLevel;
        const char* text;
    };
    const Case cases[] = {
        {"-1.8 counts at 10 a G", {-2, -2, -1, -2, -2}, 10, "VOID", "●平均値  : - 0.180g    (-1)dgt"},
        {"a whole mean", {4, -2, 7}, 10, "VOID", "●平均値  :   0.300g    (3)dgt"},
        {"-2.5 counts", {-2, -3}, 10, "VOID", "●平均値  : - 0.250g    (-2)dgt"},
        {"a third of a count", {1, 0, 0}, 10, "VOID", "●平均値  :   0.033g    (0)dgt"},
        {"two thirds round up", {2, 0, 0}, 10, "VOID", "●平均値  :   0.067g    (0)dgt"},
        {"half a thousandth up", repeat({1}, 199), 10, "VOID", "●平均値  :   0.001g    (0)dgt"},
        {"and down", repeat({-1}, 199), 10, "VOID", "●平均値  : - 0.001g    (0)dgt"},
        {"too small to show: no sign", repeat({-1}, 99), 50, "VOID", "●平均値  :   0.000g    (0)dgt"},
        {"at 50 a G", {75, 76}, 50, "VOID", "●平均値  :   1.510g    (75)dgt"},
        {"the zero level", {-2, -3}, 10, "5", "●平均値  :   0.500g    (5)dgt"},
        {"a negative zero level", {4, 4}, 10, "-19", "●平均値  : - 1.900g    (-19)dgt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Statistics s;
        ComputeStatistics([&](int i) { return c.values[std::size_t(i)]; }, 0, int(c.values.size()), c.zeroLevel, s);
        // Takes the whole Statistics because StatAverage has already lost the fraction: for -9 / 5
        // = -1.8 counts it holds -1, which would print 0.100 g instead of 0.180 g.
        EXPECT_EQ(StatMeanText(kMeanHead, s, c.c), c.text);
    }
    Statistics none;
    // Start equals end, so there are no samples, even though the reader would return 1 for any
    // index.
    ComputeStatistics([](int) { return 1; }, 4, 4, "VOID", none);
    EXPECT_EQ(StatMeanText(kMeanHead, none, 10), "●平均値  :  --.---g    (---)dgt");
}

// The reverse of the pixel mapping: the time covered by 40 pixels, 40 * scaleValue * denominator /
// numerator. For {100, 10, 2} that is 40 * 2 * 10 / 100 = 8 ms.
TEST(TimeScale, DivisionSpans) {
    EXPECT_EQ(DivisionMs(TimeScale{}), 12000);
    EXPECT_EQ(DivisionMs(TimeScale{100, 10, 2}), 8);
    EXPECT_EQ(DivisionMs(TimeScale{1, 10, 9000}), kHourMs);
    EXPECT_EQ(DivisionMs(TimeScale{1, 10, 216000}), 24 * kHourMs);
}

// The sign has its own column, followed by the number padded to six characters, so "- 0.060" and
// "-25.400" line up. 1234.000 is wider than that and lengthens the text rather than being cut.
TEST(Statistics, ValueTexts) {
    struct Case {
        int v, c;
        const char* text;
    };
    const Case cases[] = {
        {75, 50, "●最大値  :   1.500g    (75)dgt"},    {-3, 50, "●最大値  : - 0.060g    (-3)dgt"},
        {15, 10, "●最大値  :   1.500g    (15)dgt"},    {0, 10, "●最大値  :   0.000g    (0)dgt"},
        {-127, 5, "●最大値  : -25.400g    (-127)dgt"}, {1234, 1, "●最大値  :  1234.000g    (1234)dgt"},
    };
    for (const auto& c : cases) EXPECT_EQ(StatValueText(kMaxHead, c.v, c.c, false), c.text);
}

}  // namespace
}  // namespace zorv::test
