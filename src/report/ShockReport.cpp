/*
 * Draws a shock analysis into a PDF held in memory and, on request, writes those bytes to a file.
 * ShockReportPdf() leads: it settles the page count, moves a y position down page 1 from the
 * header to the event list, and adds list pages when page 1 shows fewer events than there are. The
 * drawing helpers work through Page, get their position from the caller and share one painter,
 * whose font, pen and brush stay as the last call left them. SaveShockReport() checks the target,
 * then has the whole PDF built before the file is touched.
 */
#include "report/ShockReport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "core/Recording.h"
#include "data/ListingFile.h"
#include "platform/PlatformError.h"
#include "report/RecordingFigure.h"

namespace zorv {
namespace {

using RT = ReportText;

// A4 in points, and the margins.
constexpr double kPageWidth = 595.0;
constexpr double kPageHeight = 842.0;
constexpr double kMargin = 40.0;
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
constexpr double kRowHeight = 12.5;
constexpr double kTableFont = 7.5;
constexpr double kFooterY = kPageHeight - 28;
// Rows of the event list on each following page.
constexpr double kListTop = kMargin + 34;
// (814 - 14 - 74) / 12.5 = 58.08 and the cast drops the fraction, so a page takes 58 rows; the
// last one ends at 799, 15 points above the footer.
constexpr std::size_t kRowsPerPage = static_cast<std::size_t>((kFooterY - 14 - kListTop) / kRowHeight);

QString G(double g) { return QString::fromStdString(FormatSignedG(g)); }
QString Time(std::int64_t ms) { return QString::fromStdString(FormatShockTime(ms)); }
QString Duration(std::int64_t ms) { return QString::fromStdString(FormatDuration(ms)); }

// Joins the painter with the report's language. It holds the painter by reference, so the painter
// must outlive it. Text() and Rule() leave their pen set, so code that draws through Painter() has
// to set its own pen after them.
class Page {
public:
    Page(QPainter& p, ReportLanguage language) : p_(p), language_(language) {}
    QString S(RT t) const { return ReportString(t, language_); }

    // Centres the text vertically in a box 1.8 times the font size high, with y as its top edge. A
    // 10-point heading takes 18 points, which is the step that follows the headings on page 1.
    void Text(double x, double y, double w, const QString& text, double points, bool bold = false,
              Qt::Alignment align = Qt::AlignLeft) {
        p_.setFont(ReportFont(points, bold));
        p_.setPen(Qt::black);
        p_.drawText(QRectF(x, y, w, points * 1.8), align | Qt::AlignVCenter, text);
    }
    void Rule(double y, double x0 = kMargin, double x1 = kPageWidth - kMargin, double width = 0.5) {
        p_.setPen(QPen(QColor(120, 120, 120), width));
        p_.drawLine(QPointF(x0, y), QPointF(x1, y));
    }
    QPainter& Painter() { return p_; }

private:
    QPainter& p_;
    ReportLanguage language_;
};

// The event table's columns: their share of the width and alignment.
struct Column {
    RT head;
    double width;
    bool right;
};
// The widths add up to 515, the content width, so widening one column means narrowing another. The
// three entries headed Unknown are the X, Y and Z peaks, whose heads EventHeader() replaces.
const Column kColumns[] = {{RT::Number, 30, true},   {RT::Start, 112, false}, {RT::Duration, 60, true},
                           {RT::Unknown, 42, true},  {RT::Unknown, 42, true}, {RT::Unknown, 42, true},
                           {RT::Vector, 52, true},   {RT::Axis, 30, true},    {RT::TemperatureShort, 55, true},
                           {RT::Irregular, 50, true}};

void EventHeader(Page& page, double y) {
    double x = kMargin;
    int k = 0;
    for (const Column& c : kColumns) {
        // Columns 3 to 5 take their letter from the index: k = 4 gives 'X' + 1, which is Y. Moving
        // these columns in kColumns means changing this range too.
        QString head = k >= 3 && k <= 5 ? QStringLiteral("%1 (g)").arg(QChar(u'X' + (k - 3))) : page.S(c.head);
        if (c.head == RT::Vector) head += QStringLiteral(" (g)");
        if (c.head == RT::TemperatureShort) head += QStringLiteral(" (°C)");
        page.Text(x, y, c.width - 3, head, kTableFont, true, c.right ? Qt::AlignRight : Qt::AlignLeft);
        x += c.width;
        ++k;
    }
    page.Rule(y + kRowHeight + 1);
}

// The number is the event's position in analysis.events counted from 1, on page 1 and on the list
// pages alike, so a row among the largest can be found again in the full list.
void EventRow(Page& page, double y, std::size_t number, const ShockEvent& e, const ShockSeries& series) {
    // One cell for each entry of kColumns, in the same order. The loop below counts by kColumns,
    // so a column added there needs its cell here or the loop reads past the end. A temperature of
    // 215 tenths prints as 21.5; an event without one gets a dash.
    const QString cells[] = {
        QString::number(number),
        Time(e.startMs),
        Duration(e.durationMs),
        G(series.InG(e.peakCounts[0])),
        G(series.InG(e.peakCounts[1])),
        G(series.InG(e.peakCounts[2])),
        QString::number(VectorG(e.peakVectorSquare, series.countsPerG), 'f', 2),
        QString::fromLatin1(ShockAxisName(e.dominant)),
        e.temperatureTenths ? QString::number(*e.temperatureTenths / 10.0, 'f', 1) : QStringLiteral("-"),
        e.irregular ? page.S(RT::Irregular) : QString(),
    };
    double x = kMargin;
    for (std::size_t k = 0; k < std::size(kColumns); ++k) {
        page.Text(x, y, kColumns[k].width - 3, cells[k], kTableFont, false,
                  kColumns[k].right ? Qt::AlignRight : Qt::AlignLeft);
        x += kColumns[k].width;
    }
}

void Footer(Page& page, int number, int total) {
    page.Text(kMargin, kFooterY, kContentWidth, page.S(RT::Page).arg(number).arg(total), 8, false, Qt::AlignHCenter);
}

// Label: value rows in two columns of the header.
void KeyValue(Page& page, double x, double y, double keyWidth, double width, const QString& key, const QString& value) {
    page.Text(x, y, keyWidth, key, 8.5, true);
    page.Text(x + keyWidth, y, width - keyWidth, value, 8.5);
}

// Keeps 28 points on the left of the area for the counts, 20 on top for the title and 16 below for
// the band limits. Page 1 passes an area of 105 by 150, which leaves a plot of 73 by 114.
void Histogram(Page& page, const QRectF& area, const ShockSummary& s) {
    QPainter& p = page.Painter();
    page.Text(area.left(), area.top(), area.width(), page.S(RT::Histogram) + QStringLiteral(" (g)"), 9, true);
    const QRectF plot(area.left() + 28, area.top() + 20, area.width() - 32, area.height() - 36);
    p.setPen(QPen(Qt::black, 0.6));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    if (s.histogram.empty()) {
        page.Text(plot.left(), plot.center().y() - 8, plot.width(), page.S(RT::NoEvents), 7.5, false, Qt::AlignHCenter);
        return;
    }
    // Starting at 1 keeps the axis top above zero when all bands are empty; the heights below are
    // divided by it.
    std::size_t most = 1;
    for (const PeakBand& b : s.histogram) most = std::max(most, b.events);
    // Counts are whole, so a step below 1 is raised to 1. The axis then ends on a whole step: with
    // most = 7 and a step of 2, ceil(3.5) * 2 = 8.
    const double step = NiceStep(double(most), 4) < 1 ? 1 : NiceStep(double(most), 4);
    const double top = std::ceil(double(most) / step) * step;
    for (double v = 0; v <= top + step / 2; v += step) {
        const double y = plot.bottom() - v / top * plot.height();
        // Set again on each round because Text() below switches the pen to black.
        p.setPen(QPen(QColor(215, 215, 215), 0.4));
        if (v > 0) p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        page.Text(area.left(), y - 6.5, 25, QString::number(v, 'f', 0), 6.5, false, Qt::AlignRight);
    }
    const double barWidth = plot.width() / double(s.histogram.size());
    // A label is 24 points wide, so labels are thinned until they fit: ten bands in 73 points are
    // 7.3 wide, ceil(24 / 7.3) = 4, and bands 0, 4 and 8 are labelled.
    const std::size_t labelEvery = std::max<std::size_t>(1, std::size_t(std::ceil(24.0 / barWidth)));
    for (std::size_t k = 0; k < s.histogram.size(); ++k) {
        const PeakBand& b = s.histogram[k];
        const double h = double(b.events) / top * plot.height();
        const QRectF bar(plot.left() + k * barWidth + barWidth * 0.12, plot.bottom() - h, barWidth * 0.76, h);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 110, 180));
        p.drawRect(bar);
        p.setBrush(Qt::NoBrush);
        if (b.events > 0 && barWidth >= 10)
            page.Text(bar.left() - 4, bar.top() - 11, bar.width() + 8, QString::number(b.events), 6, false,
                      Qt::AlignHCenter);
        if (k % labelEvery == 0)
            page.Text(plot.left() + k * barWidth - 12, plot.bottom() + 1, 24, QString::number(b.lowerG, 'g', 3), 6,
                      false, Qt::AlignHCenter);
    }
    // The loop labels lower limits, so the upper limit of the last band is added here at the right
    // end of the axis.
    page.Text(plot.right() - 12, plot.bottom() + 1, 24, QString::number(s.histogram.back().upperG, 'g', 3), 6, false,
              Qt::AlignHCenter);
}

}  // namespace

// The download time, interval, sampling and threshold origin keep their defaults until the caller
// sets them; the header prints the unknown text for an empty interval or sampling.
ReportSource ReportSourceOf(const Recording& recording) {
    ReportSource source;
    source.model = QString::fromStdString(recording.source.model);
    source.unit = QString::fromStdString(recording.source.unit);
    source.file = QString::fromStdString(recording.source.file);
    return source;
}

// The .csv ending is cut off in upper or lower case. Another ending stays, so x.txt becomes
// x.txt-report.pdf.
QString ReportPathBeside(const QString& listingPath) {
    QString base = listingPath;
    if (base.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) base.chop(4);
    return base + QStringLiteral("-report.pdf");
}

QByteArray ShockReportPdf(const ReportRequest& request) {
    // Used when the request has no series or no analysis; static, so the references below stay
    // valid.
    static const ShockSeries kNoSeries;
    static const ShockAnalysis kNoAnalysis;
    const ShockSeries& series = request.series ? *request.series : kNoSeries;
    const ShockAnalysis& analysis = request.analysis ? *request.analysis : kNoAnalysis;
    const ShockSummary& s = analysis.summary;
    const ReportLanguage lang = request.language;
    const auto S = [lang](RT t) { return ReportString(t, lang); };

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);  // one unit a point
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setTitle(S(RT::Title));
    writer.setCreator(QStringLiteral("ZORV Updater"));
    QPainter painter(&writer);
    Page page(painter, lang);

    // Up to ten events appear on page 1 alone. With eleven, page 1 shows the ten largest and the
    // list pages repeat all eleven.
    const std::size_t listed = std::min(kLargestEventsListed, analysis.events.size());
    // Every event again in time order when page 1 could not list them all.
    const bool listAll = analysis.events.size() > listed;
    // Rounds up: 130 events give (130 + 57) / 58 = 3 list pages, the last with 14 rows, and 4
    // pages in all. The total must be known before page 1 is finished, as its footer prints it.
    const std::size_t listPages = listAll ? (analysis.events.size() + kRowsPerPage - 1) / kRowsPerPage : 0;
    const int pages = 1 + static_cast<int>(listPages);

    // ---- Header ----------------------------------------------------------------
    double y = kMargin;
    page.Text(kMargin, y, kContentWidth, S(RT::Title), 16, true);
    const QDateTime made = request.made.isValid() ? request.made : QDateTime::currentDateTime();
    page.Text(kMargin, y + 4, kContentWidth,
              S(RT::Made) + QStringLiteral(": ") + made.toString(QStringLiteral("yyyy-MM-dd hh:mm")), 8, false,
              Qt::AlignRight);
    y += 30;
    page.Rule(y, kMargin, kPageWidth - kMargin, 1.0);
    y += 5;
    const ReportSource& src = request.source;
    const QString unknown = S(RT::Unknown);
    QString logger = (src.model + u' ' + src.unit).trimmed();
    if (logger.isEmpty()) logger = unknown;
    QString threshold = QString::number(analysis.thresholdG, 'f', 2) + QStringLiteral(" g (");
    threshold += S(src.thresholdOrigin == ThresholdOrigin::Logger  ? RT::ThresholdFromLogger
                   : src.thresholdOrigin == ThresholdOrigin::Given ? RT::ThresholdGiven
                                                                   : RT::ThresholdDefault) +
                 u')';
    QString cpg = QString::number(series.countsPerG);
    if (!series.countsPerGKnown) cpg += QStringLiteral(" (") + S(RT::Assumed) + u')';
    // Left: the logger and where the recording came from; right: how it was
    // recorded and read.
    const double leftKey = 70, rightX = kMargin + kContentWidth * 0.45, rightKey = 96;
    const double leftWidth = rightX - kMargin - 6, rightWidth = kPageWidth - kMargin - rightX;
    QStringList leftKeys{S(RT::Logger)}, leftValues{logger};
    if (!src.file.isEmpty()) leftKeys << S(RT::SourceFile), leftValues << QFileInfo(src.file).fileName();
    // The download row is left out when the file is named and no time is known. With neither, the
    // row stays and says unknown, so the left side has two or three rows against four on the
    // right.
    if (src.downloaded.isValid() || src.file.isEmpty())
        leftKeys << S(RT::Downloaded),
            leftValues << (src.downloaded.isValid() ? src.downloaded.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                                    : unknown);
    const QStringList rightKeys{S(RT::Interval), S(RT::Sampling), S(RT::CountsPerG), S(RT::Threshold)};
    const QStringList rightValues{src.interval.isEmpty() ? unknown : src.interval,
                                  src.sampling.isEmpty() ? unknown : src.sampling, cpg, threshold};
    for (qsizetype k = 0; k < std::max(leftKeys.size(), rightKeys.size()); ++k) {
        if (k < leftKeys.size()) KeyValue(page, kMargin, y, leftKey, leftWidth, leftKeys[k], leftValues[k]);
        if (k < rightKeys.size()) KeyValue(page, rightX, y, rightKey, rightWidth, rightKeys[k], rightValues[k]);
        y += 14;
    }
    y += 4;
    page.Rule(y);
    y += 8;

    // ---- Summary (left) and histogram (right) ----------------------------------
    const double summaryTop = y;
    page.Text(kMargin, y, 300, S(RT::Summary), 10, true);
    y += 18;
    // Key, then max, its time, min, its time (or one value across them).
    const double sKey = 110, sValue = 38, sTime = 106, sWidth = sKey + 2 * (sValue + sTime);
    const auto row = [&](const QString& k, const QString& v) {
        page.Text(kMargin, y, sKey, k, 7.5, true);
        page.Text(kMargin + sKey, y, sWidth - sKey, v, 7.5);
        y += kRowHeight;
    };
    const auto columns = [&](const QString& k, const QString& a, const QString& at, const QString& b, const QString& bt,
                             bool bold = false) {
        double x = kMargin;
        page.Text(x, y, sKey, k, 7.5, true);
        x += sKey;
        for (const QString* t : {&a, &at, &b, &bt}) {
            // Tells values from times by address, not by text, so the four arguments must be
            // separate objects.
            const bool value = t == &a || t == &b;
            page.Text(x, y, (value ? sValue : sTime) - 4, *t, 7.5, bold, value ? Qt::AlignRight : Qt::AlignLeft);
            x += value ? sValue : sTime;
        }
        y += kRowHeight;
    };
    if (s.samples == 0) {
        row(S(RT::Period), unknown);
    } else {
        row(S(RT::Period), Time(s.firstMs) + QStringLiteral(" – ") + Time(s.lastMs));
        row(S(RT::Samples),
            QStringLiteral("%1   (%2 %3)").arg(s.samples).arg(S(RT::MedianStep), Duration(s.medianStepMs)));
        columns(QString(), S(RT::Maximum), QString(), S(RT::Minimum), QString(), true);
        for (int a = 0; a < 3; ++a) {
            const auto axis = static_cast<std::size_t>(a);
            columns(QStringLiteral("%1 (g)").arg(QChar(u'X' + a)), G(series.InG(s.maximum[axis].value)),
                    Time(s.maximum[axis].timeMs), G(series.InG(s.minimum[axis].value)), Time(s.minimum[axis].timeMs));
        }
        if (s.hasTemperature)
            columns(S(RT::Temperature) + QStringLiteral(" (°C)"),
                    QString::number(s.temperatureMax.value / 10.0, 'f', 1), Time(s.temperatureMax.timeMs),
                    QString::number(s.temperatureMin.value / 10.0, 'f', 1), Time(s.temperatureMin.timeMs));
        if (s.hasTemperature)
            row(S(RT::Mean) + QStringLiteral(" (°C)"), QString::number(s.temperatureMeanTenths / 10.0, 'f', 1));
        row(S(RT::LargestVector),
            QStringLiteral("%1 g   %2")
                .arg(QString::number(VectorG(s.largestVectorSquare.value, series.countsPerG), 'f', 2),
                     Time(s.largestVectorSquare.timeMs)));
        row(S(RT::Events), QString::number(s.events));
        row(S(RT::TimeAbove), Duration(s.timeAboveMs));
        if (series.untimedSamples > 0) row(S(RT::UntimedSamples), QString::number(series.untimedSamples));
    }
    Histogram(page, QRectF(kMargin + sWidth + 12, summaryTop, kContentWidth - sWidth - 12, 150), s);
    // Goes on below the taller side. A full table of twelve rows ends 18 + 12 * 12.5 = 168 points
    // below summaryTop, past the histogram's 152; a table of one row ends at 30.5 and the
    // histogram decides.
    y = std::max(y, summaryTop + 152) + 6;
    page.Rule(y);
    y += 6;

    // ---- The whole recording ---------------------------------------------------
    FigureOptions figure;
    figure.thresholdG = analysis.thresholdG;
    figure.fontPoints = 6.5;
    FigureTexts texts;
    texts.title = S(RT::WholeRecording);
    texts.acceleration = QStringLiteral("g");
    texts.temperature = QStringLiteral("°C");
    const double figureHeight = 232;
    painter.setFont(ReportFont(9, true));
    PaintRecordingFigure(painter, QRectF(kMargin, y, kContentWidth, figureHeight), series, figure, texts);
    y += figureHeight + 8;

    // ---- The largest events ----------------------------------------------------
    page.Text(kMargin, y, kContentWidth,
              listed == analysis.events.size() && listed > 0
                  ? S(RT::AllEvents) + QStringLiteral(" (%1)").arg(listed)
                  : S(RT::LargestEvents) + QStringLiteral(" (%1 / %2)").arg(listed).arg(analysis.events.size()),
              10, true);
    y += 18;
    if (analysis.events.empty()) {
        page.Text(kMargin, y, kContentWidth, S(RT::NoEvents), 8);
    } else {
        EventHeader(page, y);
        y += kRowHeight + 3;
        // Holds indexes into analysis.events, which keeps its own order for the list pages. With
        // all header and summary rows present the tenth event ends at about 722, above the footer
        // at 814; a higher kLargestEventsListed has to fit in that gap.
        const std::vector<std::size_t> order = EventsByPeak(analysis.events);
        for (std::size_t k = 0; k < listed; ++k) {
            EventRow(page, y, order[k] + 1, analysis.events[order[k]], series);
            y += kRowHeight;
        }
    }
    Footer(page, 1, pages);

    // ---- Every event, in time order -------------------------------------------
    for (std::size_t pg = 0; pg < listPages; ++pg) {
        // The painter opened page 1 itself, so a page is begun before each list page and no blank
        // one is left at the end.
        writer.newPage();
        double ly = kMargin;
        page.Text(kMargin, ly, kContentWidth, S(RT::AllEvents) + QStringLiteral(" (%1)").arg(analysis.events.size()),
                  10, true);
        page.Text(kMargin, ly, kContentWidth, logger, 8, false, Qt::AlignRight);
        ly = kListTop - kRowHeight - 4;
        EventHeader(page, ly);
        ly = kListTop;
        const std::size_t from = pg * kRowsPerPage;
        const std::size_t to = std::min(analysis.events.size(), from + kRowsPerPage);
        for (std::size_t i = from; i < to; ++i) {
            EventRow(page, ly, i + 1, analysis.events[i], series);
            ly += kRowHeight;
        }
        Footer(page, static_cast<int>(pg) + 2, pages);
    }
    // Ending the painter writes the rest of the PDF into the buffer, so it must come before the
    // buffer is closed and the bytes are returned.
    painter.end();
    buffer.close();
    return bytes;
}

// Both checks come before the drawing, so a wrong path fails with its own message and no PDF is
// built. A relative path is checked against the current folder.
void SaveShockReport(const ReportRequest& request, const QString& path) {
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        throw PlatformError(
            QStringLiteral("cannot write %1: the folder %2 does not exist").arg(path, target.path()).toStdString());
    if (target.isDir()) throw PlatformError(QStringLiteral("cannot write %1: it is a folder").arg(path).toStdString());
    const QByteArray pdf = ShockReportPdf(request);
    // Names the path and the system's reason when it fails; the old file stays.
    SaveFileBytes(path, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
}

}  // namespace zorv
