// The windows' language: --lang decides; else the first of the desktop's
// preferred UI languages that is Japanese or English; a desktop with neither
// gets English, and the C locale (no language set) the design's Japanese.
// The translations load from the program's resources and Qt's own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <optional>

#include "app/UiLanguage.h"
#include "support/ScopedLanguage.h"

namespace zorv {
namespace {

constexpr UiLanguage ja = UiLanguage::Japanese;
constexpr UiLanguage en = UiLanguage::English;

TEST(UiLanguage, TheDesktopsFirstJapaneseOrEnglishEntryDecides) {
    const struct {
        QStringList uiLanguages;
        UiLanguage expected;
    } cases[] = {
        {{"ja-JP", "ja"}, ja},
        {{"ja"}, ja},
        {{"ja_JP.UTF-8"}, ja},
        {{"en-US", "en"}, en},
        {{"en-GB"}, en},
        {{"en-Latn-US"}, en},
        {{"de-DE", "de", "ja-JP"}, ja},     // German is not translated: Japanese comes next
        {{"fr-FR", "en-US", "ja-JP"}, en},  // English before Japanese
        {{"ja-JP", "en-US"}, ja},
        {{"de-DE", "fr"}, en},  // neither: English
        {{"zh-CN"}, en},
        {{"C"}, ja},  // the C locale: the design's texts
        {{"POSIX"}, ja},
        {{"C.UTF-8"}, ja},
        {{}, ja},  // nothing set
        {{"de-DE", "C"}, ja},
        {{"jam"}, en},  // Jamaican Creole is not Japanese
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uiLanguages.join(u',').toStdString());
        EXPECT_EQ(LanguageOfDesktop(c.uiLanguages), c.expected);
    }
}

TEST(UiLanguage, TheCommandLineOverridesTheDesktop) {
    const struct {
        QStringList arguments;
        QStringList uiLanguages;
        UiLanguage expected;
    } cases[] = {
        {{"zorv_updater", "--lang", "en"}, {"ja-JP"}, en},
        {{"zorv_updater", "--lang", "ja"}, {"en-US"}, ja},
        {{"zorv_updater", "--lang=en"}, {"C"}, en},
        {{"zorv_updater", "--lang=ja"}, {"de-DE"}, ja},
        {{"zorv_updater", "--lang", "ja", "--lang", "en"}, {"ja-JP"}, en},  // the last one counts
        {{"zorv_updater", "--lang", "de"}, {"ja-JP"}, ja},                  // an unknown value: the desktop decides
        {{"zorv_updater", "--lang", "de"}, {"en-US"}, en},
        {{"zorv_updater", "--lang"}, {"en-US"}, en},  // no value
        {{"zorv_updater", "-platform", "offscreen"}, {"en-US"}, en},
        {{"zorv_updater", "en"}, {"ja-JP"}, ja},  // a bare word is no option
        {{"--lang", "en"}, {"ja-JP"}, ja},        // the program's own name is no option
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(ChooseUiLanguage(c.arguments, c.uiLanguages), c.expected);
    }
    EXPECT_EQ(LanguageOption({"zorv_updater"}), std::nullopt);
    EXPECT_EQ(LanguageOption({"zorv_updater", "--lang", "en"}), en);
}

// The C locale as the system reports it reads as Japanese.
TEST(UiLanguage, TheSystemCLocaleIsJapanese) {
    const QLocale saved = QLocale::system();
    if (saved.language() != QLocale::C) GTEST_SKIP() << "the test runs under a C locale (LANG unset)";
    EXPECT_EQ(DesktopUiLanguages(), QStringList{QStringLiteral("C")});
    EXPECT_EQ(LanguageOfDesktop(DesktopUiLanguages()), ja);
}

// Each language's translators load: the program's from its resources, and
// for Japanese Qt's own from the system, which then speak in that language.
// Without any, the source texts show.
TEST(UiLanguage, InstalledTranslatorsSpeakTheLanguage) {
    struct Case {
        std::optional<UiLanguage> language;  // none: no translator
        const char* context;
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {en, "TForm1", "グラフ", "Graph"},
        {en, "StartControl", "今すぐ開始", "Start now"},
        {en, "RunHandler", "Unknown error", "Unknown error"},
        {en, "QPlatformTheme", "Cancel", "Cancel"},
        {ja, "TForm1", "グラフ", "グラフ"},
        {ja, "StartControl", "今すぐ開始", "今すぐ開始"},
        {ja, "RunHandler", "Unknown error", "不明なエラー"},
        {ja, "QPlatformTheme", "Cancel", "キャンセル"},  // Qt's own, from qtbase_ja
        {std::nullopt, "TForm1", "グラフ", "グラフ"},
        {std::nullopt, "RunHandler", "Unknown error", "Unknown error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.context) + " " + c.source);
        std::optional<test::ScopedLanguage> language;
        if (c.language) {
            language.emplace(*c.language);
            EXPECT_TRUE(language->Loaded());
        }
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.expected));
    }
}

}  // namespace
}  // namespace zorv
