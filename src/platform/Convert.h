#pragma once
// The platform's text-to-integer conversion: optional leading blanks, an
// optional sign and decimal digits, nothing after them, within 32 bits.
// Anything else throws PlatformError("'<text>' は整数ではありません").
#include <QString>
#include <cstdint>
#include <optional>

namespace zorv {

std::optional<std::int32_t> TryStrToInt(const QString& text);
std::int32_t StrToInt(const QString& text);

// The text without the blanks and control characters at its end.
QString TrimRightBlanks(const QString& text);

}  // namespace zorv
