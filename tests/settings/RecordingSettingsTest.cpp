// The recording selectors as the user drives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "protocol/RecordingTables.h"
#include "support/Form1Fixture.h"
#include "ui/settings/RecordingSettings.h"

namespace zorv::test {
namespace {

class RecordingTest : public Form1Fixture {
protected:
    void Pick(QComboBox* box, const QString& text) { UserPick(box, text); }
};

TEST(Tables, IntervalLabelsAndCodes) {
    EXPECT_EQ(IntervalLabelOf(0), QStringLiteral("1min"));
    EXPECT_EQ(IntervalLabelOf(14), QStringLiteral("30sec"));
    EXPECT_EQ(IntervalLabelOf(15), QStringLiteral("???"));
    EXPECT_EQ(IntervalLabelOf(-1), QStringLiteral("???"));
    // Every index goes to its label and back to its code, so a label missing from the lookup would
    // show up here.
    for (int i = 0; i < kIntervalCount; ++i) EXPECT_EQ(IntervalCodeOf(IntervalLabelOf(i)), kIntervalCodes[i]);
    EXPECT_FALSE(IntervalCodeOf(QStringLiteral("7min")));
}

TEST_F(RecordingTest, SelectorsSendTheirCodes) {
    struct Case {
        QComboBox* Form1Ui::*box;
        const char* text;
        const char* sent;
    };
    // The first letter depends on the selector: "j" and "i" go before a code looked up from the
    // text, "d" goes before the text itself, and ComboBox5 sends its text with nothing in front.
    const Case cases[] = {
        {&Form1Ui::ComboBox2, "10min", "jJ"}, {&Form1Ui::ComboBox2, "30min", "j^"},
        {&Form1Ui::ComboBox2, "1sec", "ja"},  {&Form1Ui::ComboBox3, "Real(32Hz)", "i5"},
        {&Form1Ui::ComboBox3, "1mTRC", "iF"}, {&Form1Ui::ComboBox1, "07", "d07"},
        {&Form1Ui::ComboBox5, "02", "02"},
    };
    Connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        port.ClearWrites();
        Pick(ui().*c.box, QString::fromUtf8(c.text));
        EXPECT_EQ(port.writes, std::vector<std::string>{c.sent});
        EXPECT_EQ(requests().FollowUps()[0], "p");
        EXPECT_EQ(form->Timer1().Interval(), 0);
        port.Receive("##");  // the answer and the status reply end the exchange
        EXPECT_FALSE(port.Open());
    }
}

TEST_F(RecordingTest, UnknownIntervalSendsNothing) {
    Connect();
    // The typed text is stored even though it has no code, so the stored label can be one that was
    // never sent.
    UserType(ui().ComboBox2, QStringLiteral("7min"));
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(values().intervalLabel, QStringLiteral("7min"));
}

TEST_F(RecordingTest, TypingIsAChangeButProgramTextIsNot) {
    Connect();
    // Qt's editTextChanged signal fires for setEditText as well as for typing, so a selector that
    // relied on it would send here.
    ui().ComboBox3->setEditText(QStringLiteral("8Hz"));  // the program writes: nothing sent
    form->Status().HandleLine("@I=3");
    EXPECT_TRUE(port.writes.empty());
    ui().ComboBox3->lineEdit()->clear();
    // One keystroke is already a change: "8" sends "i0" before the rest of the text is typed.
    QTest::keyClicks(ui().ComboBox3->lineEdit(), QStringLiteral("8"));
    EXPECT_EQ(port.writes, std::vector<std::string>{"i0"});
    // While that exchange is under way, typing more sends nothing.
    QTest::keyClicks(ui().ComboBox3->lineEdit(), QStringLiteral("Hz"));
    // The open exchange silences the other selector too, not just the one that started it.
    QTest::keyClicks(ui().ComboBox2->lineEdit(), QStringLiteral("1"));
    EXPECT_EQ(port.writes, std::vector<std::string>{"i0"});
}

// Text the program writes, Enter, and the focus leaving a selector are not
// changes, even when the text then matches another item of the list; and
// what the user types is never completed from the list.
TEST_F(RecordingTest, OnlyPicksAndKeystrokesAreChanges) {
    Connect();
    form->show();
    QApplication::setActiveWindow(form.get());
    // Focus changes take effect only in an active window, and the focus steps below depend on
    // them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QComboBox* box = ui().ComboBox1;
    box->setFocus();
    // The text goes out as typed, without padding, so "5" gives "d5". Completion to "50" would
    // have sent a different threshold.
    UserType(box, QStringLiteral("5"));
    EXPECT_EQ(box->currentText(), QStringLiteral("5"));  // not "50"
    EXPECT_EQ(port.writes, std::vector<std::string>{"d5"});
    port.Receive("##");
    ASSERT_FALSE(port.Open());
    port.ClearWrites();

    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    // On Enter or loss of focus Qt can select the list item that matches the text, which looks
    // like a pick by the user. Neither may send anything here.
    box->setEditText(QStringLiteral("12"));  // matches an item other than the current one
    QTest::keyClick(box->lineEdit(), Qt::Key_Enter);
    ui().CheckBox2->setFocus();
    // Lets pending focus events run, so that a late write would be seen by the checks below.
    QApplication::processEvents();
    EXPECT_FALSE(box->hasFocus());
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(box->currentText(), QStringLiteral("12"));
}

TEST_F(RecordingTest, ThresholdAndModelWriteDuringAnExchange) {
    Connect();
    // Unlike ComboBox2 and ComboBox3, these two selectors do not wait: both write although the
    // port is open, and the second does not need the first one's answer.
    port.SetOpen(true);
    Pick(ui().ComboBox1, QStringLiteral("12"));
    Pick(ui().ComboBox5, QStringLiteral("20"));
    EXPECT_EQ(port.writes, (std::vector<std::string>{"d12", "20"}));
}

TEST_F(RecordingTest, ModelWithoutLoggerSetsCountsPerG) {
    // For the numbers other than "00" the count is 100 divided by the number, so "02" gives 50 and
    // "20" gives 5; "00" gives 1.
    const std::pair<const char*, int> cases[] = {{"02", 50}, {"00", 1}, {"20", 5}, {"50", 2}, {"10", 10}};
    for (const auto& [text, counts] : cases) {
        Pick(ui().ComboBox5, QString::fromLatin1(text));
        EXPECT_EQ(values().countsPerG, counts) << text;
    }
    UserType(ui().ComboBox5, QStringLiteral("7"));
    // An unlisted number is not divided: 7 gives 10, not 14.
    EXPECT_EQ(values().countsPerG, 10);
    EXPECT_TRUE(port.writes.empty());
    ui().ComboBox5->setEditText(QStringLiteral("ComboBox"));
    // The key is added to the text the program wrote, so the whole "ComboBox5" is converted and
    // fails. The count stays as it was.
    QTest::keyClick(ui().ComboBox5->lineEdit(), Qt::Key_5);
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("'ComboBox5' は整数ではありません")});
    EXPECT_EQ(values().countsPerG, 10);
}

TEST_F(RecordingTest, IntervalButtonStepsThroughTheMinutesWithoutGuard) {
    // The round covers the minute intervals and goes from 30min back to 1min, leaving the seconds
    // out.
    const char* expected[] = {"2min", "3min", "4min", "5min", "10min", "15min", "20min", "30min", "1min"};
    std::string codes;
    for (const char* label : expected) {
        ui().Button17->click();
        EXPECT_EQ(ui().ComboBox2->currentText(), QString::fromLatin1(label));
        // Each write is "j" and a code; substr(1) keeps the code. No answer is fed in between, so
        // each press writes during the exchange of the one before.
        codes += port.writes.back().substr(1);
    }
    EXPECT_EQ(codes, "BCDEJOT^A");
    // The button queues no status request and leaves polling running, unlike a pick from the same
    // selector.
    EXPECT_TRUE(requests().FollowUps()[0].empty());
    EXPECT_EQ(form->Timer1().Interval(), 2000);

    // After the logger reported a seconds interval, the next press returns to 1min.
    form->Status().HandleLine("@R=f");
    ui().Button17->click();
    EXPECT_EQ(port.writes.back(), "jA");
}

TEST_F(RecordingTest, ThresholdButtonWritesWithoutGuard) {
    // No link is made first, and the button still writes.
    ui().Button9->click();
    EXPECT_EQ(port.writes, std::vector<std::string>{"d10"});
}

}  // namespace
}  // namespace zorv::test
