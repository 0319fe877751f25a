// "記録一覧": the archive as the window's table. Filters and sorting, a
// recording opened into the listing, its note edited, exported as both CSV
// files, deleted only after a yes; an archive that cannot be read is told.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "core/Listing.h"
#include "data/ListingFile.h"
#include "support/ArchiveLook.h"
#include "support/Form1Fixture.h"
#include "support/ScopedLanguage.h"
#include "support/ScriptedFileDialog.h"
#include "ui/data/DownloadArchiving.h"
#include "ui/data/RecordingsWindow.h"

namespace zorv::test {
namespace {

// A download's listing: `records` lines 10 s apart from `start`.
QByteArray Listing(int records, const QDateTime& start, int seed) {
    // Lines end in CR LF, as the byte-for-byte comparisons with opened and exported listings
    // expect.
    QByteArray out = "Start Year=2026 @1G=10\r\ndate time,x(G),y(G),z(G),temperature(C)\r\n";
    char line[64];
    for (int i = 0; i < records; ++i) {
        const QDateTime t = start.addSecs(10 * i);
        // A row takes 43 characters with its line end, well within the 64 bytes. x runs through 0
        // to 8 shifted by `seed`, so listings differ in their values as well as their times: the
        // first x is 1 for seed 1 and 2 for seed 2. y runs from 0 down to -4 and z stays at 10.
        std::snprintf(line, sizeof line, "%04d/%02d/%02d %02d:%02d:%02d.000,%3d,%3d,%3d, 23.5\r\n", t.date().year(),
                      t.date().month(), t.date().day(), t.time().hour(), t.time().minute(), t.time().second(),
                      (i + seed) % 9, -(i % 5), 10);
        out += line;
    }
    return out;
}

// Gives each test a main form whose archive, in a temporary folder, holds three recordings. `ids`
// and `listings` run in parallel in the order of adding, so ids[1] is the recording of unit 07 and
// listings[1] its exact bytes. The recordings window is filled from that archive and gets a
// scripted save dialog.
class RecordingsWindowTest : public Form1Fixture {
protected:
    void SetUp() override {
        saved = qgetenv("ZORV_ARCHIVE");
        // Set before the base class makes the form, so that the form works on the temporary
        // archive and not on the user's own.
        qputenv("ZORV_ARCHIVE", dir.filePath(QStringLiteral("recordings.sqlite")).toUtf8());
        Form1Fixture::SetUp();
        const struct {
            const char* unit;
            QDate day;
            int records;
            const char* note;
        } recordings[] = {{"05", QDate(2026, 3, 4), 120, "shipment 12"},
                          {"07", QDate(2026, 3, 10), 30, "crate 9"},
                          {"05", QDate(2026, 4, 1), 300, ""}};
        int seed = 0;
        for (const auto& r : recordings) {
            const QDateTime first(r.day, QTime(8, 0), Qt::UTC);
            const QByteArray listing = Listing(r.records, first, ++seed);
            // Only the second recording gets false for `seed != 2`, which the table shows as "途中".
            // Each download is dated 09:00 UTC on the day after the recording began, so the tests
            // can tell the two dates apart.
            const qint64 id = AddSeed(form->Archiving().Archive(), listing,
                                      {QLatin1String(r.unit), first, r.records, QLatin1String(r.note), seed != 2,
                                       QDateTime(r.day.addDays(1), QTime(9, 0), Qt::UTC)});
            ASSERT_GT(id, 0);
            ids.push_back(id);
            listings.push_back(listing);
        }
        window().UseSaveDialog(save);
        window().show();
    }
    void TearDown() override { qputenv("ZORV_ARCHIVE", saved); }

    RecordingsWindow& window() { return form->Recordings(); }
    QTableWidget& table() { return *window().ui.TableRecordings; }
    // Reads the rows from top to bottom as displayed, so the result reflects the current filter
    // and sort order.
    QStringList Column(int column) {
        QStringList texts;
        for (int row = 0; row < table().rowCount(); ++row) texts << table().item(row, column)->text();
        return texts;
    }
    void Select(qint64 id) {
        // Looked up at each call because sorting and filtering move the rows; RowOf() gives -1 for
        // a recording that is not in the table.
        const int row = window().RowOf(id);
        ASSERT_GE(row, 0);
        table().selectRow(row);
    }

    QTemporaryDir dir;
    QByteArray saved;
    std::vector<qint64> ids;
    std::vector<QByteArray> listings;
    ScriptedFileDialog save;
};

TEST_F(RecordingsWindowTest, FiltersAndSorts) {
    ASSERT_EQ(table().rowCount(), 3);
    EXPECT_EQ(window().ui.StatusLabel->text(), QStringLiteral("3 件"));
    QStringList downloaded;
    for (const QDate day : {QDate(2026, 4, 2), QDate(2026, 3, 11), QDate(2026, 3, 5)})
        downloaded << QDateTime(day, QTime(9, 0), Qt::UTC).toLocalTime().toString(QStringLiteral("yyyy/MM/dd hh:mm"));
    EXPECT_EQ(Column(0), downloaded) << "the newest download first";
    EXPECT_EQ(Column(6), (QStringList{"完了", "途中", "完了"}));

    // The date filters go by the day a recording began, not by its download. The first began on 4
    // March and was downloaded on the 5th, yet "since 5 March" leaves it out; the second began on
    // the 10th and was downloaded on the 11th, and "until 10 March" keeps it, so the last day
    // counts. "CRATE" finding "crate 9" shows that case is ignored.
    const struct {
        std::function<void(Ui::RecordingsWindow&)> set;
        QStringList units;  // by download, newest first
    } filters[] = {
        {[](Ui::RecordingsWindow& u) { u.UnitFilter->setValue(5); }, {"05", "05"}},
        {[](Ui::RecordingsWindow& u) { u.UnitFilter->setValue(7); }, {"07"}},
        {[](Ui::RecordingsWindow& u) { u.UnitFilter->setValue(8); }, {}},
        {[](Ui::RecordingsWindow& u) { u.NoteFilter->setText(QStringLiteral("CRATE")); }, {"07"}},
        {[](Ui::RecordingsWindow& u) {
             u.SinceCheck->setChecked(true);
             u.SinceEdit->setDate(QDate(2026, 3, 5));
         },
         {"05", "07"}},
        {[](Ui::RecordingsWindow& u) {
             u.UntilCheck->setChecked(true);
             u.UntilEdit->setDate(QDate(2026, 3, 10));
         },
         {"07", "05"}},
        {[](Ui::RecordingsWindow& u) {
             u.SinceCheck->setChecked(true);
             u.SinceEdit->setDate(QDate(2026, 3, 5));
             u.UntilCheck->setChecked(true);
             u.UntilEdit->setDate(QDate(2026, 3, 10));
         },
         {"07"}},
    };
    for (const auto& f : filters) {
        Ui::RecordingsWindow& u = window().ui;
        // Filters add up, so each case starts from none: 0 stands for every unit, and a date
        // counts only while its box is checked.
        u.UnitFilter->setValue(0);
        u.NoteFilter->clear();
        u.SinceCheck->setChecked(false);
        u.UntilCheck->setChecked(false);
        f.set(u);
        EXPECT_EQ(Column(1), f.units) << u.StatusLabel->text().toStdString();
    }
    // The last case leaves both date boxes checked; the sorting below needs all three rows.
    window().ui.UnitFilter->setValue(0);
    window().ui.SinceCheck->setChecked(false);
    window().ui.UntilCheck->setChecked(false);

    // Sorted as text, the order would be 120, 30, 300.
    table().sortByColumn(5, Qt::AscendingOrder);  // samples, as numbers
    EXPECT_EQ(Column(5), (QStringList{"30", "120", "300"}));
    // Length runs from the first sample to the last, one step less than the number of samples: 300
    // samples give 299 x 10 s = 2990 s, or 00:49:50, and 30 give 290 s, or 00:04:50.
    table().sortByColumn(4, Qt::DescendingOrder);  // length
    EXPECT_EQ(Column(4), (QStringList{"00:49:50", "00:19:50", "00:04:50"}));
    table().sortByColumn(7, Qt::AscendingOrder);  // note
    EXPECT_EQ(Column(7), (QStringList{"", "crate 9", "shipment 12"}));
}

TEST_F(RecordingsWindowTest, OpensIntoTheListingAsADownload) {
    Select(ids[0]);
    window().ui.OpenButton->click();
    // Joining the listing's lines must give back the archived bytes, line ends included.
    EXPECT_EQ(QByteArray::fromStdString(JoinListingLines(form->Memo1().Lines())), listings[0]);
    EXPECT_EQ(form->Memo1().Data().SampleCount(), 120u);
    EXPECT_EQ(form->Memo1().SourceTitle(), QStringLiteral("1005"));
    // The main form was not shown, so isVisible() would be false regardless; isHidden() looks at
    // the control's own state.
    EXPECT_FALSE(ui().Memo1->isHidden());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
}

TEST_F(RecordingsWindowTest, EditsTheNote) {
    Select(ids[2]);
    dialogs.answer = QStringLiteral("test 4711");
    window().ui.NoteButton->click();
    ASSERT_EQ(dialogs.inputs.size(), 1);
    // back() is the recording added last, ids[2]. The note is checked in the archive first and
    // then in the table, as either could be updated without the other.
    EXPECT_EQ(LookInto(form->Archiving().Archive()).back().note, QStringLiteral("test 4711"));
    EXPECT_EQ(table().item(window().RowOf(ids[2]), 7)->text(), QStringLiteral("test 4711"));
    EXPECT_EQ(table().currentRow(), window().RowOf(ids[2])) << "the row stays selected";

    dialogs.answer.reset();  // cancelled: the note stays
    window().ui.NoteButton->click();
    EXPECT_EQ(LookInto(form->Archiving().Archive()).back().note, QStringLiteral("test 4711"));
}

TEST_F(RecordingsWindowTest, ExportsBothCsvFiles) {
    Select(ids[1]);
    // The second name has no extension; the file is looked for below as analysis.csv, so ".csv"
    // must be added on saving.
    save.answers << dir.filePath(QStringLiteral("logger.csv")) << dir.filePath(QStringLiteral("analysis"));
    window().ui.ExportButton->click();
    window().ui.AnalysisButton->click();
    ASSERT_EQ(save.shown.size(), 2u);
    // The suggested name carries the unit and the day the recording began, 10 March, not the
    // download's 11 March.
    EXPECT_EQ(save.shown[0].fileName, QStringLiteral("ZORV10_U07_20260310.csv"));
    EXPECT_EQ(save.shown[1].fileName, QStringLiteral("ZORV10_U07_20260310-analysis.csv"));
    QFile logger(dir.filePath(QStringLiteral("logger.csv"))), analysis(dir.filePath(QStringLiteral("analysis.csv")));
    ASSERT_TRUE(logger.open(QIODevice::ReadOnly));
    // The logger's CSV is the archived listing unchanged, byte for byte.
    EXPECT_EQ(logger.readAll(), listings[1]);
    ASSERT_TRUE(analysis.open(QIODevice::ReadOnly));
    const QByteArray text = analysis.readAll();
    EXPECT_TRUE(text.startsWith("time,x_g,y_g,z_g,temperature_c,irregular\r\n")) << text.left(60).toStdString();
    // One heading line and 30 records.
    EXPECT_EQ(text.count('\n'), 31);
}

// The report of an archived recording: named as the CSV with "-report.pdf",
// a PDF whose header names the archived logger, in the window's language.
TEST_F(RecordingsWindowTest, ExportsTheShockReport) {
    Select(ids[1]);
    save.answers << dir.filePath(QStringLiteral("shocks"));
    window().ui.ReportButton->click();
    ASSERT_EQ(save.shown.size(), 1u);
    EXPECT_EQ(save.shown[0].fileName, QStringLiteral("ZORV10_U07_20260310-report.pdf"));
    const QString path = dir.filePath(QStringLiteral("shocks.pdf"));
    ASSERT_TRUE(QFile::exists(path)) << dialogs.messages.join('\n').toStdString();
    QProcess p;
    // Needs the pdftotext tool on the path; the "-" sends the text to standard output. If the tool
    // cannot be started, waitForFinished() returns false and the test stops there.
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Text taken from a PDF can hold compatibility forms of characters, such as radicals in place
    // of ideographs. KC normalization folds them into the usual ones, so that the searches below
    // can match.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(text.contains(QStringLiteral("衝撃レポート"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("07"))) << text.toStdString();
}

TEST_F(RecordingsWindowTest, DeletesOnlyAfterYes) {
    Select(ids[0]);
    dialogs.confirmAnswer = false;
    window().ui.DeleteButton->click();
    ASSERT_EQ(dialogs.questions.size(), 1);
    // The question names the recording by its note, so the user sees what would be lost.
    EXPECT_TRUE(dialogs.questions[0].contains(QStringLiteral("shipment 12"))) << dialogs.questions[0].toStdString();
    EXPECT_EQ(table().rowCount(), 3);
    dialogs.confirmAnswer = true;
    window().ui.DeleteButton->click();
    EXPECT_EQ(table().rowCount(), 2);
    EXPECT_EQ(window().RowOf(ids[0]), -1);
    // A row missing from the table could also be a filter's doing, so the archive itself is asked.
    EXPECT_TRUE(GetFault(form->Archiving().Archive(), ids[0]).contains(QStringLiteral("no archived recording")));

    table().clearSelection();
    // Clearing the selection leaves the current cell where it was, so that is unset as well.
    table().setCurrentCell(-1, -1);
    window().ui.DeleteButton->click();  // nothing selected: nothing asked
    // Still the two from before, one answered no and one yes.
    EXPECT_EQ(dialogs.questions.size(), 2);
}

TEST_F(RecordingsWindowTest, ShowsInEnglish) {
    ScopedLanguage english(UiLanguage::English);
    ASSERT_TRUE(english.Loaded());
    form->Recordings().close();
    // The fixture's form was made before the language changed, so a second one is built under
    // English on the same fakes and the same archive.
    TForm1 fresh({port, catalog, dialogs, [this] { return clock; }, [this] { return screen; }});
    RecordingsWindow& w = fresh.Recordings();
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Recordings"));
    EXPECT_EQ(w.ui.OpenButton->text(), QStringLiteral("Open"));
    EXPECT_EQ(w.ui.TableRecordings->horizontalHeaderItem(0)->text(), QStringLiteral("Downloaded"));
    EXPECT_EQ(w.ui.StatusLabel->text(), QStringLiteral("3 recordings"));
    // One match, to check the singular; the count before it took the plural.
    w.ui.UnitFilter->setValue(7);
    EXPECT_EQ(w.ui.StatusLabel->text(), QStringLiteral("1 recording"));
    w.ui.UnitFilter->setValue(0);
    // Covers Japanese punctuation, both kana and the common ideographs, so a cell left
    // untranslated, such as a state of "完了", is caught.
    const QRegularExpression japanese(QStringLiteral("[\\x{3000}-\\x{30FF}\\x{4E00}-\\x{9FFF}]"));
    for (int row = 0; row < w.ui.TableRecordings->rowCount(); ++row)
        for (int column = 0; column < w.ui.TableRecordings->columnCount(); ++column)
            EXPECT_FALSE(w.ui.TableRecordings->item(row, column)->text().contains(japanese));
}

// Puts a file that is no SQLite database where the archive is expected, before the form is made.
class DamagedArchive : public Form1Fixture {
protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("recordings.sqlite"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 4096 equal bytes lack the header every SQLite file begins with, so it cannot be read as
        // a database.
        file.write(QByteArray(4096, '\x11'));
        file.close();
        saved = qgetenv("ZORV_ARCHIVE");
        qputenv("ZORV_ARCHIVE", path.toUtf8());
        Form1Fixture::SetUp();
    }
    void TearDown() override { qputenv("ZORV_ARCHIVE", saved); }
    QTemporaryDir dir;
    QString path;
    QByteArray saved;
};

TEST_F(DamagedArchive, IsToldAndLeftAlone) {
    const QByteArray before = QByteArray(4096, '\x11');
    RecordingsWindow& w = form->Recordings();
    w.show();
    EXPECT_EQ(w.ui.TableRecordings->rowCount(), 0);
    EXPECT_TRUE(w.ui.StatusLabel->text().contains(QStringLiteral("damaged"))) << w.ui.StatusLabel->text().toStdString();
    // With no row to act on, neither button may lead to a question.
    w.ui.OpenButton->click();
    w.ui.DeleteButton->click();
    EXPECT_TRUE(dialogs.questions.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file must keep its bytes: a damaged archive is neither replaced by a new one nor written
    // to, so whatever it holds stays available to the user.
    EXPECT_EQ(file.readAll(), before);
}

}  // namespace
}  // namespace zorv::test
