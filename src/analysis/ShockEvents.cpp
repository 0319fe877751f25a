/*
 * Finds the shocks in a recording and sums them up. MakeShockSeries turns the timed records into
 * points in raw counts, FindShockEvents joins neighbouring points that reach a threshold into
 * events, and SummarizeShocks draws extremes, totals and a histogram from both. Events hold
 * indices into the series' points, so they mean something only beside the series they were found
 * in. Values stay integer counts until VectorG scales them.
 */
#include "analysis/ShockEvents.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "core/Recording.h"
#include "graph/GraphData.h"

namespace zorv {

const char* ShockAxisName(ShockAxis axis) {
    switch (axis) {
        case ShockAxis::X:
            return "X";
        case ShockAxis::Y:
            return "Y";
        case ShockAxis::Z:
            return "Z";
    }
    return "?";
}

// Largest magnitude on a single axis, not the vector length: (3, -4, 0) gives 4, where the vector
// is 5.
int ShockPoint::PeakCounts() const { return std::max({std::abs(int{x}), std::abs(int{y}), std::abs(int{z})}); }

ShockSeries MakeShockSeries(const Recording& recording) {
    ShockSeries series;
    std::int32_t countsPerG = recording.countsPerG;
    // A listing kept as its lines names its counts per G in its header.
    if (countsPerG <= 0 && recording.Count() > 0 && !recording.IsSample(0))
        countsPerG = HeaderCountsPerG(recording.RawAt(0)).value_or(0);
    if (countsPerG > 0) {
        series.countsPerG = countsPerG;
        series.countsPerGKnown = true;
    }
    const std::vector<Sample>& samples = recording.Samples();
    series.points.reserve(std::max(samples.size(), recording.Count() / 2));
    // Thousands digit of the start year, for the lines parsed below: 2012 gives 2, and a start
    // year under 1000 falls back to 2.
    const int yearDigit = recording.startYear >= 1000 ? recording.startYear / 1000 % 10 : 2;
    for (std::size_t e = 0; e < recording.Count(); ++e) {
        // A record line kept as its bytes (typed or pasted into the listing)
        // counts as the sample it reads as.
        std::optional<Sample> parsed;
        const Sample* s = recording.SampleAt(e);
        if (!s) {
            parsed = ParseSampleLine(recording.RawAt(e), yearDigit);
            if (!parsed) continue;
            // s now points at parsed, which ends with this pass of the loop, so the point must
            // copy its values.
            s = &*parsed;
        }
        // A sample without a usable time has no place on the time axis: it is counted and left
        // out, while text lines are skipped uncounted.
        const auto ms = s->LocalMs();
        if (!ms) {
            ++series.untimedSamples;
            continue;
        }
        ShockPoint p;
        p.timeMs = *ms;
        // Index in the recording, which runs ahead of the point's own index once an entry has been
        // skipped.
        p.entry = static_cast<std::uint32_t>(e);
        p.x = s->x;
        p.y = s->y;
        p.z = s->z;
        if (s->Irregular()) p.flags |= ShockPoint::kIrregular;
        if (s->Has(Sample::kHasTemperature)) {
            p.flags |= ShockPoint::kHasTemperature;
            // Clamped before the narrowing, so a value out of range stops at the limit and does
            // not wrap.
            p.temperatureTenths = static_cast<std::int16_t>(std::clamp(s->TemperatureTenths(), -32768, 32767));
        }
        series.points.push_back(p);
    }
    const auto& pts = series.points;
    if (pts.size() >= 2) {
        std::vector<std::int64_t> steps(pts.size() - 1);
        // Absolute steps, so a clock that went back gives no negative step. The upper middle one
        // is taken: 10 and 20 give 20, and one long pause among many short steps does not shift
        // it.
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) steps[i] = std::llabs(pts[i + 1].timeMs - pts[i].timeMs);
        const auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
        std::nth_element(steps.begin(), middle, steps.end());
        series.medianStepMs = *middle;
    }
    return series;
}

// Both numbers must be positive: 15 counts at 10 per G give 1.5, anything else the fixed default.
double DefaultThresholdG(std::optional<int> loggerThresholdCounts, int countsPerG) {
    if (loggerThresholdCounts && *loggerThresholdCounts > 0 && countsPerG > 0)
        return double(*loggerThresholdCounts) / countsPerG;
    return kDefaultThresholdG;
}

int ThresholdCounts(double thresholdG, int countsPerG) {
    // The negated test also catches NaN. The result is at least 1, so a sample of all zeros never
    // reaches it.
    if (!(thresholdG > 0) || countsPerG <= 0) return 1;
    // A count reaches the threshold when count / countsPerG >= threshold; the
    // small allowance keeps 0.3 g x 10 from becoming 3.0000000000000004.
    const double counts = std::ceil(thresholdG * countsPerG - 1e-9);
    // Tested before the cast, because converting a double too large for int is undefined.
    if (counts > 1000) return 1000;  // beyond any count a sample holds
    return std::max(1, static_cast<int>(counts));
}

// A run of points whose largest axis reaches the threshold is one event; a point below it or a gap
// in time ends the run. Single axes decide, so (3, 3, 0) against 4 counts starts nothing, though
// its vector is 4.24.
std::vector<ShockEvent> FindShockEvents(const ShockSeries& series, double thresholdG) {
    std::vector<ShockEvent> events;
    const auto& pts = series.points;
    const int reach = ThresholdCounts(thresholdG, series.countsPerG);
    ShockEvent* open = nullptr;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const ShockPoint& p = pts[i];
        if (p.PeakCounts() < reach) {
            open = nullptr;
            continue;
        }
        // An open event means the point before belongs to it, so i is at least 1 here.
        if (open && IsGap(std::llabs(p.timeMs - pts[i - 1].timeMs), series.medianStepMs)) open = nullptr;
        const std::array<int, 3> v{p.x, p.y, p.z};
        const int square = p.VectorSquare();
        if (!open) {
            events.emplace_back();
            // Growing the vector may move its elements; the pointer stays valid because events are
            // added only while none is open, and it is taken anew each time.
            open = &events.back();
            open->first = i;
            open->startMs = p.timeMs;
            open->peakCounts = v;
            open->peakPoint = i;
            open->peakVectorSquare = square;
        } else {
            // Each axis keeps its own signed peak, perhaps from different points, while peakPoint
            // follows the largest vector. Ties keep the earlier value.
            for (std::size_t a = 0; a < 3; ++a)
                if (std::abs(v[a]) > std::abs(open->peakCounts[a])) open->peakCounts[a] = v[a];
            if (square > open->peakVectorSquare) {
                open->peakVectorSquare = square;
                open->peakPoint = i;
            }
        }
        open->last = i;
        if (p.Irregular()) open->irregular = true;
    }
    for (ShockEvent& e : events) {
        // The last sample counts for one step as well: points at 0, 10 and 20 ms with a 10 ms
        // median last 30 ms, and a single point lasts 10 ms.
        e.durationMs = std::llabs(pts[e.last].timeMs - pts[e.first].timeMs) + series.medianStepMs;
        std::size_t dominant = 0;
        for (std::size_t a = 1; a < 3; ++a)
            if (std::abs(e.peakCounts[a]) > std::abs(e.peakCounts[dominant])) dominant = a;
        // Needs X, Y and Z to be numbered 0, 1 and 2 in ShockAxis. Equal peaks go to the earlier
        // axis.
        e.dominant = static_cast<ShockAxis>(dominant);
        const ShockPoint& peak = pts[e.peakPoint];
        if (peak.HasTemperature()) e.temperatureTenths = peak.temperatureTenths;
    }
    return events;
}

// Bands run from the lowest peak's to the highest's, empty ones between included: peaks 0.7 and
// 1.6 give 0.5 to 1, 1 to 1.5 and 1.5 to 2 with 1, 0 and 1 events.
std::vector<PeakBand> PeakHistogram(const std::vector<double>& peaksG) {
    std::vector<PeakBand> bands;
    if (peaksG.empty()) return bands;
    // Band k: 0.5 g wide for k < 10 (0 .. 5 g), then 1 g wide.
    const auto bandOf = [](double g) -> int {
        if (!(g > 0)) return 0;
        if (g < 5.0) return static_cast<int>(std::floor(g * 2.0));
        // The cap keeps the cast within int.
        return 10 + static_cast<int>(std::floor(std::min(g, 1e6) - 5.0));
    };
    const auto lowerOf = [](int k) { return k < 10 ? k * 0.5 : 5.0 + (k - 10); };
    const auto upperOf = [](int k) { return k < 10 ? (k + 1) * 0.5 : 6.0 + (k - 10); };
    const auto [lo, hi] = std::minmax_element(peaksG.begin(), peaksG.end());
    const int first = bandOf(*lo), last = bandOf(*hi);
    for (int k = first; k <= last; ++k) bands.push_back({lowerOf(k), upperOf(k), 0});
    for (double g : peaksG) ++bands[static_cast<std::size_t>(bandOf(g) - first)].events;
    return bands;
}

ShockSummary SummarizeShocks(const ShockSeries& series, const std::vector<ShockEvent>& events) {
    ShockSummary s;
    const auto& pts = series.points;
    s.samples = pts.size();
    s.medianStepMs = series.medianStepMs;
    s.events = events.size();
    if (pts.empty()) return s;
    s.firstMs = pts.front().timeMs;
    s.lastMs = pts.back().timeMs;
    // Seeded from the first point, not from zero, so an axis that stays negative still gets its
    // true maximum. The strict comparisons below keep the earliest time of equal extremes.
    for (std::size_t a = 0; a < 3; ++a) {
        const int v = a == 0 ? pts[0].x : a == 1 ? pts[0].y : pts[0].z;
        s.maximum[a] = s.minimum[a] = {v, pts[0].timeMs};
    }
    s.largestVectorSquare = {pts[0].VectorSquare(), pts[0].timeMs};
    std::int64_t temperatureSum = 0;
    std::size_t temperatures = 0;
    for (const ShockPoint& p : pts) {
        const int v[3] = {p.x, p.y, p.z};
        for (std::size_t a = 0; a < 3; ++a) {
            if (v[a] > s.maximum[a].value) s.maximum[a] = {v[a], p.timeMs};
            if (v[a] < s.minimum[a].value) s.minimum[a] = {v[a], p.timeMs};
        }
        if (const int sq = p.VectorSquare(); sq > s.largestVectorSquare.value) s.largestVectorSquare = {sq, p.timeMs};
        if (p.HasTemperature()) {
            const int t = p.temperatureTenths;
            // The first temperature found seeds both extremes, as earlier points may carry none.
            if (temperatures == 0) {
                s.temperatureMin = s.temperatureMax = {t, p.timeMs};
            } else {
                if (t < s.temperatureMin.value) s.temperatureMin = {t, p.timeMs};
                if (t > s.temperatureMax.value) s.temperatureMax = {t, p.timeMs};
            }
            temperatureSum += t;
            ++temperatures;
        }
    }
    if (temperatures > 0) {
        s.hasTemperature = true;
        s.temperatureMeanTenths = double(temperatureSum) / double(temperatures);
    }
    std::vector<double> peaks;
    peaks.reserve(events.size());
    for (const ShockEvent& e : events) {
        s.timeAboveMs += e.durationMs;
        // The histogram uses the vector length, not the single-axis peak that the threshold is
        // compared with.
        peaks.push_back(VectorG(e.peakVectorSquare, series.countsPerG));
    }
    s.histogram = PeakHistogram(peaks);
    return s;
}

ShockAnalysis AnalyseShocks(const ShockSeries& series, double thresholdG) {
    ShockAnalysis a;
    a.thresholdG = thresholdG;
    a.events = FindShockEvents(series, thresholdG);
    a.summary = SummarizeShocks(series, a.events);
    return a;
}

// A square of 25 at 10 counts per G gives 0.5; a scale of zero or less gives 0 and avoids the
// division.
double VectorG(int vectorSquare, int countsPerG) {
    return countsPerG > 0 ? std::sqrt(double(vectorSquare)) / countsPerG : 0.0;
}

namespace {

// Days since 1970-01-01 to year, month, day (proleptic Gregorian).
void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    // Counts from 1 March of year 0, so the leap day ends the year. Day 0 becomes 719468: era 4,
    // day 135080 in it, year 369 of the era, day 306 of that year, which is 1 January 1970.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year.
    if (m <= 2) ++y;
}

// Takes one off the truncated quotient when a remainder is left and the signs differ: -7 by 2
// gives -4.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::string FormatShockTime(std::int64_t ms) {
    // Rounding down keeps the rest of the day from being negative: -1 ms is day -1 with 86399999
    // ms left, printed as 1969-12-31 23:59:59.999.
    const std::int64_t days = FloorDiv(ms, kMsPerDay);
    std::int64_t rest = ms - days * kMsPerDay;
    std::int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    const auto h = static_cast<int>(rest / 3600000);
    rest %= 3600000;
    const auto min = static_cast<int>(rest / 60000);
    rest %= 60000;
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02d:%02d:%02d.%03d", static_cast<long long>(y), m, d, h, min,
                  static_cast<int>(rest / 1000), static_cast<int>(rest % 1000));
    return text;
}

// From a minute up, the smaller unit is cut, not rounded: 119999 ms prints as 1 min 59 s. Negative
// input counts as zero.
std::string FormatDuration(std::int64_t ms) {
    char text[64];
    if (ms < 0) ms = 0;
    if (ms < 60000) {
        std::snprintf(text, sizeof text, "%.3f s", double(ms) / 1000.0);
    } else if (ms < 3600000) {
        std::snprintf(text, sizeof text, "%lld min %lld s", static_cast<long long>(ms / 60000),
                      static_cast<long long>(ms % 60000 / 1000));
    } else {
        std::snprintf(text, sizeof text, "%lld h %lld min", static_cast<long long>(ms / 3600000),
                      static_cast<long long>(ms % 3600000 / 60000));
    }
    return text;
}

std::string FormatSignedG(double g) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f", g);
    return text;
}

// Returns indices and leaves the events in their order. Equal peaks stay in the order found:
// squares 9, 25 and 9 give 1, 0, 2.
std::vector<std::size_t> EventsByPeak(const std::vector<ShockEvent>& events) {
    std::vector<std::size_t> order(events.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&events](std::size_t a, std::size_t b) {
        return events[a].peakVectorSquare > events[b].peakVectorSquare;
    });
    return order;
}

}  // namespace zorv
