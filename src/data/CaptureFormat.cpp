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
    return 0;
}

// Two hex digits at `pos` as a signed byte.
int SignedByteAt(std::string_view row, std::size_t pos) {
    const int high = pos < row.size() ? HexValue(row[pos]) : 0;
    const int low = pos + 1 < row.size() ? HexValue(row[pos + 1]) : 0;
    const int byte = high * 16 + low;
    return byte >= 128 ? byte - 256 : byte;
}

// `value` in decimal, at least `width` wide: with '0' as in "%.2d" (digits
// padded after the sign), with ' ' as in "%3d" (blanks before the sign).
void AppendPadded(std::string& out, long long value, int width, char pad) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value < 0 ? -value : value);
    const auto count = static_cast<int>(ec == std::errc() ? end - digits : 0);
    const int sign = value < 0 ? 1 : 0;
    if (pad == '0') {
        if (sign) out += '-';
        out.append(static_cast<std::size_t>(std::max(width - count, 0)), '0');
    } else {
        out.append(static_cast<std::size_t>(std::max(width - count - sign, 0)), ' ');
        if (sign) out += '-';
    }
    out.append(digits, static_cast<std::size_t>(count));
}

}  // namespace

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
    return {SignedByteAt(row, 1), SignedByteAt(row, 3), SignedByteAt(row, 5)};
}

std::string CaptureTemperatureText(std::string_view readingLine) {
    constexpr std::size_t kFrom = 32;
    const std::string_view five = readingLine.size() > kFrom ? readingLine.substr(kFrom, 5) : std::string_view();
    if (!five.empty() && five.front() == '-') return std::string(five);
    return " " + std::string(five.substr(0, 4));
}

std::string CaptureLine(std::string_view startText, int row, const CaptureSample& sample,
                        std::string_view temperature) {
    const std::string_view head = startText.substr(0, 17);
    const long long elapsedMs = static_cast<long long>(row) * 5;
    std::string line;
    line.reserve(head.size() + 40 + temperature.size());
    line.append(head);
    AppendPadded(line, elapsedMs / 1000, 2, '0');  // "%.2d"
    line += '.';
    AppendPadded(line, elapsedMs % 1000, 3, '0');  // "%.3d"
    for (const int value : {sample.x, sample.y, sample.z}) {
        line += ',';
        AppendPadded(line, value, 3, ' ');  // "%3d"
    }
    line += ',';
    line.append(temperature);
    return line;
}

void AppendCaptureLines(std::vector<std::string>& out, const CaptureRow20* rows, int rowCapacity, int rowsWanted,
                        std::string_view startText, std::string_view temperature,
                        const std::function<void(int)>& progress, int progressStep) {
    const int last = std::min(rowsWanted, rowCapacity) - 1;
    if (last < 1 || rows == nullptr) return;
    out.reserve(out.size() + static_cast<std::size_t>(last) + 1);
    const int step = std::max(progressStep, 1);
    for (int w = 1; w <= last; ++w) {
        const CaptureRow20& row = rows[w];
        out.push_back(CaptureLine(startText, w, DecodeCaptureRow(row.View()), temperature));
        if (progress && (w % step == 0 || w == last)) progress(w);
    }
}

}  // namespace zorv
