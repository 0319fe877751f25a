#pragma once
// The graph's data: how the listing is handed to the graph window and how its
// lines become the seven per-sample graph arrays. Plain C++, no widgets.
//
// The window hands over and converts a Recording: a sample whose line has
// the fixed columns gives its values as they are; any other line (raw
// bytes, a sample written in a layout of its own) is read by its text as
// below. Both give the same arrays for the same line.
//
// A listing line as the graph reads it (positions from 0):
//   "2012/01/17 11:15:04.000,  5, -5,127, 25.0[,RH]"
//   0-3 year, 5-6 month, 8-9 day, 11-12 h, 14-15 min, 17-18 s, 20-22 ms,
//   then X, Y, Z, temperature and an optional fifth field.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Recording.h"
#include "graph/GraphScale.h"

namespace zorv {

inline constexpr int kGraphCapacity = 72500;  // entries of every graph array
// Lines handed to the graph: as many as the arrays have entries, so a
// download's whole record store (72,020 records under two header lines and
// any short lines) is graphed.
inline constexpr int kGraphLineLimit = kGraphCapacity;
// The first line that may hold a record: the one after the two header lines.
inline constexpr int kFirstRecordLine = 2;
inline constexpr int kHandOverLineBytes = 63;  // working copy of a line at hand-over
inline constexpr int kConvertRestBytes = 59;   // line without its year, as converted
inline constexpr int kFieldBytes = 7;          // one comma-separated field
inline constexpr int kSampleLabelBytes = 18;   // "MM/DD hh:mm:ss.CCd"
inline constexpr std::int64_t kMsPerDay = 86400000;

// The marker the download puts before each irregular record (Shift-JIS).
inline constexpr std::string_view kIrregularMarker = "//\x81\xabIrregular Record //";

// A sample's time label, "MM/DD hh:mm:ss.CCd", kept without allocation.
struct SampleLabelText {
    std::array<char, kSampleLabelBytes> chars{};
    std::uint8_t size = 0;

    void Assign(std::string_view text);
    std::string_view View() const { return {chars.data(), size}; }
    // Characters first..last (inclusive) as far as the label has them.
    std::string_view Part(std::size_t first, std::size_t last) const;
};

// The seven parallel graph arrays, indexed by the line's index in the graph
// window's copy. Times are kept 64 bits wide so that long recordings (one
// day added per day change) never overflow.
struct GraphArrays {
    GraphArrays();
    std::vector<std::int64_t> SampleTimeMs;
    std::vector<std::int32_t> SampleX;
    std::vector<std::int32_t> SampleY;
    std::vector<std::int32_t> SampleZ;
    std::vector<std::int32_t> SampleTemp;
    std::vector<std::int32_t> SampleRh;
    std::vector<SampleLabelText> SampleLabel;
};

// ---- Hand-over ----------------------------------------------------------

// The header's counts per G: the integer of at most two digits four places
// after the first "@" at positions 4 to 19 ("Start Year=2012 @1G=10" gives
// 10). Nothing when there is no such "@" or no digits there.
std::optional<std::int32_t> HeaderCountsPerG(std::string_view header);

// A listing line as the graph window stores it: cut to the working limit;
// when position 24 holds ",", the character at position 22 is removed.
std::string HandOverLine(std::string_view line);

// Whether the hand-over leaves the line out (the irregular-record marker).
bool IsHandOverSkipped(std::string_view line);

// The whole hand-over of a listing to the graph ("グラフ"): nothing when the
// listing's first line does not start with "Start"; otherwise the header's
// counts per G (when it gives one) and the lines the graph keeps: every line
// but the irregular-record markers, each as HandOverLine makes it, at most
// kGraphLineLimit of them; how many lines found no room is counted, so the
// window can say so.
struct HandedListing {
    std::optional<std::int32_t> countsPerG;
    std::vector<std::string> lines;
    std::size_t linesLeftOut = 0;
};
std::optional<HandedListing> HandOverListing(const std::vector<std::string>& listing);

// The same hand-over of a recording: the samples the graph reads by value
// stay samples; every other line is handed over as HandOverLine makes it.
struct HandedRecording {
    std::optional<std::int32_t> countsPerG;
    Recording lines;
    std::size_t linesLeftOut = 0;
};
std::optional<HandedRecording> HandOverRecording(const Recording& listing);

// Whether the conversion takes the sample's values rather than its line's
// text (they give the same entries): its line has the fixed columns, and a
// capture row's temperature text reads as a temperature.
bool GraphReadsValues(const Recording& lines, const Sample& s);

// ---- Conversion ---------------------------------------------------------

// Reads text as the platform's integer conversion does: optional leading
// blanks, an optional sign, digits and nothing else.
std::optional<std::int32_t> ParseWholeInteger(std::string_view text);

// Whether the line is a record as the graph reads it: its day, hours,
// minutes, seconds and milliseconds (by their fixed places) read as whole
// numbers. A short line the logger sent before its records, the column
// header or a capture's closing line ("End=>...") are not.
bool IsRecordLine(std::string_view line);

// Reads a field as a "%d" scan does: leading blanks, optional sign, digits up
// to the first other character; 0 when there are no digits.
std::int32_t ScanLeadingInteger(std::string_view field);

struct ConversionResult {
    std::int32_t backStepCount = 0;
    std::int64_t dayOffset = 0;
    int firstConverted = 0;  // first converted index
    int lastConverted = -1;  // last converted index; -1 when none
    std::string firstTime;   // "MM/DD hh:mm:ss" of the first converted line
    std::string lastTime;    // of the last converted line
    // Set when a line's date or time positions are not an integer: the
    // offending text; the conversion stopped at that line.
    std::optional<std::string> notAnInteger;
    // The median time between neighbouring converted samples (0: fewer than two).
    std::int64_t medianStepMs = 0;
};

// ---- Gaps ---------------------------------------------------------------

// Neighbouring samples this far apart are a break in a recording whose
// samples come faster (a recording paused and started again).
inline constexpr std::int64_t kGapMs = 180000;

// The median of the time steps between samples first .. last (absolute
// values); 0 when there are fewer than two samples.
std::int64_t MedianStepMs(const GraphArrays& arrays, int first, int last);

// Whether two neighbouring samples `stepMs` apart are left unjoined: in a
// recording whose median step is under three minutes, a step of three
// minutes or more; in a slower one (a recording at 5, 10 or 30 minutes), a
// step of more than twice the median.
bool IsGap(std::int64_t stepMs, std::int64_t medianStepMs);

// ---- Keyboard steps ---------------------------------------------------------

// The sample a division (or any `pixels`) of the time scale away from
// sample p, within first .. last: toward later samples for positive pixels.
// The first sample at least that far from p on the screen, or the end of the
// range; at least one sample away while one remains.
int SampleAtDistance(const GraphArrays& arrays, int p, int first, int last, const TimeScale& scale, int pixels);

// ---- The whole recording in view ---------------------------------------------

// A view that shows samples first .. last at once: the marker on the sample
// nearest the point of their time span that splits it as `left` and `right`
// split the window (the pixels free before and after the marker line), and
// the finest entry of the time-scale box (its index) under which every
// sample lies within them. When even the coarsest entry ("日") is too fine,
// a scale of its kind with as many milliseconds a pixel as it takes, as a
// typed scale value is (no entry).
struct WholeView {
    int marker = 0;
    std::optional<int> item;
    TimeScale scale;
};
std::optional<WholeView> WholeRecordingView(const GraphArrays& arrays, int first, int last, int left, int right);

// Converts the record lines among lines first .. lineTotal - 1 into the
// arrays, clearing the numeric arrays first: from the first record line to
// the last, leaving out the lines before and after them, which are not
// records. A line between them whose date or time does not read stops the
// conversion there. `lineAt(i)` gives line i.
template <class LineAt>
ConversionResult ConvertLines(LineAt&& lineAt, int lineTotal, int first, GraphArrays& arrays);

// One line into entry i; returns the offending text when the date or time
// does not read as an integer.
struct LineConverter {
    GraphArrays& arrays;
    ConversionResult& result;
    int first;
    int previousDay = 0;
    std::optional<std::string> Convert(int i, std::string_view line);
    // A sample the graph reads by value into entry i.
    void ConvertSample(int i, const Sample& s, const Recording& lines);
};

// ConvertLines over a recording's entries (entries past its end read as
// empty lines).
ConversionResult ConvertRecording(const Recording& lines, int lineTotal, int first, GraphArrays& arrays);

void ClearNumericArrays(GraphArrays& arrays);

template <class LineAt>
ConversionResult ConvertLines(LineAt&& lineAt, int lineTotal, int first, GraphArrays& arrays) {
    ConversionResult result;
    ClearNumericArrays(arrays);
    const int end = std::min(lineTotal, kGraphCapacity);
    int from = std::max(first, 0);
    while (from < end && !IsRecordLine(lineAt(from))) ++from;
    int to = end - 1;
    while (to > from && !IsRecordLine(lineAt(to))) --to;
    result.firstConverted = from;
    LineConverter converter{arrays, result, from};
    for (int i = from; i <= to; ++i) {
        if (auto bad = converter.Convert(i, lineAt(i))) {
            result.notAnInteger = std::move(bad);
            break;
        }
        result.lastConverted = i;
    }
    result.medianStepMs = MedianStepMs(arrays, from, result.lastConverted);
    return result;
}

}  // namespace zorv
