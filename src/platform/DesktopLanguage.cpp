/*
 * Picks Japanese or English from an ordered list of UI languages, which DesktopUiLanguages reads
 * from the system, giving "C" for the C locale.
 */
#include "platform/DesktopLanguage.h"

#include <QLocale>
#include <QRegularExpression>

namespace zorv {
namespace {

bool IsCLocale(const QString& name) { return name == u"C" || name == u"POSIX" || name.startsWith(u"C."); }

}  // namespace

DesktopLanguage DesktopLanguageOf(const QStringList& uiLanguages) {
    if (uiLanguages.isEmpty()) return DesktopLanguage::Japanese;
    static const QRegularExpression separator(QStringLiteral("[-_.@]"));
    for (const QString& entry : uiLanguages) {
        // Without this test "C.UTF-8" would be cut to "c", match neither language and end as
        // English.
        if (IsCLocale(entry)) return DesktopLanguage::Japanese;
        // "ja", "ja-JP", "ja_JP.UTF-8", "en-Latn-US": the language is the first part.
        const QString language = entry.section(separator, 0, 0).toLower();
        if (language == u"ja") return DesktopLanguage::Japanese;
        // With "de", "en-GB", "ja" the result is English: "de" is passed over and "en" decides
        // before "ja" is reached.
        if (language == u"en") return DesktopLanguage::English;
    }
    return DesktopLanguage::English;
}

QStringList DesktopUiLanguages() {
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C) return {QStringLiteral("C")};
    return system.uiLanguages();
}

}  // namespace zorv
