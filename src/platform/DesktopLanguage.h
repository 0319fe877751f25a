#pragma once
// Which of the program's two languages a desktop asks for: the first of its
// preferred UI languages that is Japanese or English decides; a desktop with
// neither gets English; the C locale (and an empty list) keeps the design's
// Japanese. The window's texts and the shock report choose alike.
#include <QStringList>

namespace zorv {

enum class DesktopLanguage { Japanese, English };

// `uiLanguages` as QLocale::uiLanguages() lists them ("ja-JP", "en-GB", "de",
// ...), or "C" for the C locale.
DesktopLanguage DesktopLanguageOf(const QStringList& uiLanguages);

// This desktop's preferred UI languages; {"C"} under the C locale.
QStringList DesktopUiLanguages();

}  // namespace zorv
