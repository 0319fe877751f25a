#pragma once
// The code tables of the recording settings, shared by the selectors that
// send them and the status display that shows what the logger reports.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zorv {

struct LoggerValues;

// Recording interval: kIntervalCodes[i] is sent after "j" for the label i,
// and the "@R" status line reports it.
inline constexpr char kIntervalCodes[] = "ABCDEJOT^abcdef";
inline constexpr int kIntervalCount = 15;
inline constexpr int kMinuteIntervalCount = 9;  // indices 0..8 are the minute intervals
extern const std::array<const char*, kIntervalCount> kIntervalLabels;

// The label of an interval index, "???" outside 0..14.
QString IntervalLabelOf(int index);
// Keeps the label of `index` as the interval's label and returns it.
QString IntervalText(LoggerValues& values, int index);
// The code letter of an interval label ("10min" -> 'J'), none when no label matches.
std::optional<char> IntervalCodeOf(const QString& label);
// The index of an interval code letter; 15 when it is none.
int IntervalIndexOf(char code);

// Sampling period: code characters after "i" and in the "@I" status line.
struct SamplingPeriod {
    char code;
    const char* label;
    bool inList;  // offered for the user to pick
    bool fast;    // a millisecond mode: records use the fast layout
};
extern const std::array<SamplingPeriod, 16> kSamplingPeriods;
inline constexpr const char* kUnknownSamplingLabel = "Real(16Hz)";
// The code of a sampling label; '0' when the text matches no listed label.
char SamplingCodeOf(const QString& label);
// The table row of a reported code, nothing for an unknown code.
const SamplingPeriod* SamplingPeriodOf(char code);

// The recording selectors' lists, in the order the window offers them: the
// intervals ("1sec" .. "30sec", then "1min" .. "30min"), the sampling
// periods a user can pick ("1mTRC" .. "8Hz"), the thresholds ("00" .. "98")
// and the models.
QStringList IntervalSelectorItems();
QStringList SamplingSelectorItems();
QStringList ThresholdSelectorItems();
QStringList ModelSelectorItems();

// The model number decides the counts per 1 G.
int CountsPerGOfModelNumber(int model);

// "-" for a negative number, then |n| / 10 and |n| % 10: 0 -> "00", -7 -> "-07",
// 100 -> "100". Trailing blanks are removed first; throws PlatformError with
// the standard message when the text is not a whole number.
std::string SignedTwoDigitText(const QString& text);
std::string SignedTwoDigits(std::int32_t value);  // the same, of a number

}  // namespace zorv
