// One scripted session against the virtual logger, once with the Japanese
// windows and once with the English ones: the logger receives the same
// bytes. The user picks the selectors' items where the list shows them, so
// the picks are the same whatever the items read.
#include <gtest/gtest.h>

#include <QComboBox>

#include "integration/LoggerFixture.h"
#include "protocol/RecordingTables.h"
#include "support/ScopedLanguage.h"
#include "ui/settings/TForm3.h"
#include "ui/settings/TForm5.h"
#include "ui/settings/TForm6.h"

namespace zorv::test {
namespace {

class LanguageSession : public LoggerFixture {
public:
    void TestBody() override {}

    // The session; what the logger received, with the PC's clock and the
    // reservation (which differ from run to run) replaced by marks.
    std::string Run() {
        SetUp();
        if (::testing::Test::HasFatalFailure()) return {};
        TForm3 form3;
        TForm5 form5;
        TForm6 form6;
        form->AttachDialogs(form3, form5, form6);
        EXPECT_TRUE(ConnectedAndIdle());
        EXPECT_TRUE(logger.WaitForTranscript("mmpp"));
        shownItems = {ui().ComboBox4->itemText(0), ui().ComboBox4->itemText(1), ui().ComboBox4->itemText(2)};

        PickItem(ui().ComboBox3, SamplingSelectorItems().indexOf(QStringLiteral("8Hz")));
        PickItem(ui().ComboBox2, IntervalSelectorItems().indexOf(QStringLiteral("10sec")));
        PickItem(ui().ComboBox4, 1);  // sleep
        shownRunState = ui().ComboBox4->currentText();
        PickItem(ui().ComboBox4, 0);  // start now
        ui().Button19->click();       // gravity, turned over from what the logger reports
        Settle();
        emit ui().Label19->doubleClicked();  // the buzzer
        Settle();
        ui().CheckBox2->click();  // threshold detection
        Settle();
        PickItem(ui().ComboBox4, 2);  // scheduled start: the dialog, then its OK
        EXPECT_TRUE(form5.isVisible());
        reservation = ui().Label25->text().toStdString();
        form5.ui.Button1->click();
        Settle();

        std::string wire = logger.Transcript();
        for (const std::string& mark : clocks) Replace(wire, mark, "<clock>");
        Replace(wire, reservation, "<reservation>");
        TearDown();
        return wire;
    }

    QStringList shownItems;
    QString shownRunState;

private:
    void PickItem(QComboBox* box, int index) {
        ASSERT_GE(index, 0);
        box->setCurrentIndex(index);
        emit box->activated(index);
        Settle();
    }
    // The exchange ends; the PC's clock of any command that sent it is noted.
    void Settle() {
        clocks.push_back(form->Session().Clock().text.toStdString());
        EXPECT_TRUE(ConnectedAndIdle());
    }
    static void Replace(std::string& text, const std::string& what, const std::string& by) {
        if (what.empty()) return;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
            text.replace(at, what.size(), by);
    }

    std::vector<std::string> clocks;
    std::string reservation;
};

TEST(LanguageIntegration, TheLoggerReceivesTheSameBytesInEitherLanguage) {
    std::string japanese, english;
    QStringList japaneseItems, englishItems;
    {
        ScopedLanguage language(UiLanguage::Japanese);
        ASSERT_TRUE(language.Loaded());
        LanguageSession session;
        japanese = session.Run();
        japaneseItems = session.shownItems;
        EXPECT_EQ(session.shownRunState, QStringLiteral("Sleep"));
    }
    {
        ScopedLanguage language(UiLanguage::English);
        ASSERT_TRUE(language.Loaded());
        LanguageSession session;
        english = session.Run();
        englishItems = session.shownItems;
    }
    // The windows spoke each language...
    EXPECT_EQ(japaneseItems, (QStringList{"今すぐ開始", "Sleep", "予約開始"}));
    EXPECT_EQ(englishItems, (QStringList{"Start now", "Sleep", "Sched."}));
    // ...and the logger heard the same session.
    EXPECT_EQ(japanese, english);
    for (const char* step : {"mmpp", "i2p", "fp", "s<clock>t", "k1", "l<reservation>ft"})
        EXPECT_NE(english.find(step), std::string::npos) << step << " in " << english;
}

}  // namespace
}  // namespace zorv::test
