// The device-ID and wait-option dialogs: range rules, guards, key filter.
#include <gtest/gtest.h>

#include "settings/SettingsFixture.h"

namespace zorv::test {
namespace {

using Strings = std::vector<std::string>;

class IdWaitTest : public SettingsFixture {};

TEST_F(IdWaitTest, IdDialogSendsOneToNinetyNineOnly) {
    struct Case {
        const char* text;
        const char* shown;
        const char* sent;  // nullptr: nothing, the dialog stays open
    };
    const Case cases[] = {
        {"7", "07", "N07"}, {"99", "99", "N99"}, {"0", "00", nullptr},
        {"", "00", nullptr}, {"100", "00", nullptr}, {"123", "00", nullptr},
    };
    Connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        port.ClearWrites();
        form->DeviceId().Show();
        form3->ui.Edit1->setText(QString::fromLatin1(c.text));
        form3->ui.Button1->click();
        EXPECT_EQ(form3->ui.Edit1->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(port.writes, c.sent ? Strings{c.sent} : Strings{});
        EXPECT_EQ(form3->isVisible(), c.sent == nullptr);
        if (c.sent) {
            EXPECT_EQ(requests().FollowUps()[0], "p");
            EXPECT_EQ(form->Timer1().Interval(), 0);
            port.Receive("##");
        }
    }
}

TEST_F(IdWaitTest, WaitDialogSendsZeroToo) {
    struct Case {
        const char* text;
        const char* sent;
    };
    const Case cases[] = {{"5", "w05"}, {"0", "w00"}, {"", "w00"}, {"150", "w00"}, {"42", "w42"}};
    Connect();
    EXPECT_EQ(form6->ui.Edit1->text(), QStringLiteral("5"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        port.ClearWrites();
        emit ui().Label30->clicked();
        ASSERT_TRUE(form6->isVisible());
        form6->ui.Edit1->setText(QString::fromLatin1(c.text));
        form6->ui.Button1->click();
        EXPECT_EQ(port.writes, Strings{c.sent});
        EXPECT_EQ(form6->ui.Edit1->text(), QString::fromLatin1(c.sent + 1));
        EXPECT_FALSE(form6->isVisible());
        port.Receive("##");
    }
    // A text that is not a whole number: the conversion error, nothing changed.
    form6->show();
    port.ClearWrites();
    form6->ui.Edit1->setText(QStringLiteral("1x"));
    form6->ui.Button1->click();
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("'1x' は整数ではありません")});
    EXPECT_EQ(form6->ui.Edit1->text(), QStringLiteral("1x"));
    EXPECT_TRUE(port.writes.empty());
    EXPECT_TRUE(form6->isVisible());
}

TEST_F(IdWaitTest, NeitherWritesWhileNotReadyOrDuringAnExchange) {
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
        EXPECT_EQ(form3->ui.Edit1->text(), QStringLiteral("7"));  // unchanged
        EXPECT_EQ(form6->ui.Edit1->text(), QStringLiteral("9"));
    }
}

TEST_F(IdWaitTest, IdBoxTakesDigitsAndBackspaceAndKeepsItsOwnText) {
    EXPECT_EQ(form3->ui.Edit1->text(), QStringLiteral("00"));  // Label18's caption at creation
    QLineEdit* edit = form3->ui.Edit1;
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("1a-2 "));
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);  // no pasting round the filter
    EXPECT_EQ(edit->text(), QStringLiteral("1"));

    // The logger reports another ID; reopening shows the dialog's own text.
    Connect();
    form->Status().HandleLine("@M=U0042");
    EXPECT_EQ(ui().Label18->text(), QStringLiteral("42"));
    emit ui().Label17->doubleClicked();
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
}

}  // namespace
}  // namespace zorv::test
