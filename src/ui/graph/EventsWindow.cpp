/*
 * Finds the shock events in the graph's recording, lists them in a sortable table and ties the
 * table to the graph. Reload turns the graph's lines into a series and picks a threshold;
 * Recompute analyses the series and hands the result to the table model, and runs again at each
 * threshold change. The model shows the window's own series and analysis through pointers, and a
 * sorting proxy sits between it and the view, so a view row has to be mapped back before it can
 * serve as an event index. Choosing a row writes statistics and marker position into the shared
 * graph state. The report is made from the same series and analysis that the table shows.
 */
#include "ui/graph/EventsWindow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include "core/Handlers.h"
#include "core/ListingDocument.h"
#include "core/LoggerModel.h"
#include "platform/Dialogs.h"
#include "platform/PlatformError.h"
#include "platform/TextCodec.h"
#include "report/ShockReport.h"
#include "ui/graph/GraphState.h"
#include "ui/graph/TForm2.h"
#include "ui/widgets/FileDialog.h"

namespace zorv {
namespace {

// Texts of the window's context; lupdate reads them through QT_TRANSLATE_NOOP.
QString Tr(const char* text) { return QCoreApplication::translate("EventsWindow", text); }
QString Time(std::int64_t ms) { return QString::fromStdString(FormatShockTime(ms)); }
QString Duration(std::int64_t ms) { return QString::fromStdString(FormatDuration(ms)); }
QString Signed(double g) { return QString::fromStdString(FormatSignedG(g)); }

}  // namespace

// ---- The table ----------------------------------------------------------------

void EventTableModel::Set(const ShockSeries* series, const ShockAnalysis* analysis) {
    beginResetModel();
    series_ = series;
    analysis_ = analysis;
    endResetModel();
}

// A table has no child rows, hence 0 below a valid parent. Before the first Set there is no
// analysis and the table is empty.
int EventTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !analysis_ ? 0 : static_cast<int>(analysis_->events.size());
}

int EventTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Columns; }

// Answers with formatted text for display and with raw numbers for sorting. Model rows follow the
// order of the analysis's events, so a row number here is an event index.
QVariant EventTableModel::data(const QModelIndex& index, int role) const {
    if (!analysis_ || !series_ || !index.isValid() || std::size_t(index.row()) >= analysis_->events.size()) return {};
    const ShockEvent& e = analysis_->events[std::size_t(index.row())];
    const ShockSeries& s = *series_;
    if (role == Qt::TextAlignmentRole)
        return index.column() == Start ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == kSortRole) {
        switch (index.column()) {
            // Both columns sort by the event's place in the analysis.
            case Number:
            case Start:
                return QVariant::fromValue<qlonglong>(index.row());
            case Duration:
                return QVariant::fromValue<qlonglong>(e.durationMs);
            // The three peak columns have to stay next to each other in X, Y, Z order, because the
            // distance from PeakX is the index into peakCounts. The sort ignores the sign: a peak
            // of -5 g ranks above one of 3 g.
            case PeakX:
            case PeakY:
            case PeakZ:
                return std::abs(e.peakCounts[std::size_t(index.column() - PeakX)]);
            case Vector:
                // Squares rank in the same order as the magnitudes, so no root is needed for
                // sorting.
                return e.peakVectorSquare;
            case Axis:
                return int(e.dominant);
            case Temperature:
                // An event without a temperature counts as -10000 °C (-100000 tenths), below any
                // real reading.
                return e.temperatureTenths.value_or(-100000);
            case Irregular:
                return e.irregular;
            default:
                return {};
        }
    }
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case Number:
            return index.row() + 1;
        case Start:
            return Time(e.startMs);
        case Duration:
            // Inside this class the column name Duration hides the helper function, hence the
            // qualified call.
            return ::zorv::Duration(e.durationMs);
        case PeakX:
        case PeakY:
        case PeakZ:
            return Signed(s.InG(e.peakCounts[std::size_t(index.column() - PeakX)]));
        case Vector:
            return QString::number(VectorG(e.peakVectorSquare, s.countsPerG), 'f', 2);
        case Axis:
            return QString::fromLatin1(ShockAxisName(e.dominant));
        case Temperature:
            // Temperatures are kept in tenths of a degree: 235 is shown as 23.5.
            return e.temperatureTenths ? QString::number(*e.temperatureTenths / 10.0, 'f', 1) : QStringLiteral("-");
        case Irregular:
            return e.irregular ? Tr(QT_TRANSLATE_NOOP("EventsWindow", "あり")) : QString();
        default:
            return {};
    }
}

// Row headers and other roles keep the base class's answers.
QVariant EventTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        case Number:
            return Tr(QT_TRANSLATE_NOOP("EventsWindow", "番号"));
        case Start:
            return Tr(QT_TRANSLATE_NOOP("EventsWindow", "開始"));
        case Duration:
            return Tr(QT_TRANSLATE_NOOP("EventsWindow", "継続時間"));
        case PeakX:
            return QStringLiteral("X (g)");
        case PeakY:
            return QStringLiteral("Y (g)");
        case PeakZ:
            return QStringLiteral("Z (g)");
        case Vector:
            return Tr(QT_TRANSLATE_NOOP("EventsWindow", "合成 (g)"));
        case Axis:
            return Tr(QT_TRANSLATE_NOOP("EventsWindow", "軸"));
        case Temperature:
            return Tr(QT_TRANSLATE_NOOP("EventsWindow", "温度 (°C)"));
        case Irregular:
            return Tr(QT_TRANSLATE_NOOP("EventsWindow", "不規則"));
        default:
            return {};
    }
}

// ---- The window ----------------------------------------------------------------

EventsWindow::EventsWindow(TForm2& graphForm, GraphState& graph, const LoggerValues& logger,
                           const ListingDocument& source, Dialogs& dialogs, QWidget* parent)
    : DesignedWindow(parent),
      graphForm_(graphForm),
      graph_(graph),
      logger_(logger),
      source_(source),
      dialogs_(dialogs) {
    setWindowFlag(Qt::Window);
    reportDialog = std::make_unique<QtFileDialog>(QtFileDialog::Kind::Save, this);
    sorted_.setSourceModel(&model_);
    // Without this role the proxy would sort by the display values, and peaks would be compared as
    // text.
    sorted_.setSortRole(EventTableModel::kSortRole);
    ui.eventTable->setModel(&sorted_);
    ui.eventTable->sortByColumn(EventTableModel::Number, Qt::AscendingOrder);
    ui.eventTable->verticalHeader()->setVisible(false);
    ui.eventTable->horizontalHeader()->setStretchLastSection(true);
    // Tab then leaves the table for the next control and does not step through its cells.
    ui.eventTable->setTabKeyNavigation(false);
    ui.summaryLabel->setWordWrap(true);

    connect(ui.thresholdBox, &QDoubleSpinBox::valueChanged, this, [this](double g) {
        // Reload sets the box from code, and the flag keeps that from being taken for a change by
        // the user.
        if (!settingThreshold_) RunHandler(dialogs_, [this, g] { ThresholdChanged(g); });
    });
    connect(ui.sortBox, &QComboBox::currentIndexChanged, this, [this](int which) {
        // The second entry of the box puts the strongest events first; any other choice returns to
        // the order of the recording.
        if (which == 1)
            ui.eventTable->sortByColumn(EventTableModel::Vector, Qt::DescendingOrder);
        else
            ui.eventTable->sortByColumn(EventTableModel::Number, Qt::AscendingOrder);
    });
    // The selection model is created by setModel, so this has to come after it; another setModel
    // call would need the connection made anew.
    connect(ui.eventTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                RunHandler(dialogs_, [this, current] { OnCurrentRowChanged(current); });
            });
    // Activating the row that is already current changes no row and sends no signal above; this
    // connection lets the user bring its event back into the graph.
    connect(ui.eventTable, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { RunHandler(dialogs_, [this, index] { OnCurrentRowChanged(index); }); });
    connect(ui.reportButton, &QPushButton::clicked, this, [this] { RunHandler(dialogs_, [this] { ReportClick(); }); });
}

EventsWindow::~EventsWindow() = default;

// Without a translation loaded, Qt returns the key "ja" itself, so everything but an "en" answer
// means Japanese.
ReportLanguage EventsWindow::WindowLanguage() {
    // The translation names its language; the design's texts are Japanese.
    return Tr(QT_TRANSLATE_NOOP("EventsWindow", "ja")) == QStringLiteral("en") ? ReportLanguage::English
                                                                               : ReportLanguage::Japanese;
}

// Starts over from the graph's present recording: series, scale, threshold, events, then both
// summaries. It has to run after the graph's lines change, since series_ is built from them here
// and nowhere else in this code.
void EventsWindow::Reload() {
    // The graph's line total is held between 0 and the number of lines present, so the slice below
    // cannot reach past the end.
    const int total = std::clamp<int>(graph_.GraphLineTotal, 0, int(graph_.GraphLines.Count()));
    const Recording& lines = graph_.GraphLines;
    series_ = std::size_t(total) == lines.Count() ? MakeShockSeries(lines)
                                                  : MakeShockSeries(lines.Slice(0, std::size_t(total)));
    // A recording that does not state its scale is read with the logger's, if that is positive.
    // countsPerGKnown stays false, so the summary still marks the scale as assumed.
    if (!series_.countsPerGKnown && logger_.countsPerG > 0) series_.countsPerG = logger_.countsPerG;
    std::optional<int> logger;
    // The logger's own threshold is asked for only when the recording came from a logger and the
    // callback is set.
    if (lines.source.kind == RecordingSource::Kind::Logger && loggerThresholdCounts) logger = loggerThresholdCounts();
    // An unknown scale is passed as 0, not as the assumed one: a logger threshold is in counts and
    // means no fixed g value without a stated scale.
    const double threshold = DefaultThresholdG(logger, series_.countsPerGKnown ? series_.countsPerG : 0);
    thresholdFromLogger_ = logger && *logger > 0 && series_.countsPerGKnown;
    // setValue sends valueChanged. Without the flag ThresholdChanged would run and clear
    // thresholdFromLogger_, which has just been set.
    settingThreshold_ = true;
    ui.thresholdBox->setValue(threshold);
    settingThreshold_ = false;
    // The value is read back from the box, which rounds to its decimals and keeps to its range;
    // the analysis then uses exactly what the user sees.
    Recompute(ui.thresholdBox->value());
    ShowSummary();
    // The columns fit the recording's texts once; a threshold change keeps them.
    ui.eventTable->resizeColumnsToContents();
}

// From here on the threshold counts as the user's, even if it is set back to the logger's value;
// Reload decides anew.
void EventsWindow::ThresholdChanged(double g) {
    thresholdFromLogger_ = false;
    Recompute(g);
}

// Needs series_ filled by Reload. The reset in Set drops the table's current row, so no event is
// chosen after a new threshold.
void EventsWindow::Recompute(double thresholdG) {
    analysis_ = AnalyseShocks(series_, thresholdG);
    model_.Set(&series_, &analysis_);
    ShowEventSummary();
}

// Writes the recording's overall figures as an HTML table. It reads analysis_.summary, so
// Recompute has to run before it.
void EventsWindow::ShowSummary() {
    const ShockSummary& s = analysis_.summary;
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    // A row has five cells: name, maximum with its time, minimum with its time. Values are escaped
    // because they end up in markup, and the single arg call fills all places in one pass, so a
    // percent sign in a value is not taken for a place marker.
    const auto row = [&html](const QString& key, const QString& a, const QString& b = {}, const QString& c = {},
                             const QString& d = {}) {
        html +=
            QStringLiteral(
                "<tr><td><b>%1</b>&nbsp;&nbsp;</td><td align=\"right\">%2</td><td>&nbsp;%3&nbsp;&nbsp;</td>"
                "<td align=\"right\">%4</td><td>&nbsp;%5</td></tr>")
                .arg(key.toHtmlEscaped(), a.toHtmlEscaped(), b.toHtmlEscaped(), c.toHtmlEscaped(), d.toHtmlEscaped());
    };
    // The value spans the four cells to the right of the name, which keeps these rows in line with
    // the five-cell ones.
    const auto wide = [&html](const QString& key, const QString& value) {
        html += QStringLiteral("<tr><td><b>%1</b>&nbsp;&nbsp;</td><td colspan=\"4\">%2</td></tr>")
                    .arg(key.toHtmlEscaped(), value.toHtmlEscaped());
    };
    // With no samples there are no extremes or times to show, so a count of 0 stands in for the
    // whole block.
    if (s.samples == 0) {
        wide(Tr(QT_TRANSLATE_NOOP("EventsWindow", "サンプル数")), QStringLiteral("0"));
    } else {
        wide(Tr(QT_TRANSLATE_NOOP("EventsWindow", "期間")), Time(s.firstMs) + QStringLiteral(" – ") + Time(s.lastMs));
        wide(
            Tr(QT_TRANSLATE_NOOP("EventsWindow", "サンプル数")),
            Tr(QT_TRANSLATE_NOOP("EventsWindow", "%1 (間隔の中央値 %2)")).arg(s.samples).arg(Duration(s.medianStepMs)));
        row(QString(), Tr(QT_TRANSLATE_NOOP("EventsWindow", "最大")), QString(),
            Tr(QT_TRANSLATE_NOOP("EventsWindow", "最小")));
        // The axis letter is counted up from X: 0, 1 and 2 give X, Y and Z.
        for (std::size_t a = 0; a < 3; ++a)
            row(QStringLiteral("%1 (g)").arg(QChar(u'X' + int(a))), Signed(series_.InG(s.maximum[a].value)),
                Time(s.maximum[a].timeMs), Signed(series_.InG(s.minimum[a].value)), Time(s.minimum[a].timeMs));
        if (s.hasTemperature)
            row(Tr(QT_TRANSLATE_NOOP("EventsWindow", "温度 (°C)")),
                QString::number(s.temperatureMax.value / 10.0, 'f', 1), Time(s.temperatureMax.timeMs),
                QString::number(s.temperatureMin.value / 10.0, 'f', 1), Time(s.temperatureMin.timeMs));
        if (s.hasTemperature)
            wide(Tr(QT_TRANSLATE_NOOP("EventsWindow", "平均温度 (°C)")),
                 QString::number(s.temperatureMeanTenths / 10.0, 'f', 1));
        wide(Tr(QT_TRANSLATE_NOOP("EventsWindow", "最大の合成値")),
             QStringLiteral("%1 g  %2")
                 .arg(QString::number(VectorG(s.largestVectorSquare.value, series_.countsPerG), 'f', 2),
                      Time(s.largestVectorSquare.timeMs)));
    }
    // Tells the user that the g values rest on an assumed scale; this row appears for an empty
    // recording too.
    if (!series_.countsPerGKnown)
        wide(Tr(QT_TRANSLATE_NOOP("EventsWindow", "1G あたりのカウント数")),
             Tr(QT_TRANSLATE_NOOP("EventsWindow", "%1 (一覧に記載がないため仮定)")).arg(series_.countsPerG));
    html += QStringLiteral("</table>");
    ui.summaryLabel->setText(html);
}

// Plain text: the threshold box redraws it at every change.
void EventsWindow::ShowEventSummary() {
    const ShockSummary& s = analysis_.summary;
    QString text =
        Tr(QT_TRANSLATE_NOOP("EventsWindow", "イベント数")) + QStringLiteral(": ") +
        Tr(QT_TRANSLATE_NOOP("EventsWindow", "%1 (しきい値以上 %2)")).arg(s.events).arg(Duration(s.timeAboveMs));
    if (!s.histogram.empty()) {
        QStringList bands;
        // Bands without events are left out. A band from 2 to 4 g with three events reads "2–4 g:
        // 3".
        for (const PeakBand& b : s.histogram)
            if (b.events > 0) bands << QStringLiteral("%1–%2 g: %3").arg(b.lowerG).arg(b.upperG).arg(b.events);
        text += QStringLiteral("\n") + Tr(QT_TRANSLATE_NOOP("EventsWindow", "ピーク分布")) + QStringLiteral(": ") +
                bands.join(QStringLiteral(", "));
    }
    ui.eventsLabel->setText(text);
}

// Finds where an event of the analysis stands under the present sorting; an index past the last
// event gives -1.
int EventsWindow::RowOf(std::size_t index) const { return sorted_.mapFromSource(model_.index(int(index), 0)).row(); }

// The index comes from the sorted view, so it is mapped back to the model, where the row number is
// the event index. When no row is current the graph is left as it is.
void EventsWindow::OnCurrentRowChanged(const QModelIndex& current) {
    if (!current.isValid()) return;
    const QModelIndex source = sorted_.mapToSource(current);
    if (source.isValid()) ChooseEvent(std::size_t(source.row()));
}

// Shows one event in the graph: statistics over its span, start and end labels, and the marker on
// its peak. An index outside the present analysis is ignored.
void EventsWindow::ChooseEvent(std::size_t index) {
    if (index >= analysis_.events.size()) return;
    const ShockEvent& e = analysis_.events[index];
    // An event refers to points of the series, whereas the graph's arrays and scroll bar count
    // entries; each point knows its entry, and the two numbers need not agree.
    const auto entry = [this](std::size_t point) { return int(series_.points[point].entry); };
    const int first = entry(e.first), last = entry(e.last), peak = entry(e.peakPoint);
    auto& g = graphForm_.ui;
    // The statistics of the event's span on its dominant axis; the paint
    // leaves them while no bracket is drawn.
    graph_.SelectionWidth = 0;
    graph_.StatAxis = int(e.dominant);
    g.ComboBox2->setCurrentIndex(int(e.dominant));
    const auto& a = graph_.arrays;
    const std::vector<std::int32_t>& axis = e.dominant == ShockAxis::Y   ? a.SampleY
                                            : e.dominant == ShockAxis::Z ? a.SampleZ
                                                                         : a.SampleX;
    // The graph's arrays hold kGraphCapacity entries, so an event beyond them is pulled back to
    // the last one and does not index past the end.
    const int from = std::clamp(first, 0, kGraphCapacity - 1), to = std::clamp(last, 0, kGraphCapacity - 1);
    // The span is given as its first entry and one past its last: an event with the single entry
    // 10 is passed as 10 and 11.
    ComputeStatistics([&axis](int i) { return axis[std::size_t(i)]; }, from, to + 1, g.Edit1->text().toStdString(),
                      graph_.stats);
    const auto label = [&a](int i) {
        const std::string_view text = a.SampleLabel[std::size_t(i)].View();
        return QString::fromLatin1(text.data(), qsizetype(text.size()));
    };
    graph_.SelectionStartText = QCoreApplication::translate("TForm4", "開始:") + label(from);
    graph_.SelectionEndText = QCoreApplication::translate("TForm4", "終了:") + label(to);
    // The marker on the peak.
    QScrollBar& bar = *g.ScrollBar1;
    bar.setValue(std::clamp(peak, bar.minimum(), bar.maximum()));
    // If the bar already stood at the peak, setValue sends no signal, so the repaint is asked for
    // here.
    graphForm_.update();
    // The statistics window may not exist, in which case only the graph shows the event.
    if (QWidget* form4 = graphForm_.StatisticsWindow()) form4->show();
}

// Proposes a name, lets the user choose a file and passes its path to SaveReport.
void EventsWindow::ReportClick() {
    FileDialog& dialog = *reportDialog;
    dialog.Options = FileDialog::OverwritePrompt;
    dialog.Filter = Tr(QT_TRANSLATE_NOOP("EventsWindow", "PDF 文書 (*.pdf)|*.pdf"));
    dialog.DefaultExt = QStringLiteral("pdf");
    const RecordingSource& source = graph_.GraphLines.source;
    QString name;
    // The name comes from the recording's file if it has one, without its folder, otherwise from
    // the listing's title with blanks turned into underscores: "A 12" gives ZORVA_12-report.pdf. A
    // plain name is the last resort.
    if (!source.file.empty())
        name = QFileInfo(ReportPathBeside(QString::fromStdString(source.file))).fileName();
    else if (!source_.SourceTitle().isEmpty())
        name = QStringLiteral("ZORV%1-report.pdf").arg(source_.SourceTitle()).replace(u' ', u'_');
    else
        name = QStringLiteral("ZORV-report.pdf");
    dialog.FileName = name;
    dialog.FilterFileNames = {name};
    if (!dialog.Execute()) return;
    QString path = dialog.FileName;
    // Another suffix is kept and .pdf added behind it, so "shock.v2" becomes "shock.v2.pdf";
    // "shock.PDF" stays as it is.
    if (QFileInfo(path).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    SaveReport(path);
}

// Fills the request from the recording, then adds what the listing and the logger know. The
// request points at this window's series and analysis, so the report shows the events at the
// threshold now in use.
void EventsWindow::SaveReport(const QString& path) {
    ReportRequest request;
    request.series = &series_;
    request.analysis = &analysis_;
    const RecordingSource& source = graph_.GraphLines.source;
    request.source = ReportSourceOf(graph_.GraphLines);
    // The listing's title stands in for the model when the recording names none.
    if (request.source.model.isEmpty() && !source_.SourceTitle().isEmpty())
        request.source.model = source_.SourceTitle();
    if (source.kind == RecordingSource::Kind::Logger && loggerIntervalSampling) {
        const QStringList texts = loggerIntervalSampling();
        // The callback has to give exactly two texts, interval before sampling; any other number
        // leaves both fields as ReportSourceOf set them.
        if (texts.size() == 2) {
            request.source.interval = texts[0];
            request.source.sampling = texts[1];
        }
    }
    // A download's start, kept as a day count since 1899-12-30.
    if (source.kind == RecordingSource::Kind::Logger && source_.DownloadStart() > 0) {
        // The fraction is the time of day, and adding 0.5 rounds to the nearest millisecond
        // because the cast cuts off. A count of 2.25 gives 194400000 ms, which is 1900-01-01
        // 06:00.
        const auto ms = static_cast<qint64>(source_.DownloadStart() * 86400000.0 + 0.5);
        request.source.downloaded = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(ms);
    }
    // The logger's threshold is tested first, so it is named as such even when it equals the
    // default. A user's value that equals the default is reported as the default.
    request.source.thresholdOrigin = thresholdFromLogger_                         ? ThresholdOrigin::Logger
                                     : analysis_.thresholdG == kDefaultThresholdG ? ThresholdOrigin::Default
                                                                                  : ThresholdOrigin::Given;
    request.language = WindowLanguage();
    try {
        SaveShockReport(request, path);
    } catch (const PlatformError& e) {
        // The error is shown here and not passed on, so a caller cannot tell a failed save from a
        // finished one.
        dialogs_.ShowError(
            Tr(QT_TRANSLATE_NOOP("EventsWindow", "レポートを保存できません: %1")).arg(QString::fromUtf8(e.what())));
    }
}

}  // namespace zorv
