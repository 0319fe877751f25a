#include "data/CaptureFormat.h"

#include <algorithm>
#include <cstdio>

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
    // Fixed parts: 3 fields of at most 11 characters, the time and commas.
    char middle[96];
    const int n = std::snprintf(middle, sizeof middle, "%.2lld.%.3lld,%3d,%3d,%3d,", elapsedMs / 1000, elapsedMs % 1000,
                                sample.x, sample.y, sample.z);
    std::string line;
    line.reserve(head.size() + static_cast<std::size_t>(std::max(n, 0)) + temperature.size());
    line.append(head);
    line.append(middle, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof middle) - 1)));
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
