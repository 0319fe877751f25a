/*
 * Lists the recording archive in a table and acts on the selected row. Refresh asks the archive
 * for the entries that match the filter widgets and rebuilds the rows; the Downloaded cell of each
 * row carries the entry's ID and the side the list came from. The actions read that pair back
 * through Selected, and opening and both exports then load the whole entry through FetchSelected.
 * Note changes and deletions go to the archive first, then Refresh redraws the table, and an error
 * is told last because Refresh writes the status line itself. Both exports share one save dialog,
 * so each sets it up in full.
 */
#include "ui/data/RecordingsWindow.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QTableWidgetItem>
#include <algorithm>

#include "analysis/ShockEvents.h"
#include "archive/RecordingArchive.h"
#include "core/Listing.h"
#include "data/AnalysisExport.h"
#include "data/ListingArchive.h"
#include "data/ListingFile.h"
#include "platform/Dialogs.h"
#include "platform/PlatformError.h"
#include "report/ShockReport.h"
#include "ui/widgets/FileDialog.h"

namespace zorv {
namespace {

// The ID and the side are stored on the Downloaded cell alone, so code that looks up a row's entry
// has to read that column.
constexpr int kIdRole = Qt::UserRole;
constexpr int kSideRole = Qt::UserRole + 1;
constexpr int kSortRole = Qt::UserRole + 2;

// The order has to match the columns of the designed table, since these values are used directly
// as column numbers.
enum Column { Downloaded, Unit, Model, FirstSample, Length, Samples, Complete, Note };

// A cell that sorts by its key (numbers, instants) rather than its text.
class Cell : public QTableWidgetItem {
public:
    // Without a separate key the table would compare the shown text, where "10" comes before "9".
    Cell(const QString& text, const QVariant& key) : QTableWidgetItem(text) { setData(kSortRole, key); }
    // Two cells with keys compare by key; if either has none, the comparison falls back to the
    // base class.
    bool operator<(const QTableWidgetItem& other) const override {
        const QVariant a = data(kSortRole), b = other.data(kSortRole);
        if (a.isValid() && b.isValid()) return QVariant::compare(a, b) == QPartialOrdering::Less;
        return QTableWidgetItem::operator<(other);
    }
};

// Gives the time from first to last sample as a clock text, with a day count in front from 24
// hours on, and the same length in seconds as the sort key. A span of 90061 s becomes one day and
// 01:01:01.
QString LengthText(const RecordingDescription& d, qint64* seconds) {
    *seconds = -1;
    // A missing time leaves the key at -1, so unknown lengths sort below a real length of 0 s.
    if (!d.firstSample.isValid() || !d.lastSample.isValid()) return QStringLiteral("-");
    // A last sample earlier than the first counts as length 0, which keeps the divisions below
    // free of negative parts.
    const qint64 s = qMax<qint64>(0, d.firstSample.secsTo(d.lastSample));
    *seconds = s;
    // The hours wrap at 24 because whole days are split off below: 90061 / 3600 is 25, shown as
    // 01.
    const QString clock = QStringLiteral("%1:%2:%3")
                              .arg(s / 3600 % 24, 2, 10, QLatin1Char('0'))
                              .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                              .arg(s % 60, 2, 10, QLatin1Char('0'));
    return s >= 86400 ? QCoreApplication::translate("RecordingsWindow", "%1日 %2").arg(s / 86400).arg(clock) : clock;
}

// Suggests a file name from model, unit and day, such as ZORVX_U7_20240305.csv for model X, unit
// 7. Without a unit the archive ID takes their place, as in ZORV-archive-42.csv. The analysis file
// gets its own ending, so the two exports of one recording do not propose the same name.
QString ExportName(const ArchivedRecording& r, bool analysis) {
    const RecordingDescription& d = r.entry.description;
    // The day is that of the first sample; the download's day stands in when no sample time is
    // known.
    const QDateTime day = d.firstSample.isValid() ? d.firstSample : d.downloadedAt;
    const QString name = d.logger.unit.isEmpty()
                             ? QStringLiteral("ZORV-archive-%1").arg(r.entry.id)
                             : QStringLiteral("ZORV%1_U%2_%3")
                                   .arg(d.logger.model, d.logger.unit, day.toString(QStringLiteral("yyyyMMdd")));
    return name + (analysis ? QStringLiteral("-analysis.csv") : QStringLiteral(".csv"));
}

}  // namespace

// save_ points at the dialog behind parts_, which is initialised before it; UseSaveDialog can
// point it elsewhere later. The dialog belongs to the caller and has to outlive this window.
RecordingsWindow::RecordingsWindow(Parts parts, QWidget* parent)
    : DesignedWindow(parent), parts_(std::move(parts)), save_(&parts_.saveDialog) {
    setWindowFlag(Qt::Window);
    for (QDateEdit* edit : {ui.SinceEdit, ui.UntilEdit})
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")) + 48);
    // The dates are set before the signals are connected below, so building the window does not
    // yet query the archive.
    ui.SinceEdit->setDate(QDate::currentDate().addMonths(-1));
    ui.UntilEdit->setDate(QDate::currentDate());
    ui.TableRecordings->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui.TableRecordings->horizontalHeader()->setStretchLastSection(true);
    // This sets the header's sort indicator, which Refresh reads and applies again after each
    // rebuild; newest downloads therefore come first until the user picks another column.
    ui.TableRecordings->sortByColumn(Downloaded, Qt::DescendingOrder);
    // The slot takes no arguments, so one lambda serves signals that carry a number, a date, a
    // state or a text.
    const auto refresh = [this] { Refresh(); };
    connect(ui.UnitFilter, &QSpinBox::valueChanged, this, refresh);
    connect(ui.SinceCheck, &QCheckBox::toggled, ui.SinceEdit, &QWidget::setEnabled);
    connect(ui.UntilCheck, &QCheckBox::toggled, ui.UntilEdit, &QWidget::setEnabled);
    connect(ui.SinceCheck, &QCheckBox::toggled, this, refresh);
    connect(ui.UntilCheck, &QCheckBox::toggled, this, refresh);
    connect(ui.SinceEdit, &QDateEdit::dateChanged, this, refresh);
    connect(ui.UntilEdit, &QDateEdit::dateChanged, this, refresh);
    connect(ui.NoteFilter, &QLineEdit::textChanged, this, refresh);
    connect(ui.OpenButton, &QPushButton::clicked, this, [this] { OpenSelected(); });
    connect(ui.TableRecordings, &QTableWidget::cellDoubleClicked, this, [this] { OpenSelected(); });
    connect(ui.NoteButton, &QPushButton::clicked, this, [this] { EditNote(); });
    connect(ui.ExportButton, &QPushButton::clicked, this, [this] { Export(false); });
    connect(ui.AnalysisButton, &QPushButton::clicked, this, [this] { Export(true); });
    connect(ui.ReportButton, &QPushButton::clicked, this, [this] { ExportReport(); });
    connect(ui.DeleteButton, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(ui.CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

// Rereads the archive at each show, so entries added while the window was closed appear. Size and
// position are set the first time and then left to the user.
void RecordingsWindow::showEvent(QShowEvent* event) {
    DesignedWindow::showEvent(event);
    if (!placed_) {
        // The first time in the middle of the screen, as large as it allows.
        placed_ = true;
        if (const QScreen* shown = screen()) {
            const QRect area = shown->availableGeometry();
            // The designed size is kept unless it exceeds nine tenths of the free screen area: on
            // 1920 by 1040 the limit is 1728 by 936. The move below uses the size after this step.
            resize(std::min(width(), area.width() * 9 / 10), std::min(height(), area.height() * 9 / 10));
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    Refresh();
}

void RecordingsWindow::Tell(const QString& text) { ui.StatusLabel->setText(text); }

// Rebuilds the table from the archive and keeps the user's sort column and order. The rows are new
// afterwards, so the earlier selection is gone; a caller that wants it back has to find the row
// again with RowOf.
void RecordingsWindow::Refresh() {
    ArchiveFilter filter;
    // A value of 0 in the unit box means no unit filter.
    if (ui.UnitFilter->value() > 0) filter.unit = ui.UnitFilter->value();
    if (ui.SinceCheck->isChecked()) filter.since = QDateTime(ui.SinceEdit->date(), QTime(0, 0), Qt::UTC);
    // The upper bound is the start of the following day, so that the whole chosen day lies before
    // it: 2024-03-05 gives 2024-03-06 00:00.
    if (ui.UntilCheck->isChecked()) filter.until = QDateTime(ui.UntilEdit->date().addDays(1), QTime(0, 0), Qt::UTC);
    filter.noteContains = ui.NoteFilter->text();
    filter.order = ArchiveFilter::Order::Downloaded;
    const auto answer = parts_.archive().List(filter);

    QTableWidget& table = *ui.TableRecordings;
    const int sortColumn = table.horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder sortOrder = table.horizontalHeader()->sortIndicatorOrder();
    // With sorting on, placing a cell in the sort column could move its row at once, and the
    // remaining cells of that entry would land in another row.
    table.setSortingEnabled(false);
    table.setRowCount(0);
    // On a failed query the table stays empty and the problem replaces the count; sorting has to
    // be switched on again on this path too.
    if (!answer.ok()) {
        Tell(ArchiveProblemText(answer.problem));
        table.setSortingEnabled(true);
        return;
    }
    table.setRowCount(int(answer.value.size()));
    int row = 0;
    for (const ArchiveEntry& e : answer.value) {
        const RecordingDescription& d = e.description;
        const QDateTime downloaded = d.downloadedAt.toLocalTime();
        auto* first =
            new Cell(downloaded.toString(QStringLiteral("yyyy/MM/dd hh:mm")), d.downloadedAt.toMSecsSinceEpoch());
        first->setData(kIdRole, e.id);
        // One answer has one side, so the rows of a table share it, and an ID is enough for RowOf
        // to find its row.
        first->setData(kSideRole, int(answer.side));
        table.setItem(row, Downloaded, first);
        // A unit that is not a number gets the key 0 and sorts with the lowest.
        table.setItem(row, Unit, new Cell(d.logger.unit, d.logger.unit.toInt()));
        table.setItem(row, Model, new QTableWidgetItem(d.logger.model));
        // A missing first sample shows a dash and has the key -1, one millisecond before 1970,
        // which puts it ahead of later times in ascending order.
        table.setItem(row, FirstSample,
                      new Cell(d.firstSample.isValid() ? d.firstSample.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"))
                                                       : QStringLiteral("-"),
                               d.firstSample.isValid() ? d.firstSample.toMSecsSinceEpoch() : -1));
        qint64 seconds = 0;
        const QString length = LengthText(d, &seconds);
        table.setItem(row, Length, new Cell(length, seconds));
        auto* samples = new Cell(QString::number(d.sampleCount), d.sampleCount);
        samples->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table.setItem(row, Samples, samples);
        // This cell and the model and note cells have no key and sort by their text.
        auto* complete = new QTableWidgetItem(
            d.end == RecordingEnd::Complete  ? QCoreApplication::translate("RecordingsWindow", "完了")
            : d.end == RecordingEnd::Unknown ? QStringLiteral("-")
                                             : QCoreApplication::translate("RecordingsWindow", "途中"));
        complete->setToolTip(RecordingEndText(d.end));
        table.setItem(row, Complete, complete);
        // Line breaks in a note become blanks so that it stays on one line of the table.
        table.setItem(row, Note, new QTableWidgetItem(QString(d.note).replace(u'\n', u' ')));
        ++row;
    }
    table.setSortingEnabled(true);
    table.sortByColumn(sortColumn, sortOrder);
    const int count = static_cast<int>(answer.value.size());
    QString status = QCoreApplication::translate("RecordingsWindow", "%n 件", nullptr, count);
    // A problem with the server does not make the answer fail: the rows are then those of this
    // PC's archive, and the status says so after the count.
    if (answer.serverProblem)
        status += QStringLiteral("  ") +
                  QCoreApplication::translate("RecordingsWindow", "This PC's archive; the lab's server: %1")
                      .arg(ArchiveProblemText(answer.serverProblem));
    Tell(status);
}

// Searches the rows one by one, because sorting changes where an entry stands.
int RecordingsWindow::RowOf(qint64 id) const {
    for (int row = 0; row < ui.TableRecordings->rowCount(); ++row)
        if (IdAt(row) == id) return row;
    return -1;
}

// Gives 0 for a row that does not exist.
qint64 RecordingsWindow::IdAt(int row) const {
    const QTableWidgetItem* item = ui.TableRecordings->item(row, Downloaded);
    return item ? item->data(kIdRole).toLongLong() : 0;
}

// A table can keep a current row after its selection was cleared, so both are tested. The outputs
// are written only when the result is true.
bool RecordingsWindow::Selected(qint64* id, int* side) const {
    const QTableWidgetItem* item = ui.TableRecordings->item(ui.TableRecordings->currentRow(), Downloaded);
    if (!item || ui.TableRecordings->selectedItems().isEmpty()) return false;
    *id = item->data(kIdRole).toLongLong();
    *side = item->data(kSideRole).toInt();
    return true;
}

// Without a selection it returns nothing and leaves the status as it was; a read that fails puts
// the archive's problem there. The stored side sends the read to the archive the row was listed
// from.
std::optional<ArchivedRecording> RecordingsWindow::FetchSelected() {
    qint64 id = 0;
    int side = 0;
    if (!Selected(&id, &side)) return std::nullopt;
    auto got = parts_.archive().Get(ArchiveSide(side), id);
    if (!got.ok()) {
        Tell(ArchiveProblemText(got.problem));
        return std::nullopt;
    }
    return std::move(got.value);
}

// Parses the stored bytes and replaces the listing with them. The title is set after the new
// content, and the opened callback, which may be empty, comes last so that it finds both in place.
void RecordingsWindow::OpenSelected() {
    const std::optional<ArchivedRecording> got = FetchSelected();
    if (!got) return;
    const QByteArray& bytes = got->listing;
    LoadedListing loaded = ReadListingBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    const RecordingDescription& d = got->entry.description;
    parts_.ctx.Memo1.ReplaceAll(std::move(loaded.recording), loaded.finalLineEnd);
    parts_.ctx.Memo1.SetSourceTitle(d.logger.model + d.logger.unit);
    if (parts_.opened) parts_.opened();
}

// Takes the ID and side before the dialog opens, stores the new note and selects the same entry in
// the rebuilt table.
void RecordingsWindow::EditNote() {
    qint64 id = 0;
    int side = 0;
    if (!Selected(&id, &side)) return;
    const QTableWidgetItem* current = ui.TableRecordings->item(ui.TableRecordings->currentRow(), Note);
    const auto note = parts_.ctx.dialogs.InputQuery(
        QCoreApplication::translate("RecordingsWindow", "メモ"),
        QCoreApplication::translate("RecordingsWindow", "記録のメモ（出荷番号、試験番号など）"),
        current ? current->text() : QString());
    // A cancelled dialog leaves both archive and table alone.
    if (!note) return;
    const auto done = parts_.archive().SetNote(ArchiveSide(side), id, *note);
    Refresh();
    if (!done.ok()) Tell(ArchiveProblemText(done.problem));
    const int row = RowOf(id);
    // The new note may no longer match the note filter; the entry is then not in the table and
    // nothing is selected.
    if (row >= 0) ui.TableRecordings->selectRow(row);
}

// The plain export writes the stored listing's bytes as they are; the analysis export parses them
// and writes the computed text instead.
void RecordingsWindow::Export(bool analysis) {
    const std::optional<ArchivedRecording> got = FetchSelected();
    if (!got) return;
    const QByteArray& listing = got->listing;
    std::string bytes(listing.constData(), std::size_t(listing.size()));
    if (analysis) {
        const AnalysisText text = AnalysisCsv(ReadListingBytes(bytes).recording);
        // A recording that cannot be analysed ends here, before the user is asked for a file name.
        if (!text.problem.isEmpty()) {
            parts_.ctx.dialogs.ShowMessage(text.problem);
            return;
        }
        bytes = text.bytes;
    }
    // ExportReport sets up the same dialog for PDF, so the filter, the extension and the names are
    // set again here; otherwise its "pdf" extension would carry over.
    save_->Options = FileDialog::OverwritePrompt;
    save_->Filter = (analysis ? QCoreApplication::translate("RecordingsWindow", "Analysis CSV, UTF-8")
                              : QCoreApplication::translate("RecordingsWindow", "CSV files")) +
                    QStringLiteral(" (*.csv)|*.csv");
    save_->FilterIndex = 1;
    save_->FilterFileNames = {};
    save_->DefaultExt.clear();
    save_->FileName = ExportName(*got, analysis);
    if (!save_->Execute()) return;
    const QString path = CsvSavePath(save_->FileName);
    try {
        // A failed write throws and skips the saved message.
        SaveFileBytes(path, bytes);
        Tell(QCoreApplication::translate("RecordingsWindow", "%1 に保存しました").arg(path));
    } catch (const PlatformError& e) {
        parts_.ctx.dialogs.ShowMessage(QString::fromUtf8(e.what()));
    }
}

// The shock report of the selected recording, at the logger's detection
// threshold where the archive knows it, with the download's description in
// its header and in the window's language.
void RecordingsWindow::ExportReport() {
    const std::optional<ArchivedRecording> got = FetchSelected();
    if (!got) return;
    const QByteArray& bytes = got->listing;
    const Recording recording =
        ReadListingBytes(std::string_view(bytes.constData(), std::size_t(bytes.size()))).recording;
    const RecordingDescription& d = got->entry.description;
    const ShockSeries series = MakeShockSeries(recording);
    bool thresholdKnown = false;
    // An empty or non-numeric threshold leaves the flag false, and DefaultThresholdG is then
    // called without a logger value.
    const int thresholdCounts = d.settings.threshold.toInt(&thresholdKnown);
    const ShockAnalysis analysis = AnalyseShocks(
        series,
        DefaultThresholdG(thresholdKnown ? std::optional<int>(thresholdCounts) : std::nullopt, series.countsPerG));

    ReportRequest request;
    // The request holds pointers to these two locals, so both have to live until SaveShockReport
    // has returned.
    request.series = &series;
    request.analysis = &analysis;
    request.source = ReportSourceOf(recording);
    // The archive's description wins over what the listing itself says, but an empty field in it
    // must not wipe out a value found there.
    if (!d.logger.model.isEmpty()) request.source.model = d.logger.model;
    if (!d.logger.unit.isEmpty()) request.source.unit = d.logger.unit;
    request.source.interval = d.settings.interval;
    request.source.sampling = d.settings.sampling;
    // An entry that came from a file gets no download time in the report.
    if (d.origin != RecordingOrigin::File) request.source.downloaded = d.downloadedAt.toLocalTime();
    request.source.thresholdOrigin = thresholdKnown ? ThresholdOrigin::Logger : ThresholdOrigin::Default;
    // The events window's translation names the window's language.
    request.language = QCoreApplication::translate("EventsWindow", "ja") == QStringLiteral("en")
                           ? ReportLanguage::English
                           : ReportLanguage::Japanese;

    save_->Options = FileDialog::OverwritePrompt;
    save_->Filter = QCoreApplication::translate("EventsWindow", "PDF 文書 (*.pdf)|*.pdf");
    save_->FilterIndex = 1;
    save_->FilterFileNames = {};
    save_->DefaultExt = QStringLiteral("pdf");
    save_->FileName = ReportPathBeside(ExportName(*got, false));
    if (!save_->Execute()) return;
    QString path = save_->FileName;
    // The extension is compared without regard to case: "a.PDF" stays, while "a.csv" becomes
    // "a.csv.pdf".
    if (QFileInfo(path).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    try {
        SaveShockReport(request, path);
        Tell(QCoreApplication::translate("RecordingsWindow", "%1 に保存しました").arg(path));
    } catch (const PlatformError& e) {
        parts_.ctx.dialogs.ShowMessage(QString::fromUtf8(e.what()));
    }
}

// Asks with the row's time, unit and note, so the user can tell which recording is meant, and
// deletes after a yes. The cells can be read without a check because Refresh fills these columns
// in each row.
void RecordingsWindow::DeleteSelected() {
    qint64 id = 0;
    int side = 0;
    if (!Selected(&id, &side)) return;
    const int row = ui.TableRecordings->currentRow();
    const QString what =
        QStringLiteral("%1  %2  %3")
            .arg(ui.TableRecordings->item(row, Downloaded)->text(), ui.TableRecordings->item(row, Unit)->text(),
                 ui.TableRecordings->item(row, Note)->text());
    if (!parts_.ctx.dialogs.Confirm(
            QCoreApplication::translate("RecordingsWindow", "この記録をアーカイブから削除しますか？\n%1")
                .arg(what.trimmed())))
        return;
    const auto done = parts_.archive().Delete(ArchiveSide(side), id);
    // The table is reread after a failure as well, and the error is told afterwards so that the
    // new count does not overwrite it.
    Refresh();
    if (!done.ok()) Tell(ArchiveProblemText(done.problem));
}

}  // namespace zorv
