#pragma once
// Conversion between the program's texts (UTF-8 / QString) and the Shift-JIS
// code page 932 used on the wire and in files.
#include <QString>
#include <string>
#include <string_view>

namespace zorv {

// Bytes that are not valid CP932 decode to U+FFFD; never fails.
QString FromCp932(std::string_view bytes);
// Characters without a CP932 form are written as '?'.
std::string ToCp932(const QString& text);

}  // namespace zorv
