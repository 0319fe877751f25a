#pragma once
// The code tables of the recording settings, shared by the selectors that
// send them and the status display that shows what the logger reports.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <string>

namespace zorv {

struct SharedState;

// Recording interval: kIntervalCodes[i] is sent after "j" for the label i,
// and the "@R" status line reports it.
inline constexpr char kIntervalCodes[] = "ABCDEJOT^abcdef";
inline constexpr int kIntervalCount = 15;
inline constexpr int kMinuteIntervalCount = 9;  // indices 0..8 are the minute intervals
extern const std::array<const char*, kIntervalCount> kIntervalLabels;

// The label of an interval index, "???" outside 0..14.
QString IntervalLabelOf(int index);
// Sets IntervalLabel to the label of `index` and returns it.
QString IntervalText(SharedState& state, int index);
// The code letter of an interval label ("10min" -> 'J'), none when no label matches.
std::optional<char> IntervalCodeOf(const QString& label);
// The index of an interval code letter; 15 when it is none.
int IntervalIndexOf(char code);

// Sampling period: code characters after "i" and in the "@I" status line.
struct SamplingPeriod {
    char code;
    const char* label;
    bool inList;  // offered by ComboBox3
    bool fast;    // a millisecond mode: records use the fast layout
};
extern const std::array<SamplingPeriod, 16> kSamplingPeriods;
inline constexpr const char* kUnknownSamplingLabel = "Real(16Hz)";
// The code of a ComboBox3 text; '0' when the text matches no listed label.
char SamplingCodeOf(const QString& label);
// The table row of a reported code, nothing for an unknown code.
const SamplingPeriod* SamplingPeriodOf(char code);

// The recording selectors' lists, in the order the window offers them: the
// intervals (ComboBox2: "1sec" .. "30sec", then "1min" .. "30min"), the
// sampling periods a user can pick (ComboBox3: "1mTRC" .. "8Hz"), the
// thresholds (ComboBox1: "00" .. "98") and the models (ComboBox5).
QStringList IntervalSelectorItems();
QStringList SamplingSelectorItems();
QStringList ThresholdSelectorItems();
QStringList ModelSelectorItems();

// Model: the ComboBox5 text decides the counts per 1 G.
int CountsPerGOfModelNumber(int model);

// "-" for a negative number, then |n| / 10 and |n| % 10: 0 -> "00", -7 -> "-07",
// 100 -> "100". Trailing blanks are removed first; throws PlatformError with
// the standard message when the text is not a whole number.
std::string SignedTwoDigitText(const QString& text);

}  // namespace zorv
