#pragma once
// The graph's arithmetic: time scale, the horizontal and vertical mappings,
// the value labels of the grid and the statistics of a selection. Plain C++.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorv {

// The time scale: x = ((dt * numerator) / denominator) / msPerPixel.
struct TimeScale {
    std::int32_t TimeScaleNumerator = 1;
    std::int32_t TimeScaleDenominator = 1;
    std::int32_t MsPerPixel = 300;
};

// The grid's division: a vertical grid line every 40 pixels.
inline constexpr int kGridDivision = 40;

inline constexpr std::int64_t kHourMs = 3600000;

// The time one division stands for at the scale, in milliseconds.
std::int64_t DivisionMs(const TimeScale& scale);

// The time-scale box's entries that set a scale, finest first; the box's
// last entry, " ", sets none.
inline constexpr int kTimeScaleSteps = 16;

// One item of the time-scale box: the scale value (milliseconds a 40-pixel
// division stands for) and the numerator and denominator. The item " " changes none of them.
struct TimeScaleItem {
    std::string_view text;  // UTF-8
    std::int32_t scaleValue;
    std::int32_t numerator;
    std::int32_t denominator;
};

// The item whose text is exactly `text`, if any (" " has none: the value
// typed as the scale value applies with the numerator and denominator in force).
std::optional<TimeScaleItem> FindTimeScaleItem(std::string_view text);
// The item at `index` in the box's order (0 "0.01秒" .. 15 "日"); nothing
// for the blank item 16 and outside the list. The window decides by the
// index, so the translated list means the same.
std::optional<TimeScaleItem> TimeScaleItemAt(int index);

// Pixel offset of a sample dt milliseconds from the marker sample, each
// division truncating toward zero. Computed 64 bits wide, so samples far
// from the marker at the fine scales land far outside the window instead of
// wrapping around into it.
std::int64_t TimeOffsetPixels(std::int64_t dt, const TimeScale& scale);

// Vertical mapping: 1 count (or 1 degree) is 2 pixels, up is positive.
inline std::int64_t ValueY(std::int32_t markerY, std::int32_t value) {
    return std::int64_t{markerY} - 2 * std::int64_t{value};
}

// The acceleration label of the grid row of value v (counts).
std::string AccelerationLabel(std::int32_t v, std::int32_t countsPerG);

// ---- Statistics of a selection -----------------------------------------

struct Statistics {
    std::int32_t StatMax = 0;
    std::int32_t StatMin = 0;
    std::int32_t StatAverage = 0;
    std::int32_t StatCount = 0;
    bool empty = false;  // the last selection held no sample
    // The mean exactly, as meanSum / meanCount counts (the zero level k as
    // k / 1): StatAverage is its whole counts.
    std::int64_t meanSum = 0;
    std::int64_t meanCount = 1;
};

// The statistics over values[start .. end-1]. `zeroLevel` is the zero
// level's text: an integer k with -20 < k < 20 stands in for the mean; "VOID" or any
// text that is not an integer leaves the computed mean.
template <class ValueAt>
void ComputeStatistics(ValueAt&& valueAt, int start, int end, std::string_view zeroLevel, Statistics& stats);

std::optional<std::int32_t> ZeroLevel(std::string_view text);

// "●最大値  : %c%2d.%3sg    (%d)dgt" and its siblings, filled for v; with
// an empty selection the value reads as dashes. UTF-8.
std::string StatValueText(std::string_view head, std::int32_t v, std::int32_t countsPerG, bool empty);
// The mean's row: the exact mean in g, rounded to the three decimals shown
// (half away from zero), and its whole counts (StatAverage) in brackets.
std::string StatMeanText(std::string_view head, const Statistics& stats, std::int32_t countsPerG);
std::string StatCountText(std::int32_t count);

inline constexpr std::string_view kMeanHead = "●平均値  : ";
inline constexpr std::string_view kMaxHead = "●最大値  : ";
inline constexpr std::string_view kMinHead = "●最小値  : ";

template <class ValueAt>
void ComputeStatistics(ValueAt&& valueAt, int start, int end, std::string_view zeroLevel, Statistics& stats) {
    const int n = end - start;
    if (n <= 0) {
        stats.StatAverage = 0;
        stats.StatCount = 0;
        stats.empty = true;
        return;
    }
    std::int64_t sum = 0;
    std::int32_t hi = valueAt(start), lo = hi;
    for (int i = start; i < end; ++i) {
        const std::int32_t v = valueAt(i);
        if (v >= hi) hi = v;
        if (v <= lo) lo = v;
        sum += v;
    }
    stats.StatMax = hi;
    stats.StatMin = lo;
    stats.StatAverage = static_cast<std::int32_t>(sum / n);
    stats.meanSum = sum;
    stats.meanCount = n;
    if (const auto k = ZeroLevel(zeroLevel); k && *k > -20 && *k < 20) {
        stats.StatAverage = *k;
        stats.meanSum = *k;
        stats.meanCount = 1;
    }
    stats.StatCount = n;
    stats.empty = false;
}

}  // namespace zorv
