/*
 * Holds the interval and sampling tables and translates between labels, indices and the logger's
 * code characters by linear search. Selector lists are kept apart from the tables because their
 * order differs, so a choice is looked up by its label, not by its position. Unknown input yields
 * a fallback value rather than an error, except in SignedTwoDigitText.
 */
#include "protocol/RecordingTables.h"

#include <cstdlib>

#include "core/LoggerModel.h"
#include "platform/Convert.h"

namespace zorv {

// Runs parallel to kIntervalCodes, so both must change together: index 5 is "10min" and 'J', index
// 9 is "1sec" and 'a'. The minute intervals must stay first, as kMinuteIntervalCount relies on it.
const std::array<const char*, kIntervalCount> kIntervalLabels = {"1min",  "2min",  "3min",  "4min",  "5min",
                                                                 "10min", "15min", "20min", "30min", "1sec",
                                                                 "5sec",  "10sec", "15sec", "20sec", "30sec"};

const std::array<SamplingPeriod, 16> kSamplingPeriods = {{
    // The window shows the labels translated (context "LoggerModel").
    {'0', QT_TRANSLATE_NOOP("LoggerModel", "0.5秒"), false, false},
    {'1', QT_TRANSLATE_NOOP("LoggerModel", "0.16秒"), false, false},
    {'2', "8Hz", true, false},
    {'3', "16Hz", true, false},
    {'4', "Trace(32Hz)", true, false},
    {'5', "Real(32Hz)", true, false},
    {'6', "20msec", true, false},
    {'7', "10msec", true, false},
    {'8', "20mTRC", true, false},
    {'9', "10mTRC", true, false},
    {'A', "5msec", true, true},
    {'B', "2msec", true, true},
    {'C', "1msec", true, true},
    {'D', "5mTRC", true, true},
    {'E', "2mTRC", true, true},
    {'F', "1mTRC", true, true},
}};

QStringList IntervalSelectorItems() {
    return {"1sec", "5sec", "10sec", "15sec", "20sec", "30sec", "1min", "2min",
            "3min", "4min", "5min",  "10min", "15min", "20min", "30min"};
}

// Spelled exactly like the inList labels of kSamplingPeriods; a label changed only here would make
// SamplingCodeOf return '0'.
QStringList SamplingSelectorItems() {
    return {"1mTRC", "2mTRC",  "5mTRC",  "10mTRC",     "20mTRC",      "1msec", "2msec",
            "5msec", "10msec", "20msec", "Real(32Hz)", "Trace(32Hz)", "16Hz",  "8Hz"};
}

QStringList ThresholdSelectorItems() {
    QStringList thresholds;
    for (int i = 0; i < 99; ++i) thresholds << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return thresholds;
}

QStringList ModelSelectorItems() { return {"10", "20", "50", "00", "02"}; }

QString IntervalLabelOf(int index) {
    if (index < 0 || index >= kIntervalCount) return QStringLiteral("???");
    return QString::fromLatin1(kIntervalLabels[static_cast<std::size_t>(index)]);
}

QString IntervalText(LoggerValues& values, int index) {
    values.intervalLabel = IntervalLabelOf(index);
    return values.intervalLabel;
}

std::optional<char> IntervalCodeOf(const QString& label) {
    for (int i = 0; i < kIntervalCount; ++i)
        if (label == QLatin1String(kIntervalLabels[static_cast<std::size_t>(i)])) return kIntervalCodes[i];
    return std::nullopt;
}

int IntervalIndexOf(char code) {
    for (int i = 0; i < kIntervalCount; ++i)
        if (kIntervalCodes[i] == code) return i;
    return kIntervalCount;
}

char SamplingCodeOf(const QString& label) {
    for (const auto& p : kSamplingPeriods)
        if (p.inList && label == QString::fromUtf8(p.label)) return p.code;
    return '0';
}

// Points into the constant table, so the caller must not free it; check for null before use.
const SamplingPeriod* SamplingPeriodOf(char code) {
    for (const auto& p : kSamplingPeriods)
        if (p.code == code) return &p;
    return nullptr;
}

int CountsPerGOfModelNumber(int model) {
    switch (model) {
        case 0:
            return 1;
        case 2:
            return 50;
        case 20:
            return 5;
        case 50:
            return 2;
        default:
            // Covers model 10 and also any number not listed above.
            return 10;
    }
}

std::string SignedTwoDigitText(const QString& text) { return SignedTwoDigits(StrToInt(TrimRightBlanks(text))); }

std::string SignedTwoDigits(std::int32_t value) {
    std::int64_t n = value;  // the lowest int32 has no int32 opposite
    const bool negative = n < 0;
    if (negative) n = -n;
    // Only the last digit is split off, so larger numbers keep their full length: -123 becomes
    // "12", "123", then "-123", and -7 becomes "0", "07", then "-07".
    std::string result = std::to_string(n / 10);
    result.push_back(static_cast<char>('0' + n % 10));
    if (negative) result.insert(result.begin(), '-');
    return result;
}

}  // namespace zorv
