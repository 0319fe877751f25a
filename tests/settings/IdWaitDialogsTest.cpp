// The device-ID and wait-option dialogs: range rules, guards, key filter.
#include <gtest/gtest.h>

#include <functional>

#include "settings/SettingsFixture.h"

namespace zorv::test {
namespace {

using Strings = std::vector<std::string>;

class IdWaitTest : public SettingsFixture {};

// A value outside the setting's range is refused with a message naming the
// range; nothing goes out and the dialog stays open with the text as typed.
TEST_F(IdWaitTest, IdDialogSendsOneToNinetyNineOnly) {
    struct Case {
        const char* text;
        const char* shown;
        const char* sent;  // nullptr: refused, nothing sent, the dialog stays open
    };
    // An accepted number is padded in the box and in the command, so "7" gives "07" and "N07".
    // Refused texts are not reformatted. An empty box is refused here, whereas the wait dialog
    // below reads it as 0.
    const Case cases[] = {
        {"7", "07", "N07"}, {"99", "99", "N99"},     {"0", "0", nullptr},
        {"", "", nullptr},  {"100", "100", nullptr}, {"123", "123", nullptr},
    };
    const QString range = QStringLiteral("1 から 99 までの整数を入力してください");
    Connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        port.ClearWrites();
        // The messages add up over the rows, so they are cleared to compare each row's list alone.
        dialogs.messages.clear();
        // Each row opens the dialog again because an accepted value closed it in the row before.
        form->DeviceId().Show();
        form3->ui.Edit1->setText(QString::fromLatin1(c.text));
        form3->ui.Button1->click();
        EXPECT_EQ(form3->ui.Edit1->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(port.writes, c.sent ? Strings{c.sent} : Strings{});
        EXPECT_EQ(form3->isVisible(), c.sent == nullptr);
        EXPECT_EQ(dialogs.messages, c.sent ? QStringList{} : QStringList{range});
        if (c.sent) {
            EXPECT_EQ(requests().FollowUps()[0], "p");
            EXPECT_EQ(form->Timer1().Interval(), 0);
            // A sent ID starts an exchange with a "p" to follow. Both must be answered, or the
            // dialog would refuse to write in the next row.
            port.Receive("##");
        }
    }
}

TEST_F(IdWaitTest, WaitDialogSendsZeroToNinetyNine) {
    struct Case {
        const char* text;
        const char* shown;
        const char* sent;  // nullptr: refused
    };
    // 0 is allowed here, and an empty box counts as 0 and shows "00". The last text is too large
    // for a 32-bit int, yet it gets the range message and not the conversion error.
    const Case cases[] = {{"5", "05", "w05"},
                          {"0", "00", "w00"},
                          {"", "00", "w00"},
                          {"42", "42", "w42"},
                          {"150", "150", nullptr},
                          {"-1", "-1", nullptr},
                          {"99999999999", "99999999999", nullptr}};
    const QString range = QStringLiteral("0 から 99 までの整数を入力してください");
    Connect();
    // The starting text has one digit; padding to "05" happens when the value is sent.
    EXPECT_EQ(form6->ui.Edit1->text(), QStringLiteral("5"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        port.ClearWrites();
        dialogs.messages.clear();
        emit ui().Label30->clicked();
        ASSERT_TRUE(form6->isVisible());
        form6->ui.Edit1->setText(QString::fromLatin1(c.text));
        form6->ui.Button1->click();
        EXPECT_EQ(port.writes, c.sent ? Strings{c.sent} : Strings{});
        EXPECT_EQ(form6->ui.Edit1->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(form6->isVisible(), c.sent == nullptr);
        EXPECT_EQ(dialogs.messages, c.sent ? QStringList{} : QStringList{range});
        if (c.sent) port.Receive("##");
    }
    // A text that is not a whole number: the conversion error, nothing changed.
    form6->show();
    port.ClearWrites();
    // "1x" takes another path than "150": the text is reported in dialogs.errors, not as a range
    // message, and the box is not rewritten.
    form6->ui.Edit1->setText(QStringLiteral("1x"));
    form6->ui.Button1->click();
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("'1x' は整数ではありません")});
    EXPECT_EQ(form6->ui.Edit1->text(), QStringLiteral("1x"));
    EXPECT_TRUE(port.writes.empty());
    EXPECT_TRUE(form6->isVisible());
}

// Escape closes each small dialog from its box without sending anything;
// the box keeps its text for the next opening.
TEST_F(IdWaitTest, EscapeClosesWithoutSending) {
    Connect();
    // The dialogs open in different ways, one from a label and two through Show(), so each row
    // carries its own opening step.
    struct Case {
        const char* name;
        std::function<void()> open;
        QWidget* dialog;
        QWidget* box;
    };
    const Case cases[] = {
        {"ID", [this] { form->DeviceId().Show(); }, form3.get(), form3->ui.Edit1},
        {"wait", [this] { emit ui().Label30->clicked(); }, form6.get(), form6->ui.Edit1},
        {"reservation", [this] { form->Reservation().Show(); }, form5.get(), form5->ui.ComboBox1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.ClearWrites();
        c.open();
        ASSERT_TRUE(c.dialog->isVisible());
        c.dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.dialog));
        // The cast gives null for the reservation dialog's combo box, so the text steps apply to
        // the two dialogs with a line edit.
        if (auto* edit = qobject_cast<QLineEdit*>(c.box)) edit->setText(QStringLiteral("12"));
        // The key goes to the box and not to the dialog, so this also shows that the box, with its
        // key filter, lets Escape through.
        QTest::keyClick(c.box, Qt::Key_Escape);
        EXPECT_FALSE(c.dialog->isVisible());
        EXPECT_TRUE(port.writes.empty());
        if (auto* edit = qobject_cast<QLineEdit*>(c.box)) {
            EXPECT_EQ(edit->text(), QStringLiteral("12"));
        }
    }
}

TEST_F(IdWaitTest, NeitherWritesWhileNotReadyOrDuringAnExchange) {
    // The first pass has no link; the second has the link but an open port. Either one alone must
    // be enough to stop both dialogs.
    for (const bool linked : {false, true}) {
        if (linked) {
            Connect();
            port.SetOpen(true);
        }
        form3->show();
        form6->show();
        form3->ui.Edit1->setText(QStringLiteral("7"));
        form6->ui.Edit1->setText(QStringLiteral("9"));
        form3->ui.Button1->click();
        form6->ui.Button1->click();
        EXPECT_TRUE(port.writes.empty());
        EXPECT_TRUE(form3->isVisible());
        EXPECT_TRUE(form6->isVisible());
        // Still "7" and not "07": the guard comes before the padding, so a refused click leaves no
        // trace in the box.
        EXPECT_EQ(form3->ui.Edit1->text(), QStringLiteral("7"));  // unchanged
        EXPECT_EQ(form6->ui.Edit1->text(), QStringLiteral("9"));
    }
}

TEST_F(IdWaitTest, IdBoxTakesDigitsAndBackspaceAndKeepsItsOwnText) {
    EXPECT_EQ(form3->ui.Edit1->text(), QStringLiteral("00"));  // Label18's caption at creation
    QLineEdit* edit = form3->ui.Edit1;
    edit->clear();
    // Typed keys pass through the filter one by one: "a", "-" and the blank are dropped, which
    // leaves "12".
    QTest::keyClicks(edit, QStringLiteral("1a-2 "));
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);  // no pasting round the filter
    EXPECT_EQ(edit->text(), QStringLiteral("1"));

    // The logger reports another ID; reopening shows the dialog's own text.
    Connect();
    // The report changes the label on the main form only. The dialog took its text from that label
    // once, at creation, and does not read it again when opened.
    form->Status().HandleLine("@M=U0042");
    EXPECT_EQ(ui().Label18->text(), QStringLiteral("42"));
    emit ui().Label17->doubleClicked();
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
}

}  // namespace
}  // namespace zorv::test
