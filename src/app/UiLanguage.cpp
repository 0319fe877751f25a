/*
 * Settles on one of two languages from the command line or the desktop's list, then loads the
 * translators for it. ChooseUiLanguage lets LanguageOption answer first and LanguageOfDesktop
 * otherwise; InstallTranslators takes the result and names the resource to load with LanguageCode.
 */
#include "app/UiLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zorv {
namespace {

// The match is exact and case-sensitive, so "JA" or "ja-JP" gives nothing.
std::optional<UiLanguage> LanguageOfCode(const QString& code) {
    if (code == u"ja") return UiLanguage::Japanese;
    if (code == u"en") return UiLanguage::English;
    return std::nullopt;
}

}  // namespace

QString LanguageCode(UiLanguage language) {
    return language == UiLanguage::Japanese ? QStringLiteral("ja") : QStringLiteral("en");
}

UiLanguage LanguageOfDesktop(const QStringList& uiLanguages) {
    return DesktopLanguageOf(uiLanguages) == DesktopLanguage::Japanese ? UiLanguage::Japanese : UiLanguage::English;
}

std::optional<UiLanguage> LanguageOption(const QStringList& arguments) {
    std::optional<UiLanguage> chosen;
    // Starts at 1 to pass over the program's name. Each later option overwrites the earlier one
    // even with nothing: "--lang ja --lang=de" ends with no choice.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == u"--lang" && i + 1 < arguments.size())
            chosen = LanguageOfCode(arguments[i + 1]);
        else if (arg.startsWith(u"--lang="))
            chosen = LanguageOfCode(arg.mid(7));
    }
    return chosen;
}

UiLanguage ChooseUiLanguage(const QStringList& arguments, const QStringList& uiLanguages) {
    if (const auto option = LanguageOption(arguments)) return *option;
    return LanguageOfDesktop(uiLanguages);
}

bool InstallTranslators(QCoreApplication& app, UiLanguage language) {
    auto install = [&app](const QString& name, const QString& directory) {
        auto* translator = new QTranslator(&app);
        // A translator that fails to load or install is deleted at once instead of staying with
        // `app` until exit.
        if (translator->load(name, directory) && QCoreApplication::installTranslator(translator)) return true;
        delete translator;
        return false;
    };
    bool complete = install(QStringLiteral("zorv_") + LanguageCode(language), QStringLiteral(":/i18n"));
    if (language == UiLanguage::Japanese) {
        // Qt's own texts: the file, print and input dialogs, the message
        // boxes' buttons (qtbase), the serial port's error texts. Qt's
        // sources are English, so English needs none.
        const QString qtDirectory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // install() stands before `&& complete` so that it still runs when an earlier translator
        // failed.
        complete = install(QStringLiteral("qtbase_ja"), qtDirectory) && complete;
        complete = install(QStringLiteral("qtserialport_ja"), qtDirectory) && complete;
    }
    return complete;
}

}  // namespace zorv
