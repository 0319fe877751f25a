#pragma once
// The value of the device-ID and wait-option dialogs' box: an empty text is
// 0; a text that is not a whole number throws the platform's conversion
// error; a whole number outside lowest..99 gives nothing, and the dialog
// refuses it.
#include <QString>
#include <optional>

namespace zorv {

inline constexpr int kDialogValueMax = 99;

std::optional<int> DialogValue(const QString& text, int lowest);

}  // namespace zorv
