/*
 * Takes a listing from its text or recorded samples to arrays that can be drawn, then answers
 * questions about those arrays: typical step, gaps, keyboard moves and a scale that fits
 * everything. A listing is first copied by one of the hand-over functions, which refuse it unless
 * it begins with "Start". ConvertRecording then clears the numbers, trims non-records from both
 * ends and feeds the remaining lines in ascending order to one LineConverter. That order matters,
 * because the converter carries the previous day and a growing day offset from line to line, and
 * compares each time with the entry before it. The navigation and view functions at the end only
 * read the filled arrays, and clamp the index range they are given.
 */
#include "graph/GraphData.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zorv {
namespace {

// Characters first..first+count-1 of text, as far as it has them.
std::string_view Sub(std::string_view text, std::size_t first, std::size_t count) {
    // string_view::substr throws when the start lies past the end, so short lines are caught here
    // and read as empty text, which the integer parser then refuses.
    if (first >= text.size()) return {};
    return text.substr(first, count);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void SampleLabelText::Assign(std::string_view text) {
    // Longer text is cut to the 18 characters of the array, so the size fits its single byte.
    // Characters left from an earlier, longer label stay in the array, but View stops at size.
    size = static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), chars.size()));
    std::copy_n(text.data(), size, chars.data());
}

std::string_view SampleLabelText::Part(std::size_t first, std::size_t last) const {
    // Both places are unsigned, so a reversed range such as 5 to 2 would wrap to a huge count
    // without this test.
    if (last < first) return {};
    return Sub(View(), first, last - first + 1);
}

// Every array gets its full length once, here. The conversion writes by index and does not resize,
// so an index must stay below kGraphCapacity.
GraphArrays::GraphArrays()
    : SampleTimeMs(kGraphCapacity),
      SampleX(kGraphCapacity),
      SampleY(kGraphCapacity),
      SampleZ(kGraphCapacity),
      SampleTemp(kGraphCapacity),
      SampleRh(kGraphCapacity),
      SampleLabel(kGraphCapacity) {}

// Labels are not cleared, so entries outside the range converted last can still hold text from an
// earlier recording. Zeroing the numbers matters because Convert leaves a value untouched when its
// field is missing from the line.
void ClearNumericArrays(GraphArrays& a) {
    std::fill(a.SampleTimeMs.begin(), a.SampleTimeMs.end(), 0);
    for (auto* v : {&a.SampleX, &a.SampleY, &a.SampleZ, &a.SampleTemp, &a.SampleRh}) std::fill(v->begin(), v->end(), 0);
}

std::optional<std::int32_t> HeaderCountsPerG(std::string_view header) {
    header = header.substr(0, kHandOverLineBytes);
    std::size_t at = std::string_view::npos;
    for (std::size_t p = 4; p <= 19 && p < header.size(); ++p) {
        if (header[p] == '@') {
            at = p;
            break;
        }
    }
    if (at == std::string_view::npos) return std::nullopt;
    // In "Start Year=2012 @1G=10" the "@" is at 16, so reading starts at 20 and gives "10". The
    // four places step over "@1G=" without checking what those characters are.
    std::string_view rest = Sub(header, at + 4, std::string_view::npos);
    std::size_t i = 0;
    while (i < rest.size() && IsBlank(rest[i])) ++i;
    // The cut comes after the blanks are skipped, so blanks do not use up the two characters: "
    // 10" gives 10, "100" also gives 10, and "-5" gives -5.
    rest = rest.substr(i, 2);  // at most two characters, sign included
    bool negative = false;
    std::size_t j = 0;
    if (j < rest.size() && (rest[j] == '-' || rest[j] == '+')) {
        negative = rest[j] == '-';
        ++j;
    }
    if (j >= rest.size() || !IsDigit(rest[j])) return std::nullopt;
    std::int32_t value = 0;
    for (; j < rest.size() && IsDigit(rest[j]); ++j) value = value * 10 + (rest[j] - '0');
    return negative ? -value : value;
}

std::string HandOverLine(std::string_view line) {
    std::string copy(line.substr(0, kHandOverLineBytes));
    // A comma at 24 instead of 23 means one character too many before it. With ".1234," the digits
    // fill 20 to 23, and dropping the one at 22 leaves ".124," with the comma back at 23, where
    // the fixed places of the conversion expect it.
    if (copy.size() > 24 && copy[24] == ',') copy.erase(22, 1);
    return copy;
}

bool IsHandOverSkipped(std::string_view line) { return line.substr(0, kIrregularMarker.size()) == kIrregularMarker; }

std::optional<HandedListing> HandOverListing(const std::vector<std::string>& listing) {
    if (listing.empty() || listing[0].size() < 5 || listing[0].compare(0, 5, "Start") != 0) return std::nullopt;
    HandedListing handed;
    handed.countsPerG = HeaderCountsPerG(listing[0]);
    // The irregular-record markers are left out, so a recording with
    // irregular records is graphed whole; the records themselves stay.
    for (const std::string& line : listing) {
        if (IsHandOverSkipped(line)) continue;
        // The limit is tested after the marker test, so markers neither take up room nor count as
        // left out. The loop runs on past the limit only to count the remaining lines.
        if (handed.lines.size() == std::size_t{kGraphLineLimit}) {
            ++handed.linesLeftOut;
            continue;
        }
        handed.lines.push_back(HandOverLine(line));
    }
    return handed;
}

// Decides per sample whether the text route can be skipped. Both hand-over and conversion ask it,
// so a sample that passes here is also converted by value later. The length limit on a capture's
// temperature matches the cut Convert makes to each field; a longer text would be read only in
// part there.
bool GraphReadsValues(const Recording& lines, const Sample& s) {
    if (!lines.FixedColumns(s)) return false;
    if (!s.Has(Sample::kCaptureLayout)) return true;
    // The temperature is the row's fourth field and no field follows it.
    return s.Has(Sample::kHasTemperature) && lines.Capture().temperature.size() <= std::size_t{kFieldBytes};
}

std::optional<HandedRecording> HandOverRecording(const Recording& listing) {
    // One buffer serves every LineView call in this function, so a returned view should be used up
    // before the next call. The header is therefore finished with before the loop starts.
    char buffer[Recording::kLineBuffer];
    const std::string_view header = listing.Empty() ? std::string_view() : listing.LineView(0, buffer);
    if (header.substr(0, 5) != "Start") return std::nullopt;
    HandedRecording handed;
    handed.countsPerG = HeaderCountsPerG(header);
    Recording& lines = handed.lines;
    lines.countsPerG = listing.countsPerG;
    lines.startYear = listing.startYear;
    lines.source = listing.source;
    // The copied samples still depend on the capture's shared texts: GraphReadsValues looks at its
    // temperature and SampleLabel at its head, and the conversion asks the copy for them, not the
    // original listing.
    lines.SetCapture(listing.Capture());
    lines.Reserve(std::min<std::size_t>(listing.Count(), kGraphLineLimit),
                  std::min<std::size_t>(listing.SampleCount(), kGraphLineLimit));
    for (std::size_t i = 0; i < listing.Count(); ++i) {
        const Sample* s = listing.SampleAt(i);
        const bool byValue = s && GraphReadsValues(listing, *s);
        const std::string_view line = byValue ? std::string_view() : listing.LineView(i, buffer);
        // A sample taken by value has no text fetched, so the marker test applies only to lines
        // read as text.
        if (!byValue && IsHandOverSkipped(line)) continue;
        if (lines.Count() == std::size_t{kGraphLineLimit}) {
            ++handed.linesLeftOut;
            continue;
        }
        if (byValue) {
            lines.AddSample(*s);  // its line is as HandOverLine leaves it
        } else {
            lines.AddRaw(HandOverLine(line));
        }
    }
    return handed;
}

// Strict reading: " 5" gives 5, but "5 ", "5a", a lone sign and empty text all give nothing. This
// strictness is what lets IsRecordLine tell records from other lines.
std::optional<std::int32_t> ParseWholeInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // One more than the largest positive value is let through for now, since 2147483648 is
        // valid after a minus sign. The test after the sign is applied refuses it when positive.
        // Stopping inside the loop also keeps long digit runs from overflowing the 64-bit value.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Lenient counterpart of ParseWholeInteger: it stops at the first non-digit instead of failing, so
// " 25.0" gives 25 and "-0.5" gives 0. The fraction is dropped, not rounded.
std::int32_t ScanLeadingInteger(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && (IsBlank(field[i]) || field[i] == '\r' || field[i] == '\n')) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) {
        negative = field[i] == '-';
        ++i;
    }
    // Fields are at most seven characters, so the value stays far inside 32 bits.
    std::int32_t value = 0;
    for (; i < field.size() && IsDigit(field[i]); ++i) value = value * 10 + (field[i] - '0');
    return negative ? -value : value;
}

bool IsRecordLine(std::string_view line) {
    // Dropping the first five characters shifts every place by five: the day at 8 becomes 3, the
    // hours at 11 become 6 and the milliseconds at 20 become 15. Convert uses the same places, so
    // the two must change together. Neither the year and month nor the range of a number is
    // checked.
    const std::string_view rest = Sub(line, 5, kConvertRestBytes);
    const std::string_view places[] = {Sub(rest, 3, 2), Sub(rest, 6, 2), Sub(rest, 9, 2), Sub(rest, 12, 2),
                                       Sub(rest, 15, 3)};
    for (std::string_view place : places)
        if (!ParseWholeInteger(place)) return false;
    return true;
}

std::optional<std::string> LineConverter::Convert(int i, std::string_view line) {
    const std::string_view rest = Sub(line, 5, kConvertRestBytes);
    auto whole = [](std::string_view text) { return ParseWholeInteger(text); };

    const std::string_view dayText = Sub(rest, 3, 2);
    const auto day = whole(dayText);
    // Returning the text itself lets the caller report what failed to read. Nothing has been
    // stored for this line yet.
    if (!day) return std::string(dayText);
    const bool isFirst = i == first;
    // The first line sets the reference day, so its own offset stays 0. The same flag later
    // prevents a comparison with an entry before the range.
    if (isFirst) {
        result.firstTime = std::string(Sub(rest, 0, 14));
        previousDay = *day;
    }
    // The day number is only compared for being different, so going from 31 to 1 at a month's end
    // moves the time one day forward like any other change.
    if (*day != previousDay) result.dayOffset += kMsPerDay;
    previousDay = *day;

    arrays.SampleLabel[i].Assign(Sub(rest, 0, kSampleLabelBytes));

    const std::string_view parts[] = {Sub(rest, 6, 2), Sub(rest, 9, 2), Sub(rest, 12, 2), Sub(rest, 15, 3)};
    std::int32_t hms[4];
    for (int k = 0; k < 4; ++k) {
        const auto v = whole(parts[k]);
        if (!v) return std::string(parts[k]);
        hms[k] = *v;
    }
    // For 11:15:04.000 on the first day this is 4000 + 0 + 900000 + 39600000 = 40504000 ms since
    // midnight. The widening to 64 bits comes before each multiplication.
    const std::int64_t time = std::int64_t{hms[2]} * 1000 + hms[3] + std::int64_t{hms[1]} * 60000 +
                              std::int64_t{hms[0]} * 3600000 + result.dayOffset;
    arrays.SampleTimeMs[i] = time;
    // A time earlier than its predecessor is counted but kept as read, so later code cannot assume
    // the times ascend.
    if (!isFirst && time < arrays.SampleTimeMs[i - 1]) ++result.backStepCount;

    std::int32_t* targets[] = {&arrays.SampleX[i], &arrays.SampleY[i], &arrays.SampleZ[i], &arrays.SampleTemp[i],
                               &arrays.SampleRh[i]};
    // Place 19 here is place 24 of the line, just after the comma that follows the milliseconds. "
    // 5, -5,127, 25.0" fills X, Y, Z and temperature with 5, -5, 127 and 25; with no fifth field,
    // SampleRh keeps its cleared 0.
    std::string_view fields = Sub(rest, 19, std::string_view::npos);
    for (int k = 0; k < 5 && !fields.empty(); ++k) {
        const std::size_t comma = fields.find(',');
        const std::string_view field = fields.substr(0, comma);
        *targets[k] = ScanLeadingInteger(field.substr(0, kFieldBytes));
        if (comma == std::string_view::npos) break;
        fields.remove_prefix(comma + 1);
    }
    result.lastTime = std::string(Sub(rest, 0, 14));
    return std::nullopt;
}

namespace {

// Writes exactly two digits and moves the caller's pointer past them, so successive calls build
// the label from left to right.
void Two(char*& p, int v) {
    *p++ = static_cast<char>('0' + v / 10 % 10);
    *p++ = static_cast<char>('0' + v % 10);
}

// "MM/DD hh:mm:ss.CCd": places 5 to 22 of the sample's line.
void SampleLabel(const Recording& lines, const Sample& s, SampleLabelText& label) {
    // Both layouts must fill all 18 characters, since the whole buffer is assigned at the end. The
    // capture branch copies 12 from the head and adds 6 of its own.
    char text[kSampleLabelBytes];
    char* p = text;
    if (s.Has(Sample::kCaptureLayout)) {
        const std::string_view head = lines.Capture().head;  // "yyyy/mm/dd hh:mm:"
        // The head is indexed directly, so it must hold at least 17 characters; places 5 to 16
        // give "mm/dd hh:mm:".
        for (std::size_t i = 5; i < 17; ++i) *p++ = head[i];
        Two(p, s.second);
        *p++ = '.';
        *p++ = static_cast<char>('0' + s.hundredths / 10);
        *p++ = static_cast<char>('0' + s.hundredths % 10);
        *p++ = static_cast<char>('0' + s.milliDigit);
    } else {
        Two(p, s.month);
        *p++ = '/';
        Two(p, s.day);
        *p++ = ' ';
        Two(p, s.hour);
        *p++ = ':';
        Two(p, s.minute);
        *p++ = ':';
        Two(p, s.second);
        *p++ = '.';
        Two(p, s.hundredths);
        *p++ = static_cast<char>('0' + s.milliDigit);
    }
    label.Assign(std::string_view(text, kSampleLabelBytes));
}

}  // namespace

// Mirrors Convert for a sample whose values are already known, so it has no failure to report. A
// change to day, time or back-step handling belongs in both, or the same line would give different
// entries by the two routes.
void LineConverter::ConvertSample(int i, const Sample& s, const Recording& lines) {
    SampleLabelText& label = arrays.SampleLabel[std::size_t(i)];
    // The label has to be written before the next line, because the time is a view into it and not
    // a copy.
    SampleLabel(lines, s, label);
    const std::string_view time = label.View().substr(0, 14);
    const bool isFirst = i == first;
    if (isFirst) {
        result.firstTime.assign(time);
        previousDay = s.day;
    }
    if (s.day != previousDay) result.dayOffset += kMsPerDay;
    previousDay = s.day;
    const std::int64_t t = std::int64_t{s.second} * 1000 + s.Millisecond() + std::int64_t{s.minute} * 60000 +
                           std::int64_t{s.hour} * 3600000 + result.dayOffset;
    arrays.SampleTimeMs[std::size_t(i)] = t;
    if (!isFirst && t < arrays.SampleTimeMs[std::size_t(i) - 1]) ++result.backStepCount;
    arrays.SampleX[std::size_t(i)] = s.x;
    arrays.SampleY[std::size_t(i)] = s.y;
    arrays.SampleZ[std::size_t(i)] = s.z;
    arrays.SampleTemp[std::size_t(i)] = s.TemperatureWhole();
    arrays.SampleRh[std::size_t(i)] = s.Has(Sample::kCaptureLayout) ? 0 : s.extra;
    result.lastTime.assign(time);
}

ConversionResult ConvertRecording(const Recording& lines, int lineTotal, int first, GraphArrays& arrays) {
    char buffer[Recording::kLineBuffer];
    // Kept apart from the line total given by the caller, which may be larger than the recording.
    // Indexes from here on have no sample and read as empty text, so they are not records.
    const auto count = static_cast<int>(std::min<std::size_t>(lines.Count(), std::size_t{kGraphCapacity}));
    const auto byValue = [&](int i) -> const Sample* {
        if (i >= count) return nullptr;
        const Sample* s = lines.SampleAt(std::size_t(i));
        return s && GraphReadsValues(lines, *s) ? s : nullptr;
    };
    const auto text = [&](int i) -> std::string_view {
        return i < count ? lines.LineView(std::size_t(i), buffer) : std::string_view();
    };
    const auto isRecord = [&](int i) { return byValue(i) != nullptr || IsRecordLine(text(i)); };

    ConversionResult result;
    ClearNumericArrays(arrays);
    const int end = std::min(lineTotal, kGraphCapacity);
    int from = std::max(first, 0);
    while (from < end && !isRecord(from)) ++from;
    // With two header lines, records at 2 to 10 and a closing line at 11, the range becomes 2 to
    // 10. When there is no record at all, from reaches end and to lies below it, so the loop does
    // not run and lastConverted stays -1.
    int to = end - 1;
    while (to > from && !isRecord(to)) --to;
    result.firstConverted = from;
    LineConverter converter{arrays, result, from};
    for (int i = from; i <= to; ++i) {
        if (const Sample* s = byValue(i)) {
            converter.ConvertSample(i, *s, lines);
        } else if (auto bad = converter.Convert(i, text(i))) {
            // Entries before the failing line remain usable, and lastConverted still names the
            // last good one, so the median below covers only complete entries.
            result.notAnInteger = std::move(bad);
            break;
        }
        result.lastConverted = i;
    }
    result.medianStepMs = MedianStepMs(arrays, from, result.lastConverted);
    return result;
}

std::int64_t MedianStepMs(const GraphArrays& arrays, int first, int last) {
    const auto& t = arrays.SampleTimeMs;
    first = std::max(first, 0);
    last = std::min<std::int64_t>(last, static_cast<std::int64_t>(t.size()) - 1);
    if (last <= first) return 0;
    std::vector<std::int64_t> steps;
    steps.reserve(static_cast<std::size_t>(last - first));
    for (int i = first; i < last; ++i) {
        const std::int64_t step = t[static_cast<std::size_t>(i) + 1] - t[static_cast<std::size_t>(i)];
        // Backward steps count by their size, so a clock set back does not drag the median below
        // zero.
        steps.push_back(step < 0 ? -step : step);
    }
    // For an even number of steps this is the upper of the two middle ones: 10, 10, 20, 30 gives
    // 20. nth_element places just that element correctly, without sorting the rest.
    const auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    return *middle;
}

bool IsGap(std::int64_t stepMs, std::int64_t medianStepMs) {
    // With a median of 1000 ms, a step of 180000 is a gap. At a median of 300000 the fixed limit
    // would break every join, so the step must exceed 600000 there; exactly 600000 stays joined.
    if (medianStepMs < kGapMs) return stepMs >= kGapMs;
    return stepMs > 2 * medianStepMs;
}

int SampleAtDistance(const GraphArrays& arrays, int p, int first, int last, const TimeScale& scale, int pixels) {
    last = std::min(last, kGraphCapacity - 1);
    first = std::max(first, 0);
    if (last < first) return p;
    p = std::clamp(p, first, last);
    const int direction = pixels < 0 ? -1 : 1;
    const std::int64_t wanted = std::llabs(std::int64_t{pixels});
    const std::int64_t t0 = arrays.SampleTimeMs[std::size_t(p)];
    int i = p;
    while (i + direction >= first && i + direction <= last) {
        // Moving before measuring guarantees progress even when many samples share one pixel. Zero
        // pixels counts as forward and so ends one sample later, if there is one.
        i += direction;
        if (std::llabs(TimeOffsetPixels(arrays.SampleTimeMs[std::size_t(i)] - t0, scale)) >= wanted) break;
    }
    return i;
}

std::optional<WholeView> WholeRecordingView(const GraphArrays& arrays, int first, int last, int left, int right) {
    first = std::max(first, 0);
    last = std::min(last, kGraphCapacity - 1);
    if (last < first || left < 1 || right < 1) return std::nullopt;
    const auto& t = arrays.SampleTimeMs;
    // The extremes are searched for instead of taken from the two ends, since back steps can put
    // the earliest or latest time in the middle.
    const auto [lo, hi] = std::minmax_element(t.begin() + first, t.begin() + last + 1);
    // The split below multiplies quotient and remainder separately to keep the products small: a
    // span of 1003 with 30 pixels left and 70 right gives 10 * 30 + 3 * 30 / 100 = 300 ms after
    // tMin.
    const std::int64_t tMin = *lo, tMax = *hi;
    // Where the marker should sit: the span split in the window's proportions.
    const std::int64_t wanted =
        tMin + (tMax - tMin) / (left + right) * left + (tMax - tMin) % (left + right) * left / (left + right);
    WholeView view;
    view.marker = first;
    std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
    for (int i = first; i <= last; ++i) {
        const std::int64_t d = std::llabs(t[std::size_t(i)] - wanted);
        // The strict comparison keeps the earliest index when two samples are equally near.
        if (d < nearest) {
            nearest = d;
            view.marker = i;
        }
    }
    const std::int64_t before = t[std::size_t(view.marker)] - tMin;
    const std::int64_t after = tMax - t[std::size_t(view.marker)];
    const auto fits = [&](const TimeScale& scale) {
        return TimeOffsetPixels(before, scale) <= left && TimeOffsetPixels(after, scale) <= right;
    };
    // The first entry that fits wins, so the result depends on the order of the time-scale table.
    for (int k = 0; k < kTimeScaleSteps; ++k) {
        const TimeScaleItem item = *TimeScaleItemAt(k);
        const TimeScale scale{item.numerator, item.denominator, item.scaleValue};
        if (fits(scale)) {
            view.item = k;
            view.scale = scale;
            return view;
        }
    }
    // Coarser than a day a division: the coarsest entry's kind, its
    // milliseconds a pixel raised until both sides fit.
    const TimeScaleItem coarsest = *TimeScaleItemAt(kTimeScaleSteps - 1);
    const auto needed = [&](std::int64_t span, int room) {  // the least that keeps (scaled / ms) <= room
        // With scaled = 1000 and room = 99 this gives 1000 / 100 + 1 = 11, and 1000 / 11 = 90
        // fits, while 10 would give 100 and miss by one pixel.
        const std::int64_t scaled = span * coarsest.numerator / coarsest.denominator;
        return scaled / (room + 1) + 1;
    };
    // One scale serves both sides of the marker, so the side needing more milliseconds a pixel
    // decides. The item stays unset, which tells the caller that no table entry applies.
    const std::int64_t ms = std::max(needed(before, left), needed(after, right));
    view.scale = TimeScale{coarsest.numerator, coarsest.denominator,
                           std::int32_t(std::min<std::int64_t>(ms, std::numeric_limits<std::int32_t>::max()))};
    return view;
}

}  // namespace zorv
