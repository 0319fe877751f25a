#pragma once
// The language of the windows. The design's Japanese texts are the source
// texts; English is the translation for everyone else. The choice is made
// once at start, before any window exists:
//  - "--lang ja" or "--lang en" on the command line decides;
//  - otherwise the first of the desktop's preferred UI languages that is
//    Japanese or English decides; a desktop with neither gets English;
//  - no language set (the C or POSIX locale) gives the design's Japanese.
// What the logger is sent, the files written and the window titles that
// carry the product's name are the same in either language.
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/DesktopLanguage.h"

class QCoreApplication;

namespace zorv {

enum class UiLanguage { Japanese, English };

// The language for a desktop whose preferred UI languages are `uiLanguages`
// (as QLocale::uiLanguages() lists them, "ja-JP", "en-GB", "de", ...). An
// empty list, "C" or "POSIX" before any Japanese or English entry is the C
// locale.
UiLanguage LanguageOfDesktop(const QStringList& uiLanguages);

// What the command line asks for: "--lang ja" or "--lang=en"; the last one
// given counts. Nothing when the option is absent or its value is neither
// (the desktop decides).
std::optional<UiLanguage> LanguageOption(const QStringList& arguments);

// The option, or else the desktop's choice.
UiLanguage ChooseUiLanguage(const QStringList& arguments, const QStringList& uiLanguages);

// Installs the program's translation and, for Japanese, Qt's own (its
// dialogs and buttons) on the application. The translators belong to `app`.
// Returns false when one that should be there could not be loaded; the
// program then shows the source texts where it lacks a translation.
bool InstallTranslators(QCoreApplication& app, UiLanguage language);

// The short name used on the command line and in resource names: "ja", "en".
QString LanguageCode(UiLanguage language);

}  // namespace zorv
