#include "graph/GraphScale.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "graph/GraphData.h"

namespace zorv {
namespace {

// Items of the time-scale box, in its order. Edit8 gets D div 40, where D
// is the design's span; one 40-pixel division then stands for the item.
constexpr std::array<TimeScaleItem, kTimeScaleSteps> kTimeScaleItems{{
    {"0.01秒", 100 / 40, 100, 10},    {"0.1秒", 1000 / 40, 100, 10},   {"0.2秒", 2000 / 40, 100, 10},
    {"0.5秒", 5000 / 40, 100, 10},    {"秒", 10000 / 40, 100, 10},     {"10秒", 1000 / 40, 1, 10},
    {"30秒", 3000 / 40, 1, 10},       {"分", 6000 / 40, 1, 10},        {"10分", 60000 / 40, 1, 10},
    {"30分", 180000 / 40, 1, 10},     {"時間", 360000 / 40, 1, 10},    {"2時間", 720000 / 40, 1, 10},
    {"3時間", 1080000 / 40, 1, 10},   {"6時間", 2160000 / 40, 1, 10},  {"12時間", 4320000 / 40, 1, 10},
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

std::optional<std::int32_t> ZeroLevel(std::string_view edit1) {
    if (edit1 == "VOID") return std::nullopt;
    return ParseWholeInteger(edit1);
}

std::string StatValueText(std::string_view head, std::int32_t v, std::int32_t c, bool empty) {
    std::string text(head);
    if (empty) return text + " --.---g    (---)dgt";
    if (c <= 0) c = 1;
    const std::int64_t a = std::llabs(std::int64_t{v});
    const std::int64_t n = (a % c) * (1000 / c);  // below 1000
    char body[80];
    std::snprintf(body, sizeof body, "%c%2lld.%c%c%cg    (%d)dgt", v < 0 ? '-' : ' ', static_cast<long long>(a / c),
                  static_cast<char>('0' + n / 100 % 10), static_cast<char>('0' + n / 10 % 10),
                  static_cast<char>('0' + n % 10), v);
    return text + body;
}

std::string StatCountText(std::int32_t count) { return "●データ数  : " + std::to_string(count) + "個"; }

}  // namespace zorv
