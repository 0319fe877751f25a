// Shock events and the recording's summary: the event rules as a table over
// small hand-made recordings, every model's counts per G, the summary
// against values worked out by hand, and the histogram's bands.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "analysis/ShockEvents.h"
#include "analysis/ShockRecordings.h"

namespace zorv {
namespace {

using testing::At;
using testing::kBaseMs;
using testing::MakeRecording;
using testing::Steady;

// first and last are positions in the series' points, both included. Each axis's peak is its count
// of largest magnitude with the sign kept, taken on its own: {21, 3, 10}, {30, -5, 12}, {22, 8, 9}
// want {30, 8, 12}, from two different samples.
struct Expected {
    std::size_t first, last;
    std::array<int, 3> peak;
    ShockAxis dominant;
    // The time from the first to the last sample plus one median step, so a lone sample lasts a
    // step: three samples 500 ms apart give 1000 + 500.
    std::int64_t durationMs;
    bool irregular;
    std::size_t peakPoint;
};

struct EventCase {
    const char* name;
    std::vector<At> samples;
    double thresholdG;
    std::vector<Expected> events;
};

// Counts per G 10: 2 g is 20 counts.
const std::vector<EventCase>& EventCases() {
    // The cases on gaps measure them by the recording's median step: 180 s among steps of 1 s
    // splits a run, 20 minutes among steps of 10 minutes does not.
    static const std::vector<EventCase> cases = {
        {"nothing over", Steady(1000, {{0, 0, 10}, {19, -19, 10}, {0, 0, 19}}), 2.0, {}},
        {"one sample over",
         Steady(1000, {{0, 0, 10}, {0, 20, 10}, {0, 0, 10}}),
         2.0,
         {{1, 1, {0, 20, 10}, ShockAxis::Y, 1000, false, 1}}},
        {"a run",
         Steady(500, {{1, 1, 10}, {21, 3, 10}, {30, -5, 12}, {22, 8, 9}, {0, 0, 10}}),
         2.0,
         {{1, 3, {30, 8, 12}, ShockAxis::X, 1500, false, 2}}},
        {"two runs split by one sample under",
         Steady(1000, {{25, 0, 0}, {26, 0, 0}, {19, 0, 0}, {0, 0, -40}, {0, 0, 10}}),
         2.0,
         {{0, 1, {26, 0, 0}, ShockAxis::X, 2000, false, 1}, {3, 3, {0, 0, -40}, ShockAxis::Z, 1000, false, 3}}},
        {"a run across a slow-recording gap",
         {{0, 0, 0, 10}, {1000, 30, 0, 10}, {2000, 30, 0, 10}, {182000, 25, 0, 10}, {183000, 0, 0, 10}},
         2.0,
         {{1, 2, {30, 0, 10}, ShockAxis::X, 2000, false, 1}, {3, 3, {25, 0, 10}, ShockAxis::X, 1000, false, 3}}},
        {"a 10-minute recording joins samples two steps apart",
         {{0, 0, 0, 10}, {600000, 0, 22, 10}, {1800000, 0, 24, 10}, {2400000, 0, 0, 10}},
         2.0,
         {{1, 2, {0, 24, 10}, ShockAxis::Y, 1800000, false, 2}}},
        {"negative peaks keep their sign",
         Steady(1000, {{-30, 5, -2}, {-45, -12, 4}, {-20, 11, -6}}),
         2.0,
         {{0, 2, {-45, -12, -6}, ShockAxis::X, 3000, false, 1}}},
        {"an irregular record inside",
         {{0, 0, 0, 10}, {1000, 0, 30, 10}, {1000, 0, 31, 10, 250, true}, {2000, 0, 0, 10}},
         2.0,
         {{1, 2, {0, 31, 10}, ShockAxis::Y, 1000, true, 2}}},
        {"the threshold is reached exactly (0.3 g is 3 counts)",
         Steady(1000, {{2, 0, 0}, {3, 0, 0}, {-3, 0, 0}}),
         0.3,
         {{1, 2, {3, 0, 0}, ShockAxis::X, 2000, false, 1}}},
        {"equal peaks: the first is kept, X before Y",
         Steady(1000, {{-25, 25, 0}, {25, -25, 0}}),
         2.0,
         {{0, 1, {-25, 25, 0}, ShockAxis::X, 2000, false, 0}}},
    };
    return cases;
}

TEST(ShockEvents, RulesOverHandMadeRecordings) {
    for (const EventCase& c : EventCases()) {
        SCOPED_TRACE(c.name);
        const ShockSeries series = MakeShockSeries(MakeRecording(c.samples));
        // No sample may be dropped, because the checks below use positions in the series to index
        // c.samples; the marker line of an irregular sample must add no point either.
        ASSERT_EQ(series.points.size(), c.samples.size());
        const auto events = FindShockEvents(series, c.thresholdG);
        ASSERT_EQ(events.size(), c.events.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            const ShockEvent& e = events[i];
            const Expected& x = c.events[i];
            EXPECT_EQ(e.first, x.first);
            EXPECT_EQ(e.last, x.last);
            EXPECT_EQ(e.peakCounts, x.peak);
            EXPECT_EQ(e.dominant, x.dominant);
            EXPECT_EQ(e.durationMs, x.durationMs);
            EXPECT_EQ(e.irregular, x.irregular);
            EXPECT_EQ(e.peakPoint, x.peakPoint);
            EXPECT_EQ(e.startMs, kBaseMs + c.samples[x.first].ms);
            ASSERT_TRUE(e.temperatureTenths.has_value());
            EXPECT_EQ(*e.temperatureTenths, c.samples[x.peakPoint].tenths);
        }
    }
}

// Every model's counts per G: a magnitude one count below the threshold is
// no event, the threshold itself is, whichever axis and sign carries it.
TEST(ShockEvents, EveryCountsPerGModel) {
    for (const int cpg : {1, 2, 5, 10, 50}) {
        SCOPED_TRACE(cpg);
        // At 50 counts per G this is 100, which still fits the signed byte SampleAt stores a count
        // in.
        const int reach = 2 * cpg;  // 2 g
        // For 10 counts per G: 19 on X, -20 on Y, 19 on Z, so the middle sample alone reaches 20.
        const auto samples = Steady(1000, {{reach - 1, 0, 0}, {0, -reach, 0}, {0, 0, reach - 1}});
        const ShockSeries series = MakeShockSeries(MakeRecording(samples, cpg));
        EXPECT_TRUE(series.countsPerGKnown);
        EXPECT_EQ(ThresholdCounts(2.0, cpg), reach);
        const auto events = FindShockEvents(series, 2.0);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].first, 1u);
        EXPECT_EQ(events[0].last, 1u);
        EXPECT_EQ(events[0].peakCounts[1], -reach);
        // One axis carries the whole vector, so its length is reach / cpg, 2 g for each model.
        EXPECT_DOUBLE_EQ(VectorG(events[0].peakVectorSquare, cpg), 2.0);
        // A threshold one count lower takes in all three samples.
        const auto lower = FindShockEvents(series, double(reach - 1) / cpg);
        // For 10 counts per G the threshold is now 1.9 g or 19 counts; 19, -20 and 19 all reach it
        // and, as neighbours, form one event.
        ASSERT_EQ(lower.size(), 1u);
        EXPECT_EQ(lower[0].first, 0u);
        EXPECT_EQ(lower[0].last, 2u);
    }
}

// The first value is in counts: 15 at 10 per G is 1.5 g, at 50 per G 0.3 g. When it is missing or
// 0, or the counts per G are 0 and can't be divided by, 2 g is the answer.
TEST(ShockEvents, DefaultThreshold) {
    EXPECT_DOUBLE_EQ(DefaultThresholdG(15, 10), 1.5);
    EXPECT_DOUBLE_EQ(DefaultThresholdG(15, 50), 0.3);
    EXPECT_DOUBLE_EQ(DefaultThresholdG(std::nullopt, 10), 2.0);
    EXPECT_DOUBLE_EQ(DefaultThresholdG(0, 10), 2.0);
    EXPECT_DOUBLE_EQ(DefaultThresholdG(15, 0), 2.0);
}

TEST(ShockEvents, SeriesLeavesOutUntimedSamplesAndKnowsTheEntries) {
    Recording r = MakeRecording(Steady(1000, {{0, 0, 0}, {30, 0, 0}}));
    Sample bad = testing::SampleAt({5000, 40, 0, 0});
    // The entry still takes a place in the recording, yet must give no point: it is counted in
    // untimedSamples alone, though its 40 counts are over the threshold.
    bad.month = 13;  // no valid date
    r.AddSample(bad);
    r.AddRaw("End=>");
    r.countsPerG = 0;  // the header's "@1G=10" still says it
    const ShockSeries series = MakeShockSeries(r);
    EXPECT_TRUE(series.countsPerGKnown);
    EXPECT_EQ(series.untimedSamples, 1u);
    ASSERT_EQ(series.points.size(), 2u);
    EXPECT_EQ(series.points[0].entry, 2u);  // after the two header lines
    EXPECT_EQ(series.points[1].entry, 3u);
    EXPECT_EQ(FindShockEvents(series, 2.0).size(), 1u);

    // Without a header or a value: assumed.
    Recording bare;
    // One sample has no neighbour to take a step from, and must still make an event.
    bare.AddSample(testing::SampleAt({0, 30, 0, 0}));
    const ShockSeries assumed = MakeShockSeries(bare);
    EXPECT_FALSE(assumed.countsPerGKnown);
    EXPECT_EQ(assumed.countsPerG, kAssumedCountsPerG);
    EXPECT_EQ(FindShockEvents(assumed, 2.0).size(), 1u);
}

// A listing kept as its lines (typed into the listing, no header parsed)
// reads as the recording of the same samples: counts per G from its header.
TEST(ShockEvents, ListingKeptAsLines) {
    // At 5 counts per G, 2 g is 10 counts: 30 on X and -25 on Z are over it, with a quiet sample
    // between, which gives the two events at the end. The -25 sample is also irregular and below
    // zero degrees.
    const Recording samples = MakeRecording(
        {{0, 0, 0, 5}, {1000, 30, 0, 5}, {2000, 0, 0, 5}, {3000, 0, 0, -25, -15, true}, {4000, 0, 0, 5}}, 5);
    Recording lines;
    // Copies each line as text, the marker before the irregular sample included, so that
    // MakeShockSeries has to read time, counts and flags out of the lines.
    for (std::size_t e = 0; e < samples.Count(); ++e) lines.AddRaw(samples.Line(e));
    ASSERT_EQ(lines.SampleCount(), 0u);
    const ShockSeries a = MakeShockSeries(samples), b = MakeShockSeries(lines);
    EXPECT_TRUE(b.countsPerGKnown);
    EXPECT_EQ(b.countsPerG, 5);
    ASSERT_EQ(b.points.size(), a.points.size());
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        EXPECT_EQ(b.points[i].timeMs, a.points[i].timeMs);
        EXPECT_EQ(b.points[i].entry, a.points[i].entry);
        EXPECT_EQ(b.points[i].x, a.points[i].x);
        EXPECT_EQ(b.points[i].z, a.points[i].z);
        EXPECT_EQ(b.points[i].flags, a.points[i].flags);
        EXPECT_EQ(b.points[i].temperatureTenths, a.points[i].temperatureTenths);
    }
    EXPECT_EQ(FindShockEvents(b, 2.0).size(), 2u);
}

TEST(ShockEvents, EmptyRecording) {
    // There is no step to take a median of and no first sample for the extremes; the analysis must
    // return empty results.
    const ShockAnalysis a = AnalyseShocks(MakeShockSeries(Recording{}), 2.0);
    EXPECT_TRUE(a.events.empty());
    EXPECT_EQ(a.summary.samples, 0u);
    EXPECT_FALSE(a.summary.hasTemperature);
    EXPECT_TRUE(a.summary.histogram.empty());
}

// Five samples 250 ms apart (the last after a 750 ms step), counts per G 10,
// worked out by hand.
TEST(ShockSummary, ValuesWorkedOutByHand) {
    const std::vector<At> samples = {
        {0, 3, -4, 10, 215},      // |v|² 125
        {250, 25, -30, 10, 230},  // |v|² 1625, event 1
        {500, -8, 2, 9, -15},     // 149
        {750, 0, 12, -41, 230},   // 1825, event 2: 4.27 g
        {1500, 1, 0, 10, 200},    // 101
    };
    const ShockSeries series = MakeShockSeries(MakeRecording(samples));
    const ShockAnalysis a = AnalyseShocks(series, 2.0);
    const ShockSummary& s = a.summary;
    EXPECT_EQ(s.samples, 5u);
    EXPECT_EQ(s.firstMs, kBaseMs);
    EXPECT_EQ(s.lastMs, kBaseMs + 1500);
    EXPECT_EQ(s.medianStepMs, 250);  // steps 250 250 250 750
    EXPECT_EQ(s.maximum[0].value, 25);
    EXPECT_EQ(s.maximum[0].timeMs, kBaseMs + 250);
    EXPECT_EQ(s.minimum[0].value, -8);
    EXPECT_EQ(s.minimum[0].timeMs, kBaseMs + 500);
    EXPECT_EQ(s.maximum[1].value, 12);
    EXPECT_EQ(s.minimum[1].value, -30);
    EXPECT_EQ(s.maximum[2].value, 10);
    EXPECT_EQ(s.maximum[2].timeMs, kBaseMs);  // the first of equals
    EXPECT_EQ(s.minimum[2].value, -41);
    // 0 + 12 * 12 + 41 * 41 = 144 + 1681. Kept as a square of counts, the value is exact and needs
    // no tolerance.
    EXPECT_EQ(s.largestVectorSquare.value, 1825);
    EXPECT_EQ(s.largestVectorSquare.timeMs, kBaseMs + 750);
    ASSERT_TRUE(s.hasTemperature);
    EXPECT_EQ(s.temperatureMin.value, -15);
    EXPECT_EQ(s.temperatureMin.timeMs, kBaseMs + 500);
    EXPECT_EQ(s.temperatureMax.value, 230);
    // The sample at 750 ms reads 230 too; the first of equals counts here as well.
    EXPECT_EQ(s.temperatureMax.timeMs, kBaseMs + 250);
    EXPECT_DOUBLE_EQ(s.temperatureMeanTenths, (215 + 230 - 15 + 230 + 200) / 5.0);
    ASSERT_EQ(a.events.size(), 2u);
    EXPECT_EQ(s.events, 2u);
    EXPECT_EQ(s.timeAboveMs, 2 * 250);  // two one-sample events, one median step each
    // Peaks 4.03 g and 4.27 g: one band, 4.0 .. 4.5 g.
    ASSERT_EQ(s.histogram.size(), 1u);
    EXPECT_DOUBLE_EQ(s.histogram[0].lowerG, 4.0);
    EXPECT_DOUBLE_EQ(s.histogram[0].upperG, 4.5);
    EXPECT_EQ(s.histogram[0].events, 2u);
    // Positions in events, largest peak first: 4.27 g is event 1, 4.03 g event 0.
    EXPECT_EQ(EventsByPeak(a.events), (std::vector<std::size_t>{1, 0}));
}

TEST(ShockSummary, HistogramBands) {
    // The bands start at the smallest peak's and end at the largest's, with empty ones between
    // kept (6-7 here, counted 0). A peak on an edge belongs to the band above it: 2.5 to 2.5 ..
    // 3.0 and 5.0 to 5 .. 6.
    const auto bands = PeakHistogram({2.0, 2.49, 2.5, 4.99, 5.0, 5.99, 7.2});
    // 2.0 .. 5.0 in halves (6 bands), then 5-6, 6-7, 7-8.
    ASSERT_EQ(bands.size(), 9u);
    EXPECT_DOUBLE_EQ(bands[0].lowerG, 2.0);
    EXPECT_EQ(bands[0].events, 2u);  // 2.0 and 2.49
    EXPECT_EQ(bands[1].events, 1u);  // 2.5
    EXPECT_DOUBLE_EQ(bands[5].lowerG, 4.5);
    EXPECT_EQ(bands[5].events, 1u);  // 4.99
    EXPECT_DOUBLE_EQ(bands[6].lowerG, 5.0);
    EXPECT_DOUBLE_EQ(bands[6].upperG, 6.0);
    EXPECT_EQ(bands[6].events, 2u);  // 5.0 and 5.99
    EXPECT_EQ(bands[7].events, 0u);
    EXPECT_DOUBLE_EQ(bands[8].lowerG, 7.0);
    EXPECT_EQ(bands[8].events, 1u);
    EXPECT_TRUE(PeakHistogram({}).empty());
}

TEST(ShockSummary, TextsForShowing) {
    EXPECT_EQ(FormatShockTime(kBaseMs + 7250), "2026-03-04 05:00:07.250");
    // Times print without a shift to local time: instant 0 is midnight.
    EXPECT_EQ(FormatShockTime(0), "1970-01-01 00:00:00.000");
    // The unit follows the length: seconds with milliseconds for 1.25 s, minutes and seconds for
    // 725 s (12 * 60 + 5), hours and minutes for 7380 s (2 * 3600 + 3 * 60).
    EXPECT_EQ(FormatDuration(1250), "1.250 s");
    EXPECT_EQ(FormatDuration(725000), "12 min 5 s");
    EXPECT_EQ(FormatDuration(7380000), "2 h 3 min");
    EXPECT_EQ(FormatSignedG(-0.5), "-0.50");
    EXPECT_EQ(FormatSignedG(1.2), "+1.20");
}

}  // namespace
}  // namespace zorv
