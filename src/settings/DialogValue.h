#pragma once
// The value of the device-ID and wait-option dialogs' box: an empty text is
// 0; a whole number outside 0..99 is 0; a text that is not a whole number
// throws the platform's conversion error.
#include <QString>

namespace zorv {

int DialogValue(const QString& text);

}  // namespace zorv
