#include "settings/DialogValue.h"

#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/PlatformError.h"

namespace zorv {
namespace {

// Optional leading blanks, an optional sign and at least one digit, however many.
bool IsWholeNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return false;
    return true;
}

}  // namespace

std::optional<int> DialogValue(const QString& text, int lowest) {
    const auto value = text.isEmpty() ? std::optional<std::int32_t>(0) : TryStrToInt(text);
    if (!value) {
        if (IsWholeNumber(text)) return std::nullopt;  // beyond 32 bits: out of range like any number above 99
        throw PlatformError(NotAnIntegerMessage(text).toStdString());
    }
    if (*value < lowest || *value > kDialogValueMax) return std::nullopt;
    return *value;
}

}  // namespace zorv
