/*
 * Builds the argument bytes that follow a command's letters, passing free text through ToCp932.
 */
#include "protocol/Commands.h"

#include "platform/Convert.h"
#include "platform/TextCodec.h"

namespace zorv {

std::string ClockText(const QString& clockText) { return ToCp932(clockText); }

// Clamps first, so the result has exactly two characters: 7 gives "07", 150 gives "99", -3 gives
// "00".
std::string TwoDigits(int value) {
    const int v = value < 0 ? 0 : (value > 99 ? 99 : value);
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

// The comparison is case-sensitive: "on" gives "01".
std::string SwitchOf(const QString& editText) { return TrimRightBlanks(editText) == QLatin1String("ON") ? "00" : "01"; }

std::string ControlText(const QString& text) { return ToCp932(text); }

std::string ControlTextTrimmed(const QString& text) { return ToCp932(TrimRightBlanks(text)); }

}  // namespace zorv
