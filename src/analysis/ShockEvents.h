#pragma once
// Shocks in a recording: the runs of samples where an axis reaches a
// threshold (events), and a summary of the whole recording. Plain C++ over
// the typed recording; the window, the report and the tool show the values.
//
// An event is a run of neighbouring samples each of which has an axis whose
// magnitude reaches the threshold (|x|, |y| or |z| >= threshold, in g).
// Neighbours the graph leaves unjoined (graph/GraphData's IsGap: a recording
// paused and started again) never belong to one event.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorv {

class Recording;

enum class ShockAxis : std::uint8_t { X = 0, Y = 1, Z = 2 };
// "X", "Y", "Z".
const char* ShockAxisName(ShockAxis axis);

// The samples of a recording that have a valid date and time, in the
// listing's order, with what the analysis needs of each (24 bytes a sample).
struct ShockPoint {
    std::int64_t timeMs = 0;  // ms since 1970-01-01 on the logger's clock
    std::uint32_t entry = 0;  // the sample's entry in the recording
    std::int8_t x = 0, y = 0, z = 0;
    std::uint8_t flags = 0;  // kIrregular, kHasTemperature
    std::int16_t temperatureTenths = 0;

    static constexpr std::uint8_t kIrregular = 1;
    static constexpr std::uint8_t kHasTemperature = 2;
    bool Irregular() const { return (flags & kIrregular) != 0; }
    bool HasTemperature() const { return (flags & kHasTemperature) != 0; }
    // The largest axis magnitude, in counts.
    int PeakCounts() const;
    // x² + y² + z², in counts².
    int VectorSquare() const { return x * x + y * y + z * z; }
};
static_assert(sizeof(ShockPoint) <= 24, "a point stays small");

// The counts per G a recording without one is read with (the default
// model's, as the graph assumes).
inline constexpr std::int32_t kAssumedCountsPerG = 10;

struct ShockSeries {
    std::vector<ShockPoint> points;
    std::int32_t countsPerG = kAssumedCountsPerG;
    bool countsPerGKnown = false;    // false: the recording gave none, kAssumedCountsPerG is used
    std::int64_t medianStepMs = 0;   // between neighbouring points (absolute); 0 with fewer than two
    std::size_t untimedSamples = 0;  // samples left out: their date or time is not valid

    double InG(int counts) const { return double(counts) / countsPerG; }
};

// The series of a recording's samples.
ShockSeries MakeShockSeries(const Recording& recording);

// The threshold a recording is analysed with unless the user gives one: the
// logger's detection threshold (counts) divided by its counts per G, where
// both are known and above 0; else 2 g.
inline constexpr double kDefaultThresholdG = 2.0;
double DefaultThresholdG(std::optional<int> loggerThresholdCounts, int countsPerG);
// The least magnitude in counts that reaches `thresholdG` (at least 1).
int ThresholdCounts(double thresholdG, int countsPerG);

struct ShockEvent {
    std::size_t first = 0;  // the first and last point of the run
    std::size_t last = 0;
    std::int64_t startMs = 0;
    // From the first to the last sample, plus one sample step (the series'
    // median step).
    std::int64_t durationMs = 0;
    // The value of largest magnitude of each axis in the run, with its sign
    // (counts; the first such sample where two are as large).
    std::array<int, 3> peakCounts{};
    // The point where the vector sum sqrt(x² + y² + z²) is largest (the first
    // of equals) and its square in counts².
    std::size_t peakPoint = 0;
    int peakVectorSquare = 0;
    ShockAxis dominant = ShockAxis::X;     // the axis of the largest peak magnitude (X before Y before Z)
    std::optional<int> temperatureTenths;  // at the vector peak
    bool irregular = false;                // an irregular record lies in the run
    std::size_t Samples() const { return last - first + 1; }
};

// The events of the series at the threshold, in time order.
std::vector<ShockEvent> FindShockEvents(const ShockSeries& series, double thresholdG);

// A value of the summary with the time it was (first) reached.
struct TimedValue {
    int value = 0;  // counts, counts² or tenths of a degree
    std::int64_t timeMs = 0;
};

// One band of the histogram of event peaks (the vector sum), in g:
// lower <= peak < upper.
struct PeakBand {
    double lowerG = 0;
    double upperG = 0;
    std::size_t events = 0;
};

struct ShockSummary {
    std::size_t samples = 0;
    std::int64_t firstMs = 0;  // the first and the last sample's time
    std::int64_t lastMs = 0;
    std::int64_t medianStepMs = 0;
    std::array<TimedValue, 3> maximum{};  // per axis, counts
    std::array<TimedValue, 3> minimum{};
    TimedValue largestVectorSquare;
    bool hasTemperature = false;
    TimedValue temperatureMin;  // tenths
    TimedValue temperatureMax;
    double temperatureMeanTenths = 0;
    std::size_t events = 0;
    std::int64_t timeAboveMs = 0;  // the events' durations together
    std::vector<PeakBand> histogram;
};

// The bands of a histogram: 0.5 g wide up to 5 g, 1 g wide above, from the
// band that holds the smallest peak to the one that holds the largest;
// empty without events.
std::vector<PeakBand> PeakHistogram(const std::vector<double>& peaksG);

ShockSummary SummarizeShocks(const ShockSeries& series, const std::vector<ShockEvent>& events);

// Events and summary together, as every front end shows them.
struct ShockAnalysis {
    double thresholdG = kDefaultThresholdG;
    std::vector<ShockEvent> events;
    ShockSummary summary;
};
ShockAnalysis AnalyseShocks(const ShockSeries& series, double thresholdG);

// ---- Values for showing -----------------------------------------------------

// The vector sum in g of a square in counts².
double VectorG(int vectorSquare, int countsPerG);
// "2026-03-04 05:06:07.250" (the logger's clock, no time zone).
std::string FormatShockTime(std::int64_t ms);
// "1.250 s", "12 min 5 s", "2 h 3 min".
std::string FormatDuration(std::int64_t ms);
// "+1.20", "-0.50" (two decimals, sign always).
std::string FormatSignedG(double g);
// Event indices sorted by the vector peak, largest first (earlier first among equals).
std::vector<std::size_t> EventsByPeak(const std::vector<ShockEvent>& events);

}  // namespace zorv
