/*
 * Turns what was typed for a capture and the rows it received into whole seconds, signed counts
 * and samples of a Recording. A row passes through DecodeCaptureRow, gets its time from its row
 * number alone, and is appended to the recording. The start text and temperature are handed to the
 * recording once, before the first sample, because the samples' lines share them. A temperature
 * too long for that takes a second path, which stores finished text lines instead.
 */
#include "data/CaptureFormat.h"

#include <algorithm>
#include <charconv>

namespace zorv {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Other characters count as zero, so "G5" reads as 5 and a garbled digit never stops a row.
    return 0;
}

// Two hex digits at `pos` as a signed byte.
int SignedByteAt(std::string_view row, std::size_t pos) {
    const int high = pos < row.size() ? HexValue(row[pos]) : 0;
    const int low = pos + 1 < row.size() ? HexValue(row[pos + 1]) : 0;
    const int byte = high * 16 + low;
    // Two's complement by hand: "FB" is 251 and becomes -5, "7F" stays 127, "80" becomes -128.
    return byte >= 128 ? byte - 256 : byte;
}

}  // namespace

// " 400 " gives 360, "-7" gives 5, and "7.5", a lone "+" or an empty text gives 10.
int CaptureSeconds(std::string_view typed) {
    while (!typed.empty() && IsBlank(typed.front())) typed.remove_prefix(1);
    while (!typed.empty() && IsBlank(typed.back())) typed.remove_suffix(1);
    bool negative = false;
    if (!typed.empty() && (typed.front() == '+' || typed.front() == '-')) {
        negative = typed.front() == '-';
        typed.remove_prefix(1);
    }
    if (typed.empty()) return kCaptureDefaultSeconds;
    // Saturates far above the range: a long run of digits is still a number.
    long long value = 0;
    for (const char c : typed) {
        if (c < '0' || c > '9') return kCaptureDefaultSeconds;
        value = std::min<long long>(value * 10 + (c - '0'), 1'000'000);
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, kCaptureMinSeconds, kCaptureMaxSeconds));
}

CaptureSample DecodeCaptureRow(std::string_view row) {
    // Position 0 is skipped; a row "?05FB7F" gives 5, -5, 127.
    return {SignedByteAt(row, 1), SignedByteAt(row, 3), SignedByteAt(row, 5)};
}

std::string CaptureTemperatureText(std::string_view readingLine) {
    constexpr std::size_t kFrom = 32;
    // The length test comes first because substr throws when its start lies beyond the end.
    const std::string_view five = readingLine.size() > kFrom ? readingLine.substr(kFrom, 5) : std::string_view();
    if (!five.empty() && five.front() == '-') return std::string(five);
    // "25.3 " becomes " 25.3", while "-12.3" is kept whole, so both take five columns. A line that
    // ends before position 32 gives a single blank.
    return " " + std::string(five.substr(0, 4));
}

std::string CaptureLine(std::string_view startText, int row, const CaptureSample& sample,
                        std::string_view temperature) {
    return RenderCaptureLine(startText.substr(0, 17), static_cast<long long>(row) * 5, sample.x, sample.y, sample.z,
                             temperature);
}

void AppendCaptureLines(Recording& out, const CaptureRow20* rows, int rowCapacity, int rowsWanted,
                        std::string_view startText, std::string_view temperature,
                        const std::function<void(int)>& progress, int progressStep) {
    // rowCapacity is a count, so the highest index is one below it. With 1000 rows wanted, rows 1
    // to 999 are read; row 0 never is.
    const int last = std::min(rowsWanted, rowCapacity) - 1;
    if (last < 1 || rows == nullptr) return;
    // At least 1, since the step is a divisor below.
    const int step = std::max(progressStep, 1);
    if (temperature.size() > kMaxCaptureTemperature) {
        // Longer than a sample's line holds: the rows go in as their lines.
        for (int w = 1; w <= last; ++w) {
            out.AddRaw(CaptureLine(startText, w, DecodeCaptureRow(rows[w].View()), temperature));
            if (progress && (w % step == 0 || w == last)) progress(w);
        }
        return;
    }
    out.SetCapture({std::string(startText.substr(0, 17)), std::string(temperature)});
    // What every row shares: the start minute and the temperature.
    Sample shared;
    shared.Set(Sample::kCaptureLayout, true);
    const std::string_view head = out.Capture().head;
    // The lambda subtracts '0' without checking its characters, so the head is taken apart only
    // once its columns are known to fit. Otherwise the date fields keep Sample's defaults.
    if (out.FixedColumns(shared)) {
        const auto number = [&](std::size_t at, std::size_t count) {
            int v = 0;
            for (std::size_t i = at; i < at + count; ++i) v = v * 10 + (head[i] - '0');
            return v;
        };
        shared.year = number(0, 4);
        shared.month = static_cast<std::uint8_t>(number(5, 2));
        shared.day = static_cast<std::uint8_t>(number(8, 2));
        shared.hour = static_cast<std::uint8_t>(number(11, 2));
        shared.minute = static_cast<std::uint8_t>(number(14, 2));
    }
    ParseTemperatureText(temperature, shared);
    out.Reserve(out.Count() + static_cast<std::size_t>(last) + 1, out.SampleCount() + static_cast<std::size_t>(last));
    for (int w = 1; w <= last; ++w) {
        const CaptureSample values = DecodeCaptureRow(rows[w].View());
        const int elapsedMs = w * 5;  // rows stay far below 13 million: seconds fit 16 bits
        Sample sample = shared;
        // Seconds run on past 59 and leave the minute alone: row 12001 is 60005 ms and gets second
        // 60. Row 203 is 1015 ms: second 1, hundredths 1, last digit 5.
        sample.second = static_cast<std::uint16_t>(elapsedMs / 1000);
        sample.hundredths = static_cast<std::uint8_t>(elapsedMs % 1000 / 10);
        sample.milliDigit = static_cast<std::uint8_t>(elapsedMs % 10);
        // Nothing is lost in the casts, as the decoded values lie between -128 and 127.
        sample.x = static_cast<std::int8_t>(values.x);
        sample.y = static_cast<std::int8_t>(values.y);
        sample.z = static_cast<std::int8_t>(values.z);
        out.AddSample(sample);
        if (progress && (w % step == 0 || w == last)) progress(w);
    }
}

}  // namespace zorv
