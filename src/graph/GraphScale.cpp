#include "graph/GraphScale.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "graph/GraphData.h"

namespace zorv {
namespace {

// Items of the time-scale box, in its order. The scale value is D div 40, where D
// is the design's span; one 40-pixel division then stands for the item.
constexpr std::array<TimeScaleItem, kTimeScaleSteps> kTimeScaleItems{{
    {"0.01秒", 100 / 40, 100, 10},
    {"0.1秒", 1000 / 40, 100, 10},
    {"0.2秒", 2000 / 40, 100, 10},
    {"0.5秒", 5000 / 40, 100, 10},
    {"秒", 10000 / 40, 100, 10},
    {"10秒", 1000 / 40, 1, 10},
    {"30秒", 3000 / 40, 1, 10},
    {"分", 6000 / 40, 1, 10},
    {"10分", 60000 / 40, 1, 10},
    {"30分", 180000 / 40, 1, 10},
    {"時間", 360000 / 40, 1, 10},
    {"2時間", 720000 / 40, 1, 10},
    {"3時間", 1080000 / 40, 1, 10},
    {"6時間", 2160000 / 40, 1, 10},
    {"12時間", 4320000 / 40, 1, 10},
    {"日", 8640000 / 40, 1, 10},
}};

}  // namespace

std::optional<TimeScaleItem> FindTimeScaleItem(std::string_view text) {
    for (const auto& item : kTimeScaleItems)
        if (item.text == text) return item;
    return std::nullopt;
}

std::optional<TimeScaleItem> TimeScaleItemAt(int index) {
    if (index < 0 || index >= int(kTimeScaleItems.size())) return std::nullopt;
    return kTimeScaleItems[std::size_t(index)];
}

std::int64_t TimeOffsetPixels(std::int64_t dt, const TimeScale& s) {
    // The settings keep the divisors positive; a zero would only come from a
    // fault elsewhere, and then nothing moves rather than the program dying.
    if (s.TimeScaleDenominator == 0 || s.MsPerPixel == 0) return 0;
    return ((dt * s.TimeScaleNumerator) / s.TimeScaleDenominator) / s.MsPerPixel;
}

std::int64_t DivisionMs(const TimeScale& s) {
    if (s.TimeScaleNumerator <= 0) return 0;
    return std::int64_t{kGridDivision} * s.MsPerPixel * s.TimeScaleDenominator / s.TimeScaleNumerator;
}

std::string AccelerationLabel(std::int32_t v, std::int32_t c) {
    if (c <= 0) c = 1;
    char text[40];
    if (c <= 10) {
        std::snprintf(text, sizeof text, "%dG", v / c);
        return text;
    }
    const std::int64_t a = std::llabs(std::int64_t{v});
    // The first two digits of the thousandths: 10 counts at 50 per G read "20".
    const std::string frac = std::to_string((a % c) * (1000 / c)).substr(0, 2);
    std::snprintf(text, sizeof text, "%s%lld.%sG", v < 0 ? "-" : "", static_cast<long long>(a / c), frac.c_str());
    return text;
}

std::optional<std::int32_t> ZeroLevel(std::string_view text) {
    if (text == "VOID") return std::nullopt;
    return ParseWholeInteger(text);
}

namespace {

// "%c%2d.%3sg    (%d)dgt" after the head: sign, whole g, three decimals of g
// (0..999) and the counts.
std::string GText(std::string_view head, bool negative, std::int64_t whole, std::int64_t decimals,
                  std::int32_t counts) {
    char body[80];
    std::snprintf(body, sizeof body, "%c%2lld.%c%c%cg    (%d)dgt", negative ? '-' : ' ', static_cast<long long>(whole),
                  static_cast<char>('0' + decimals / 100 % 10), static_cast<char>('0' + decimals / 10 % 10),
                  static_cast<char>('0' + decimals % 10), counts);
    return std::string(head) + body;
}

constexpr std::string_view kNoValue = " --.---g    (---)dgt";

}  // namespace

std::string StatValueText(std::string_view head, std::int32_t v, std::int32_t c, bool empty) {
    if (empty) return std::string(head) + std::string(kNoValue);
    if (c <= 0) c = 1;
    const std::int64_t a = std::llabs(std::int64_t{v});
    return GText(head, v < 0, a / c, (a % c) * (1000 / c), v);  // (a % c) * (1000 / c) is below 1000
}

std::string StatMeanText(std::string_view head, const Statistics& s, std::int32_t c) {
    if (s.empty || s.meanCount <= 0) return std::string(head) + std::string(kNoValue);
    if (c <= 0) c = 1;
    // Thousandths of a g, rounded half away from zero: |sum| stays below
    // 2^31 times the samples, so the products stay far inside 64 bits.
    const std::int64_t divisor = s.meanCount * c;
    const std::int64_t milli = (std::llabs(s.meanSum) * 2000 + divisor) / (2 * divisor);
    return GText(head, s.meanSum < 0 && milli > 0, milli / 1000, milli % 1000, s.StatAverage);
}

std::string StatCountText(std::int32_t count) { return "●データ数  : " + std::to_string(count) + "個"; }

}  // namespace zorv
