// Detection options and the adjustment and service column: control state in,
// exact bytes out, with each row's guard and steps.
#include <gtest/gtest.h>

#include "core/DateTime.h"
#include "settings/SettingsFixture.h"
#include "ui/settings/DetectionOptions.h"

namespace zorv::test {
namespace {

using Strings = std::vector<std::string>;

// The empty subclass gives these tests a suite name of their own on top of the shared fixture.
class DetectionTest : public SettingsFixture {};

TEST_F(DetectionTest, ValueAndSwitchButtons) {
    // Pointers to members let a row name its widgets without a form; the loop applies them to the
    // ui() of the current test.
    struct Case {
        QLineEdit* Form1Ui::*edit;
        QPushButton* Form1Ui::*button;
        const char* text;
        const char* sent;
    };
    using U = Form1Ui;
    // Numbers are sent with at least two digits and any sign in front: "5" gives 05, "-12" stays,
    // "100" keeps three, and the blank in " 05" is ignored. The switch rows send 00 for "ON" and
    // 01 for the other texts, even "0". Blanks after "ON" do no harm with Button20, but the blank
    // before it with Button21 makes it count as not on.
    const Case cases[] = {
        {&U::Edit1, &U::Button18, "5", "Ox05"},   {&U::Edit1, &U::Button18, "-12", "Ox-12"},
        {&U::Edit1, &U::Button18, " 05", "Ox05"}, {&U::Edit8, &U::Button23, "-12", "OY-12"},
        {&U::Edit11, &U::Button24, "0", "OZ00"},  {&U::Edit11, &U::Button24, "100", "OZ100"},
        {&U::Edit2, &U::Button19, "ON", "Oy00"},  {&U::Edit2, &U::Button19, "OFF", "Oy01"},
        {&U::Edit2, &U::Button19, "0", "Oy01"},   {&U::Edit6, &U::Button20, "ON  ", "Oz00"},
        {&U::Edit6, &U::Button20, "OFF", "Oz01"}, {&U::Edit7, &U::Button21, "ON", "OX00"},
        {&U::Edit7, &U::Button21, " ON", "OX01"},
    };
    Connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        port.ClearWrites();
        // The memo needs a line before the click, or the count of 0 below would prove nothing
        // about clearing.
        form->Memo1().Add("old line");
        (ui().*c.edit)->setText(QString::fromLatin1(c.text));
        (ui().*c.button)->click();
        EXPECT_EQ(port.writes, Strings{c.sent});
        EXPECT_EQ(requests().FollowUps()[0], "p");
        // Interval 0 means polling is stopped while the command and its status request are under
        // way.
        EXPECT_EQ(form->Timer1().Interval(), 0);
        EXPECT_EQ(form->Memo1().Count(), 0u);
        // The first "#" ends the command's answer and lets the queued "p" go; the second ends the
        // status reply. Without both, the next row would click during an open exchange.
        port.Receive("##");
    }
    // These write even while an exchange is under way.
    port.ClearWrites();
    // An open port stands for an exchange under way. The three clicks follow each other with no
    // answer between, and each still writes.
    port.SetOpen(true);
    ui().Button35->click();
    ui().Button36->click();
    ui().Button41->click();
    EXPECT_EQ(port.writes, (Strings{"b0", "b1", "Z"}));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(DetectionTest, ValueThatIsNotANumberWritesNothing) {
    Connect();
    ui().Edit1->setText(QStringLiteral("abc"));
    ui().Button18->click();
    // The failed conversion stops the click before any of its steps: nothing is written, no "p" is
    // queued and the timer keeps its interval instead of going to 0.
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("'abc' は整数ではありません")});
    EXPECT_TRUE(port.writes.empty());
    EXPECT_TRUE(requests().FollowUps()[0].empty());
    EXPECT_EQ(form->Timer1().Interval(), 1000);
}

TEST_F(DetectionTest, NothingWithoutTheLink) {
    // Connect() is not called here, so the guard alone must stop these buttons and the buzzer
    // label.
    for (QPushButton* b : {ui().Button18, ui().Button19, ui().Button20, ui().Button21, ui().Button23, ui().Button24,
                           ui().Button35, ui().Button36, ui().Button41})
        b->click();
    emit ui().Label19->doubleClicked();
    EXPECT_TRUE(port.writes.empty());
}

TEST_F(DetectionTest, BuzzerTurnsOverAndWaitsForTheExchange) {
    Connect();
    emit ui().Label19->doubleClicked();  // "BZ-ON" at start
    EXPECT_EQ(port.writes, Strings{"z1"});
    EXPECT_EQ(requests().FollowUps()[0], "p");
    emit ui().Label19->doubleClicked();  // during the exchange: nothing
    EXPECT_EQ(port.writes, Strings{"z1"});
    // The first "#" ends the answer to "z1", the line reports the new buzzer state, and the last
    // "#" ends the exchange. The caption follows that report, and the caption "BZ-OFF" makes the
    // next double click send "z0" instead of "z1".
    port.Receive("#@B=BUZ 1\n#");
    EXPECT_EQ(ui().Label19->text(), QStringLiteral("BZ-OFF"));
    port.ClearWrites();
    emit ui().Label19->doubleClicked();
    EXPECT_EQ(port.writes, Strings{"z0"});
}

TEST_F(DetectionTest, ThresholdDetectionClickSendsTheOppositeOfTheCopy) {
    Connect();
    // The copy is set apart from the box on purpose. If the handler used the box's new state it
    // would send for "on"; it takes the opposite of the copy, 1 to 0, and then sets both box and
    // copy to off.
    values().thresholdDetectOn = 1;
    ui().CheckBox2->click();  // the box goes from unchecked to checked; the copy says on
    EXPECT_EQ(port.writes, Strings{"k0"});
    EXPECT_FALSE(ui().CheckBox2->isChecked());
    EXPECT_EQ(values().thresholdDetectOn, 0);
}

TEST_F(DetectionTest, UnitNumberLabelOpensTheIdDialog) {
    // No link is made first: opening the dialog needs none and writes nothing.
    emit ui().Label17->doubleClicked();
    EXPECT_TRUE(form3->isVisible());
    EXPECT_TRUE(port.writes.empty());
}

class ServiceTest : public SettingsFixture {};

TEST_F(ServiceTest, EveryRowWritesItsCommandWithItsSteps) {
    struct Case {
        QPushButton* Form1Ui::*button;
        const char* sent;
        bool ready;     // needs the link
        bool followUp;  // "p" queued and polling stopped
        bool clearsMemo;
    };
    using U = Form1Ui;
    const Case cases[] = {
        {&U::Button25, "q7", true, false, true},    {&U::Button31, "q8", true, false, true},
        {&U::Button32, "q9", true, false, true},    {&U::Button33, "q5", true, true, true},
        {&U::Button34, "q1", true, true, true},     {&U::Button48, "L07", true, true, true},
        {&U::Button50, "FX-05", true, true, false}, {&U::Button51, "FY 04", true, true, false},
        {&U::Button52, "FZ", true, true, false},    {&U::Button43, "Vp", true, false, true},
        {&U::Button44, "vp", false, false, true},   {&U::Button5, "#", false, false, false},
        {&U::Button15, "m", false, false, true},    {&U::Button9, "d10", false, false, false},
        {&U::Button46, "m", false, false, false},
    };
    // These texts explain the expected values in the table: "7" is formatted as a number and gives
    // "L07", while "-05", " 04  " and "" are sent as text after FX, FY and FZ. The blank in front
    // of 04 stays and those behind it are dropped.
    auto setControls = [this] {
        ui().Edit14->setText(QStringLiteral("7"));
        ui().Edit15->setText(QStringLiteral("-05"));
        ui().Edit16->setText(QStringLiteral(" 04  "));
        ui().Edit17->setText(QString());
    };
    // The first pass has no link, so rows marked ready must write nothing while the others work as
    // usual. The second pass runs every row with the link.
    for (const bool linked : {false, true}) {
        if (linked) Connect();
        setControls();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.sent) + (linked ? " linked" : " not linked"));
            port.ClearWrites();
            form->Memo1().Add("old line");
            (ui().*c.button)->click();
            if (c.ready && !linked) {
                EXPECT_TRUE(port.writes.empty());
                continue;
            }
            EXPECT_EQ(port.writes, Strings{c.sent});
            EXPECT_EQ(requests().FollowUps()[0], c.followUp ? "p" : "");
            EXPECT_EQ(form->Timer1().Interval() == 0, c.followUp);
            EXPECT_EQ(form->Memo1().Count() == 0, c.clearsMemo);
            // No answer is fed in, so the row's traces are removed by hand: the waiting follow-up,
            // the stopped timer and the open port. Left in place, they would spoil the checks of
            // the next row.
            requests().SetFollowUp("");
            form->Timer1().SetInterval(2000);
            port.SetOpen(false);
        }
    }
    // "調整用->" is a label.
    port.ClearWrites();
    emit ui().Label36->clicked();
    EXPECT_EQ(port.writes, Strings{"e"});
}

TEST_F(ServiceTest, SignedValueOfL) {
    Connect();
    // The sign stands outside the two digits, so "-3" becomes "-03". No answer comes between the
    // rows, so this button does not wait for the exchange before it.
    const std::pair<const char*, const char*> cases[] = {{"0", "L00"}, {"7", "L07"}, {"-3", "L-03"}};
    for (const auto& [text, sent] : cases) {
        port.ClearWrites();
        ui().Edit14->setText(QString::fromLatin1(text));
        ui().Button48->click();
        EXPECT_EQ(port.writes, Strings{sent});
    }
    port.ClearWrites();
    ui().Edit14->setText(QStringLiteral("x"));
    ui().Button48->click();
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(dialogs.errors.size(), 1);
}

TEST_F(ServiceTest, TimeAndReadingWaitForTheExchange) {
    Connect();
    ui().Button16->click();
    // This click is dropped, not queued: "n" appears only after the port is closed and the button
    // is clicked again.
    ui().Button29->click();  // the port is open after "t"
    EXPECT_EQ(port.writes, Strings{"t"});
    port.SetOpen(false);
    ui().Button29->click();
    EXPECT_EQ(port.writes, (Strings{"t", "n"}));
}

TEST_F(ServiceTest, WAndStatusSetThePollInterval) {
    // There is no Connect() before this, so "W" goes out without the link and slows polling to
    // 3000.
    ui().Button49->click();
    EXPECT_EQ(port.writes, Strings{"W"});
    EXPECT_EQ(form->Timer1().Interval(), 3000);

    port.ClearWrites();
    EXPECT_FALSE(link().LoggerReady());
    // An open reading and a memo line are set up first, so that the checks below show the click
    // closing the one and clearing the other.
    OpenMonitorReading();
    form->Memo1().Add("old line");
    ui().Button8->click();  // "確認2" works without the link, and makes it ready
    EXPECT_EQ(port.writes, Strings{"p"});
    EXPECT_TRUE(link().LoggerReady());
    EXPECT_FALSE(requests().ReadingOpen());
    EXPECT_EQ(form->Memo1().Count(), 0u);
    EXPECT_EQ(form->Timer1().Interval(), 2000);
}

TEST_F(ServiceTest, IdOneAndItsLaterStatusKey) {
    Connect();
    ui().Button26->click();
    EXPECT_EQ(port.writes, Strings{"N01"});
    // The "p" waits in the key queue, which ticks empty, and not in a follow-up slot, which answer
    // ends empty. Hence the "#" below sends nothing and the next Tick() does.
    EXPECT_EQ(requests().Keys(), "p");
    EXPECT_EQ(requests().KeyPosition(), 0);
    port.Receive("#");  // the answer ends the exchange; the 'p' is not a follow-up
    EXPECT_EQ(port.writes, Strings{"N01"});
    form->Session().Tick();
    EXPECT_EQ(port.writes, (Strings{"N01", "p"}));
    EXPECT_EQ(requests().KeyPosition(), -1);
}

TEST_F(ServiceTest, WakeUpTwelveSecondsAfterANewStart) {
    Connect();
    ui().Button1->click();
    EXPECT_EQ(port.writes, Strings{Clock()});
    // "te" fills one slot as a single text, so one answer end sends both letters in one write.
    EXPECT_EQ(requests().FollowUps()[0], "te");
    EXPECT_EQ(form->Timer1().Interval(), 0);
    EXPECT_TRUE(requests().WakeArmed());
    // Wake and clock times are in days, so the difference is scaled to seconds. The tolerance of a
    // millisecond absorbs the rounding of day fractions.
    EXPECT_NEAR((requests().WakeTime() - link().Clock().days) * kSecondsPerDay, 12.0, 1e-3);
    port.Receive("##");  // "t" and "e" go out together, then the exchange ends
    EXPECT_EQ(port.writes, (Strings{Clock(), "te"}));

    // The first tick 12 s or more after the click writes 'm' once.
    port.ClearWrites();
    // The test moves the clock itself. At 11 s the tick must leave the wake-up armed; 2 s more
    // make 13 s, past the 12, and the tick sends "m" and disarms it.
    clock = clock.addSecs(11);
    form->Session().Tick();
    EXPECT_TRUE(requests().WakeArmed());
    EXPECT_TRUE(port.writes.empty());
    clock = clock.addSecs(2);
    form->Session().Tick();
    EXPECT_FALSE(requests().WakeArmed());
    EXPECT_EQ(port.writes, Strings{"m"});
}

TEST_F(ServiceTest, SHidesItselfAndShowsM) {
    Connect();
    // Qt reports a child widget as visible only when its window is shown, so the visibility checks
    // need this.
    form->show();
    ASSERT_TRUE(ui().Button45->isVisible());
    // Button46 is hidden beforehand so that its appearing can only come from the click.
    ui().Button46->hide();
    ui().Button45->click();
    // The two commands go out as separate writes with no answer awaited between them, and the port
    // is closed again afterwards.
    EXPECT_EQ(port.writes, (Strings{"e", "p"}));
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(ui().Button45->isVisible());
    EXPECT_TRUE(ui().Button46->isVisible());
}

TEST_F(ServiceTest, ShortcutOpensTheServiceColumn) {
    form->show();
    // Qt delivers a shortcut only to an active window, so the form must be on screen and activated
    // before the key press.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    const int compact = form->width();
    // A widget beyond the window's edge can still count as visible in Qt, so the test compares
    // widths and positions as well as isVisible().
    EXPECT_LT(compact, ui().Button25->x());  // beyond the compact window's edge
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_GE(form->width(), ui().Edit17->x() + ui().Edit17->width());
    EXPECT_TRUE(ui().Button25->isVisible());
    // The same keys switch back, and the window must return to exactly the width it had before.
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->width(), compact);
}

}  // namespace
}  // namespace zorv::test
