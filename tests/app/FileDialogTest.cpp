// The file dialogs as the user meets them: each opens in the folder where
// the last file of this run was confirmed, by whichever dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "ui/widgets/FileDialog.h"

namespace zorv::test {
namespace {

// Runs the dialog; when it shows, notes the folder it opened in and either
// confirms `choose` or, with an empty one, cancels. A complaint of the
// dialog's own (a message box over it) is noted and closed, and the answer
// given again. Bounded: after ten seconds every dialog open is cancelled, so
// the dialog returns and the test fails on what it returned.
QString RunAnswering(FileDialog& dialog, const QString& choose, bool* confirmed, QStringList* complaints) {
    QString openedIn;
    QTimer poll;
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (++ticks > 1000) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* open = qobject_cast<QDialog*>(w); open && open->isVisible()) open->reject();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        auto* shown = qobject_cast<QFileDialog*>(modal);
        if (!shown) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) *complaints << box->text();
            modal->close();
            return;
        }
        if (openedIn.isEmpty()) openedIn = shown->directory().absolutePath();
        if (choose.isEmpty()) {
            shown->reject();
        } else {
            // Typed into the name box, as a user does (the dialog's own
            // selectFile leaves a focused name box as it is); the file counts
            // as chosen once the dialog itself reports it selected.
            if (auto* name = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(choose);
            else
                shown->selectFile(choose);
            const QStringList selected = shown->selectedFiles();
            if (selected.size() == 1 && QDir::cleanPath(selected.front()) == QDir::cleanPath(choose))
                static_cast<QDialog*>(shown)->accept();  // as the dialog's own button does
        }
    });
    poll.start(10);
    *confirmed = dialog.Execute();
    return openedIn;
}

TEST(FileDialogs, OpenInTheFolderUsedLastInThisRun) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString a = root.filePath(QStringLiteral("a")), b = root.filePath(QStringLiteral("b"));
    ASSERT_TRUE(QDir().mkpath(a) && QDir().mkpath(b));
    QFile existing(b + QStringLiteral("/ZORV7.csv"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    FileDialog::lastFolder.clear();
    QtFileDialog save(QtFileDialog::Kind::Save, nullptr);
    QtFileDialog open(QtFileDialog::Kind::Open, nullptr);
    QtFileDialog image(QtFileDialog::Kind::Save, nullptr);
    save.Filter = open.Filter = QStringLiteral("CSV files (*.csv)|*.CSV");
    open.Options = FileDialog::FileMustExist;
    save.FileName = QStringLiteral("ZORV12");
    image.FileName = QStringLiteral("ZORV_12-graph.png");

    struct Step {
        const char* what;
        FileDialog* dialog;
        QString choose;      // empty: cancelled
        QString openedIn;    // empty: not checked (the first, before any folder was used)
        QString lastFolder;  // afterwards
    };
    const Step steps[] = {
        {"the first save", &save, a + QStringLiteral("/ZORV12.csv"), QString(), a},
        {"an open after it", &open, b + QStringLiteral("/ZORV7.csv"), a, b},
        {"the save again, cancelled", &save, QString(), b, b},
        {"a picture", &image, a + QStringLiteral("/ZORV_12-graph.png"), b, a},
        {"the open again", &open, QString(), a, a},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        bool confirmed = false;
        QStringList complaints;
        const QString openedIn = RunAnswering(*step.dialog, step.choose, &confirmed, &complaints);
        EXPECT_EQ(confirmed, !step.choose.isEmpty()) << complaints.join('\n').toStdString();
        if (!step.openedIn.isEmpty()) {
            EXPECT_EQ(QDir(openedIn), QDir(step.openedIn));
        }
        EXPECT_EQ(QDir(FileDialog::lastFolder), QDir(step.lastFolder));
        if (confirmed) {
            EXPECT_EQ(QDir::cleanPath(step.dialog->FileName), QDir::cleanPath(step.choose));
        }
    }
    FileDialog::lastFolder.clear();
}

}  // namespace
}  // namespace zorv::test
