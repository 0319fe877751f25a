/*
 * Drives modal message and input boxes without a user. A modal call blocks the test, so a timer
 * started beforehand fires inside the box's own event loop, finds the active box, notes its
 * contents and answers it. The call then returns, and the test compares the notes with what it
 * asked for. If no box turns up within about five seconds, the timer rejects strays so that the
 * run can end.
 */
#include "ui/widgets/QtDialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

namespace zorv {
namespace {

struct Seen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Stays false when no box was found, which tells a missing box from one with empty texts.
    bool shown = false;
};

// Runs `show` (which blocks in a modal box) while a timer looks for the box,
// notes what it says and presses OK. Gives up after a few seconds.
Seen Capture(const std::function<void()>& show) {
    Seen seen;
    QTimer poll;
    poll.setInterval(10);
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) {
            // The contents are copied before the click, since the box may not outlive it.
            seen = {box->windowTitle(), box->text(), box->icon(), true};
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->accept();
        } else if (++ticks > 500) {
            // 500 ticks of 10 ms make about 5 s. A box that is open but not the active modal
            // widget would otherwise block show() for good.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* stray = qobject_cast<QMessageBox*>(w)) stray->reject();
        }
    });
    // Must come before show(), which does not return until the box is closed.
    poll.start();
    show();
    return seen;
}

TEST(QtDialogs, MessagesAndErrorsShowTheTextUnderTheApplicationTitle) {
    QWidget owner;
    QtDialogs dialogs(&owner);
    struct Case {
        bool error;
        QString text;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {false, QStringLiteral("データ数不具合"), QMessageBox::Information},
        {false, QStringLiteral("err"), QMessageBox::Information},
        {true, QStringLiteral("'x' は整数ではありません"), QMessageBox::Critical},
        {true, QStringLiteral("Cannot open port /dev/ttyUSB0: No such file or directory"), QMessageBox::Critical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const Seen seen = Capture([&] { c.error ? dialogs.ShowError(c.text) : dialogs.ShowMessage(c.text); });
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.title, QStringLiteral("ZORV_UPDATER"));
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(seen.icon, c.icon);
    }
}

TEST(QtDialogs, AGoneParentDoesNotBreakTheBox) {
    auto* owner = new QWidget;
    QtDialogs dialogs(owner);
    // The parent is deleted while dialogs still exists, so the box has to open without using the
    // old pointer.
    delete owner;
    const Seen seen = Capture([&] { dialogs.ShowMessage(QStringLiteral("時間不整合")); });
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, QStringLiteral("時間不整合"));
}

// Answers the input box that `ask` opens: types `typed` (unless empty) and
// presses OK, or cancels; notes the box's caption, prompt and initial text.
struct Asked {
    QString caption, prompt, initial;
    std::optional<QString> result;
};
Asked AnswerInput(const std::function<std::optional<QString>()>& ask, const std::optional<QString>& typed) {
    Asked asked;
    QTimer poll;
    poll.setInterval(10);
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (box) {
            asked.caption = box->windowTitle();
            asked.prompt = box->labelText();
            // Read before setTextValue below, which would overwrite the initial text.
            asked.initial = box->textValue();
            if (typed) {
                box->setTextValue(*typed);
                box->accept();
            } else {
                box->reject();
            }
        } else if (++ticks > 500) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* stray = qobject_cast<QInputDialog*>(w)) stray->reject();
        }
    });
    poll.start();
    asked.result = ask();
    // There is no shown flag here: if no box was found the caption stays empty, and the callers'
    // caption checks fail.
    return asked;
}

TEST(QtDialogs, InputQueryAsksWithCaptionPromptAndInitialTextAndReportsCancel) {
    QWidget owner;
    QtDialogs dialogs(&owner);
    // Both runs ask the same question, so the answer alone decides between a text and no value.
    auto ask = [&] {
        return dialogs.InputQuery(QStringLiteral("5msec"),
                                  QStringLiteral("オンラインデータ取得します。秒数を指定してください"),
                                  QStringLiteral("30"));
    };
    const Asked typed = AnswerInput(ask, QStringLiteral("120"));
    EXPECT_EQ(typed.caption, QStringLiteral("5msec"));
    EXPECT_EQ(typed.prompt, QStringLiteral("オンラインデータ取得します。秒数を指定してください"));
    EXPECT_EQ(typed.initial, QStringLiteral("30"));
    EXPECT_EQ(typed.result, std::optional<QString>(QStringLiteral("120")));

    const Asked cancelled = AnswerInput(ask, std::nullopt);
    EXPECT_EQ(cancelled.caption, QStringLiteral("5msec"));
    // Cancelling must give no value at all, not the initial "30" or an empty text.
    EXPECT_FALSE(cancelled.result.has_value());
}

}  // namespace
}  // namespace zorv
