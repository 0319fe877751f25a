/*
 * Parses decimal text into 32-bit integers, the throwing form resting on the optional one, and
 * trims the ends of texts.
 */
#include "platform/Convert.h"

#include "platform/Dialogs.h"
#include "platform/PlatformError.h"

namespace zorv {

std::optional<std::int32_t> TryStrToInt(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // An empty text, blanks alone or a lone sign leave no digit to read.
    if (i == text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
        // Checked after each digit, so a long text cannot overflow the 64-bit value. 2147483648
        // still passes here because "-2147483648" is valid; without the minus, the range check
        // below rejects it.
        if (value > std::int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t StrToInt(const QString& text) {
    const auto value = TryStrToInt(text);
    if (!value) throw PlatformError(NotAnIntegerMessage(text).toStdString());
    return *value;
}

QString TrimRightBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].unicode() <= u' ') --end;
    return text.left(end);
}

}  // namespace zorv
