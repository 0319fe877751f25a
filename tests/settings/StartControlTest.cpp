// Start control and the scheduled-start dialog as the user drives them.
#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include "settings/ReservationRules.h"
#include "settings/SettingsFixture.h"

namespace zorv::test {
namespace {

// Processes events until `done` holds or `ms` pass.
bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
    QDeadlineTimer deadline(ms);
    // The condition is tested before the deadline, so one that already holds returns true without
    // waiting.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        // qWait keeps the event loop running, which a plain sleep would not. The timers whose
        // effect is awaited could not fire otherwise.
        QTest::qWait(10);
    }
    return true;
}

using Strings = std::vector<std::string>;

// Typing as an input method does it: one key event per character with its text.
void TypeText(QWidget* widget, const QString& text) {
    // A line edit inserts the event's text, so the key code may stay unknown. That lets characters
    // without a Latin key, such as those of "開始", be typed.
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Gives the tests the scheduled-start dialog's four fields as one group, in the order month, day,
// hour, minute.
class StartTest : public SettingsFixture {
protected:
    Ui::TForm5& dlg() { return form5->ui; }
    QStringList Fields() {
        return {dlg().ComboBox1->currentText(), dlg().ComboBox2->currentText(), dlg().ComboBox3->currentText(),
                dlg().ComboBox4->currentText()};
    }
    // Sets the fields from code, not by keys, so values the key filter would change or refuse,
    // such as an empty or overlong field, can be put in place.
    void SetFields(const char* month, const char* day, const char* hour, const char* minute) {
        dlg().ComboBox1->setEditText(QString::fromLatin1(month));
        dlg().ComboBox2->setEditText(QString::fromLatin1(day));
        dlg().ComboBox3->setEditText(QString::fromLatin1(hour));
        dlg().ComboBox4->setEditText(QString::fromLatin1(minute));
    }
};

// A pick sends its first command at once, and each '#' from the logger releases the next one. The
// '#' after the last command closes the port and brings polling back.
TEST_F(StartTest, SelectorItemsSendTheirCommands) {
    struct Case {
        const char* pick;
        Strings wire;  // the command, then each follow-up after one '#'
    };
    const Case cases[] = {
        {"今すぐ開始", {Clock(), "t"}},
        {"Sleep", {"f", "p"}},
    };
    Connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick);
        port.ClearWrites();
        PickItem(ui().ComboBox4, QString::fromUtf8(c.pick));
        // Interval 0 keeps the polling timer quiet during the exchange. It returns to 1000 below
        // once the chain has ended.
        EXPECT_EQ(form->Timer1().Interval(), 0);
        // Two commands need two answers: for "Sleep" the first '#' sends "p" and the second ends
        // the exchange.
        Answers(2);
        EXPECT_EQ(port.writes, c.wire);
        EXPECT_FALSE(port.Open());
        EXPECT_EQ(form->Timer1().Interval(), 1000);
    }
    // "開始" is what the status display writes; typed, it starts the logger.
    port.ClearWrites();
    ui().ComboBox4->lineEdit()->clear();
    TypeText(ui().ComboBox4->lineEdit(), QStringLiteral("開始"));
    EXPECT_EQ(port.writes, Strings{"o"});
    // The follow-up waits in the first slot because no '#' has arrived yet.
    EXPECT_EQ(requests().FollowUps()[0], "p");
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Separates a choice by the user from every other way the box's text or focus can change. Only the
// former may reach the logger.
TEST_F(StartTest, OnlyTheUsersChoiceIsAChange) {
    Connect();
    // The status display writes "Sleep" / "開始": nothing is sent.
    form->Status().HandleLine("@s=RUN 0");
    EXPECT_EQ(ui().ComboBox4->currentText(), QStringLiteral("Sleep"));
    form->Status().HandleLine("@s=RUN 1");
    EXPECT_EQ(ui().ComboBox4->currentText(), QStringLiteral("開始"));
    EXPECT_TRUE(port.writes.empty());
    // Typing sends only once the text is a recognised one, and no inline
    // completion turns "S" into "Sleep".
    ui().ComboBox4->lineEdit()->clear();
    // Four letters are still no recognised text. The fifth completes "Sleep" and sends "f" without
    // Enter.
    QTest::keyClicks(ui().ComboBox4->lineEdit(), QStringLiteral("Slee"));
    EXPECT_EQ(ui().ComboBox4->currentText(), QStringLiteral("Slee"));
    EXPECT_TRUE(port.writes.empty());
    QTest::keyClick(ui().ComboBox4->lineEdit(), Qt::Key_P);
    EXPECT_EQ(port.writes, Strings{"f"});
    // Leaving the box or pressing Enter is no new choice.
    port.Receive("##");
    // The two answers above ended "f" and its follow-up. With an exchange still open the silence
    // below would prove nothing, since choices are ignored then anyway.
    port.ClearWrites();
    form->show();
    // Focus moves only in an active window, so without this the hasFocus check below could fail
    // for reasons outside the code under test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ui().ComboBox4->setFocus();
    EXPECT_EQ(port.writes, Strings{}) << "focus in";
    QTest::keyClick(ui().ComboBox4->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(port.writes, Strings{}) << "return";
    // Return went to the inner line edit and Enter goes to the box itself, so both receivers of
    // the key are covered.
    QTest::keyClick(ui().ComboBox4, Qt::Key_Enter);
    EXPECT_EQ(port.writes, Strings{}) << "enter";
    ui().ComboBox3->setFocus();
    // Lets events caused by the focus change run before the writes are checked.
    QTest::qWait(20);
    EXPECT_TRUE(ui().ComboBox3->hasFocus());
    EXPECT_EQ(port.writes, Strings{});
    // A text that names nothing sends nothing, and leaves no command queued.
    ui().ComboBox4->lineEdit()->clear();
    QTest::keyClicks(ui().ComboBox4->lineEdit(), QStringLiteral("xyz"));
    EXPECT_TRUE(port.writes.empty());
    // A follow-up left here would go out at the '#' of some later, unrelated exchange.
    EXPECT_TRUE(requests().FollowUps()[0].empty());
}

// Two separate conditions block a start: no connection yet, and a port that is already open. In
// both, the pick is dropped, not kept for later.
TEST_F(StartTest, NothingWhileNotReadyOrDuringAnExchange) {
    for (const char* item : {"今すぐ開始", "Sleep", "予約開始"}) PickItem(ui().ComboBox4, QString::fromUtf8(item));
    ui().Button2->click();
    EXPECT_TRUE(port.writes.empty());
    // A scheduled start that was accepted would have moved the state to 2, as the dialog tests
    // show.
    EXPECT_EQ(values().reservationState, 0);
    EXPECT_FALSE(form5->isVisible());

    Connect();
    port.SetOpen(true);  // an exchange is under way
    for (const char* item : {"今すぐ開始", "Sleep", "予約開始"}) PickItem(ui().ComboBox4, QString::fromUtf8(item));
    ui().Button2->click();
    EXPECT_TRUE(port.writes.empty());
    EXPECT_FALSE(form5->isVisible());
}

// Button2 starts the same chain as the selector's "今すぐ開始": the clock first, then "t".
TEST_F(StartTest, ButtonsAndLabels) {
    Connect();
    ui().Button2->click();
    EXPECT_EQ(port.writes, Strings{Clock()});
    EXPECT_EQ(requests().FollowUps()[0], "t");
    EXPECT_EQ(form->Timer1().Interval(), 0);
    // The first '#' sends "t" and the second ends the exchange, so the next step begins with
    // nothing queued.
    port.Receive("##");

    // "ON" and "StandBy" need only the link, and leave polling alone.
    port.ClearWrites();
    // The port is held open on purpose: these two buttons send even then, where the selector would
    // stay silent.
    port.SetOpen(true);
    ui().Button7->click();
    ui().Button14->click();
    EXPECT_EQ(port.writes, (Strings{"o", "f"}));
    // The selector queues "p" after these same bytes; the buttons queue nothing.
    EXPECT_TRUE(requests().FollowUps()[0].empty());
    EXPECT_EQ(form->Timer1().Interval(), 1000);

    // "予約日時" discards what waits in the input before asking the time.
    port.Feed("stale");
    port.ClearWrites();
    emit ui().Label26->doubleClicked();
    EXPECT_EQ(port.writes, Strings{"t"});
    EXPECT_EQ(port.Waiting(), 0u);

    port.ClearWrites();
    emit ui().Label22->doubleClicked();
    EXPECT_TRUE(port.writes.empty());

    emit ui().Label30->clicked();
    EXPECT_TRUE(form6->isVisible());
}

// Follows reservationState through a first reservation: 2 while the dialog waits for its OK, 1
// once it is confirmed. The clock goes out first, then the reservation after "l", then "f" and
// "t".
TEST_F(StartTest, FirstScheduledStartOpensTheDialogThenSendsFourCommands) {
    Connect();
    EXPECT_EQ(ui().Label25->text(), QStringLiteral("12/13 23:07"));
    PickItem(ui().ComboBox4, QStringLiteral("予約開始"));
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(values().reservationState, 2);
    ASSERT_TRUE(form5->isVisible());
    EXPECT_EQ(Fields(), (QStringList{"12", "13", "23", "07"}));
    // 12 * 1000000 + 13 * 10000 + 23 * 100 + 7, the value a later choice is compared with.
    EXPECT_EQ(form->Reservation().ShownReservationStamp(), 12132307);

    dlg().Button1->click();  // unchanged values: no message
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(form5->isVisible());
    EXPECT_EQ(values().reservationState, 1);
    EXPECT_EQ(port.writes, Strings{Clock()});
    EXPECT_EQ(form->Timer1().Interval(), 0);
    // The first three answers release the three follow-ups, and the fourth closes the port.
    Answers(4);
    EXPECT_EQ(port.writes, (Strings{Clock(), "l12/13 23:07", "f", "t"}));
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(form->Timer1().Interval(), 1000);

    // Confirmed once, the next choice sends at once without the dialog.
    port.ClearWrites();
    PickItem(ui().ComboBox4, QStringLiteral("予約開始"));
    EXPECT_FALSE(form5->isVisible());
    Answers(4);
    EXPECT_EQ(port.writes, (Strings{Clock(), "l12/13 23:07", "f", "t"}));
}

// Opened from the label, the same dialog stores the reservation and sets the state to 1 but sends
// nothing. The later choice then finds it confirmed and sends it without asking again.
TEST_F(StartTest, DialogFromTheDisplayOnlyRecords) {
    Connect();
    emit ui().Label25->doubleClicked();
    ASSERT_TRUE(form5->isVisible());
    SetFields("12", "24", "08", "30");
    dlg().Button1->click();
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(values().reservationState, 1);
    EXPECT_EQ(ui().Label25->text(), QStringLiteral("12/24 08:30"));
    EXPECT_EQ(values().reservationText, QStringLiteral("12/24 08:30"));

    ui().ComboBox4->lineEdit()->setText(QStringLiteral("予約開始*"));  // the starred text, pasted
    // setText does not emit textEdited, so the signal is raised by hand to make the paste count as
    // the user's edit.
    emit ui().ComboBox4->lineEdit()->textEdited(QStringLiteral("予約開始*"));
    Answers(4);
    EXPECT_EQ(port.writes, (Strings{Clock(), "l12/24 08:30", "f", "t"}));
}

// State 2 is enough to skip the dialog next time. Closing it without OK therefore leaves the old
// reservation in force, and the second choice sends it.
TEST_F(StartTest, ClosingWithoutOkSendsTheUnchangedReservationNextTime) {
    Connect();
    PickItem(ui().ComboBox4, QStringLiteral("予約開始"));
    form5->hide();
    EXPECT_EQ(values().reservationState, 2);
    PickItem(ui().ComboBox4, QStringLiteral("予約開始"));
    EXPECT_FALSE(form5->isVisible());
    Answers(4);
    EXPECT_EQ(port.writes, (Strings{Clock(), "l12/13 23:07", "f", "t"}));
}

TEST_F(StartTest, OkDuringAnExchangeUpdatesTheDisplayButSendsNothing) {
    Connect();
    PickItem(ui().ComboBox4, QStringLiteral("予約開始"));
    // The port opens only after the dialog is up. Opened earlier, the choice itself would be
    // ignored and no dialog would appear.
    port.SetOpen(true);
    SetFields("12", "14", "06", "00");
    dlg().Button1->click();
    EXPECT_TRUE(port.writes.empty());
    // The chain must not stay queued either, or the running exchange's next '#' would start
    // sending it.
    EXPECT_TRUE(requests().FollowUps()[0].empty());
    EXPECT_EQ(ui().Label25->text(), QStringLiteral("12/14 06:00"));
    EXPECT_EQ(values().reservationState, 1);
}

// The notice is only information: whatever it says, OK goes on to send all four commands. The last
// case stays quiet because 12270915 - 12201000 = 69915, well under 150000.
TEST_F(StartTest, DateMessagesNeverBlockTheReservation) {
    struct Case {
        const char* shown;
        const char* chosen[4];
        const char* message;  // nullptr: none
    };
    const Case cases[] = {
        {"01/31 12:00", {"02", "01", "12", "00"}, kFarAheadNotice},
        {"12/20 10:00", {"01", "05", "10", "00"}, kNextYearNotice},
        {"12/20 10:00", {"12", "27", "09", "15"}, nullptr},
    };
    Connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        dialogs.messages.clear();
        port.ClearWrites();
        // The previous round's OK left state 1, which would skip the dialog this round needs.
        values().reservationState = 0;
        // The stored text, not the label, supplies the date the choice is compared with.
        values().reservationText = QString::fromLatin1(c.shown);
        PickItem(ui().ComboBox4, QStringLiteral("予約開始"));
        ASSERT_TRUE(form5->isVisible());
        SetFields(c.chosen[0], c.chosen[1], c.chosen[2], c.chosen[3]);
        dlg().Button1->click();
        EXPECT_EQ(dialogs.messages, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        Answers(4);
        const std::string reservation =
            std::string("l") + c.chosen[0] + "/" + c.chosen[1] + " " + c.chosen[2] + ":" + c.chosen[3];
        EXPECT_EQ(port.writes, (Strings{Clock(), reservation, "f", "t"}));
    }
}

// Covers what keys may do to a field, and that a one-digit month travels unpadded from the field
// through the stored text to the wire and back.
TEST_F(StartTest, KeyFilterAndUnpaddedFields) {
    Connect();
    PickItem(ui().ComboBox4, QStringLiteral("予約開始"));
    QComboBox* month = dlg().ComboBox1;
    // Backspace, letters and other control characters are discarded.
    month->lineEdit()->setCursorPosition(2);
    QTest::keyClick(month->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(month->lineEdit(), QStringLiteral("a-/ "));
    // The same key sent to the box itself, not its line edit, must be stopped too.
    QTest::keyClick(month, Qt::Key_Backspace);
    // The cursor stood after the 2, so a Backspace that got through would have left "1".
    EXPECT_EQ(month->currentText(), QStringLiteral("12"));
    // The user selects the month and types 1: no leading zero is added.
    TypeOver(month, QStringLiteral("1"));
    EXPECT_EQ(month->currentText(), QStringLiteral("1"));
    dlg().Button1->click();
    EXPECT_EQ(values().reservationText, QStringLiteral("1/13 23:07"));
    // Ends the exchange, so that the dialog opens again from an idle state.
    Answers(4);
    EXPECT_EQ(port.writes[1], "l1/13 23:07");

    // The dialog reads its own unpadded text back when it opens again.
    emit ui().Label25->doubleClicked();
    EXPECT_EQ(Fields(), (QStringList{"1", "13", "23", "07"}));
    EXPECT_TRUE(dialogs.errors.isEmpty());

    // A digit typed into a field that holds more than two characters, or none,
    // goes after the first two.
    QComboBox* hour = dlg().ComboBox3;
    hour->setEditText(QStringLiteral("2345"));
    QTest::keyClick(hour->lineEdit(), Qt::Key_1);
    // "2345" is cut to "23" before the 1 is added. The empty field below counts as "00" first, the
    // same results NormaliseField gives.
    EXPECT_EQ(hour->currentText(), QStringLiteral("231"));
    hour->setEditText(QString());
    QTest::keyClick(hour->lineEdit(), Qt::Key_5);
    EXPECT_EQ(hour->currentText(), QStringLiteral("005"));
}

// The message comes with the edit, but the corrected day is written later by a timer. Hence the
// messages are checked at once and the field through WaitFor.
TEST_F(StartTest, ImpossibleDaysAreCorrectedWithinASecond) {
    Connect();
    emit ui().Label25->doubleClicked();
    struct Case {
        const char* month;
        const char* typed;
        const char* message;
        const char* shown;  // the day field a second later
    };
    const Case cases[] = {
        {"02", "30", kDayNotAllowed, "28"},
        {"02", "29", kLeapYearQuestion, "29"},
        {"04", "31", kDayNotAllowed, "30"},
        {"03", "31", nullptr, "31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.month) + "/" + c.typed);
        dialogs.messages.clear();
        dlg().ComboBox1->setEditText(QString::fromLatin1(c.month));
        // The month is set first because the day is judged against the month shown while it is
        // typed. Typing "30" gives one message, not two: after the first key the day is 3, which
        // February has.
        TypeOver(dlg().ComboBox2, QString::fromLatin1(c.typed));
        EXPECT_EQ(dialogs.messages, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        // Where nothing is corrected, the typed day is already the expected one and this returns
        // at once.
        EXPECT_TRUE(WaitFor([&] { return dlg().ComboBox2->currentText() == QString::fromLatin1(c.shown); }));
    }
    // Changing the month after the day is not examined.
    dialogs.messages.clear();
    // The last case left month 03, where 31 is a valid day, so any message below could come only
    // from the month's change.
    TypeOver(dlg().ComboBox2, QStringLiteral("31"));
    dlg().ComboBox1->lineEdit()->selectAll();
    QTest::keyClicks(dlg().ComboBox1->lineEdit(), QStringLiteral("04"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // Picking the day from the list is examined like typing.
    dlg().ComboBox1->setEditText(QStringLiteral("02"));
    PickItem(dlg().ComboBox2, QStringLiteral("30"));
    EXPECT_EQ(dialogs.messages, QStringList{QString::fromUtf8(kDayNotAllowed)});
    // The correction is held here until the timer writes it into the field.
    EXPECT_EQ(form->Reservation().PendingDay(), 28);

    // Leaving the day field is no new change, even when its text is an item.
    form5->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form5.get()));
    dialogs.messages.clear();
    dlg().ComboBox1->setEditText(QStringLiteral("04"));
    dlg().ComboBox2->setFocus();
    TypeOver(dlg().ComboBox2, QStringLiteral("31"));
    EXPECT_EQ(dialogs.messages.size(), 1);
    dlg().ComboBox1->setFocus();
    // Gives a late reaction to the lost focus time to show itself before the messages are counted
    // again.
    QTest::qWait(20);
    EXPECT_TRUE(dlg().ComboBox1->hasFocus());
    EXPECT_EQ(dialogs.messages.size(), 1);
}

// Hiding the dialog must drop the typed day, on screen and in whatever the timer would still
// write.
TEST_F(StartTest, ReopeningShowsTheReservationNotAnOldTypedDay) {
    Connect();
    emit ui().Label25->doubleClicked();
    TypeOver(dlg().ComboBox2, QStringLiteral("05"));
    form5->hide();  // closed without OK
    emit ui().Label25->doubleClicked();
    EXPECT_EQ(dlg().ComboBox2->currentText(), QStringLiteral("13"));
    // Runs the timer's handler directly instead of waiting for it. A day left pending would
    // overwrite the 13 here.
    form->Reservation().Timer1Timer();
    EXPECT_EQ(dlg().ComboBox2->currentText(), QStringLiteral("13"));
}

// Both refusals keep the dialog open and the old reservation in place, so the user can correct the
// fields. A field that is no number is reported as an error, a text that is too long as a message.
TEST_F(StartTest, FieldsThatAreNotNumbersOrTooLongStoreNothing) {
    Connect();
    PickItem(ui().ComboBox4, QStringLiteral("予約開始"));
    dlg().ComboBox3->setEditText(QString());
    dlg().Button1->click();
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("'' は整数ではありません")});
    EXPECT_TRUE(form5->isVisible());
    // Still 2, not 1: a refused OK does not count as confirmation.
    EXPECT_EQ(values().reservationState, 2);

    SetFields("0000000001", "13", "23", "07");  // 19 characters would not fit after "l"
    dlg().Button1->click();
    EXPECT_EQ(dialogs.messages, QStringList{QString::fromUtf8(kReservationTooLong)});
    EXPECT_TRUE(form5->isVisible());
    EXPECT_EQ(values().reservationText, QStringLiteral("12/13 23:07"));
    EXPECT_TRUE(port.writes.empty());
}

TEST_F(StartTest, APortThatWillNotOpenLeavesNoChainWaiting) {
    Connect();
    // State 1 skips the dialog, so the pick goes straight to opening the port.
    values().reservationState = 1;
    port.failNextOpen = "Permission denied";
    PickItem(ui().ComboBox4, QStringLiteral("予約開始"));
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("Permission denied")});
    // The three slots would hold the reservation, "f" and "t". Left there, they would be sent by
    // the answers to the next command that does get through.
    EXPECT_TRUE(requests().FollowUps()[0].empty());
    EXPECT_TRUE(requests().FollowUps()[1].empty());
    EXPECT_TRUE(requests().FollowUps()[2].empty());
    // Polling must not stay switched off after the failure, since no answer will come to restore
    // it.
    EXPECT_NE(form->Timer1().Interval(), 0);
}

}  // namespace
}  // namespace zorv::test
