/*
 * Renders the graph window's current view as a raster image or an SVG, both through the same Draw.
 * The range comes from the walk limits that the last GraphPainter::Paint left in the graph state,
 * so a figure follows what was last painted. Nothing is cached: each title and each drawing builds
 * the series again from the graph's lines.
 */
#include "ui/graph/GraphFigure.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>

#include "analysis/ShockEvents.h"
#include "core/ListingDocument.h"
#include "core/LoggerModel.h"
#include "report/RecordingFigure.h"
#include "ui/graph/GraphState.h"
#include "ui/graph/TForm2.h"

namespace zorv {
namespace {

// The series of the graph's lines and the points the window shows (the
// paint's walk from the left edge to the right one).
struct InView {
    ShockSeries series;
    // Inclusive indexes into series.points; both stay 0 when there are no points, so check for
    // empty before indexing.
    std::size_t first = 0, last = 0;
};

InView Visible(const GraphState& graph, const LoggerValues& logger) {
    InView v;
    const int total = std::clamp<int>(graph.GraphLineTotal, 0, int(graph.GraphLines.Count()));
    v.series = std::size_t(total) == graph.GraphLines.Count()
                   ? MakeShockSeries(graph.GraphLines)
                   : MakeShockSeries(graph.GraphLines.Slice(0, std::size_t(total)));
    // The logger's scale is only a fallback for a recording that doesn't carry its own.
    if (!v.series.countsPerGKnown && logger.countsPerG > 0) v.series.countsPerG = logger.countsPerG;
    const auto& pts = v.series.points;
    if (pts.empty()) return v;
    v.last = pts.size() - 1;
    const int from = std::min(graph.paint.walkStart, graph.paint.walkEnd);
    const int to = std::max(graph.paint.walkStart, graph.paint.walkEnd);
    if (to <= from) return v;  // not painted yet: the whole recording
    const auto byEntry = [](const ShockPoint& p, std::uint32_t e) { return p.entry < e; };
    // The walk limits are entry numbers, not positions in pts, so they are searched for; this
    // relies on pts being ordered by entry. For a walk from 100 to 250, a is the first point with
    // entry 100 or more, and b, found for 251 and stepped back once, is the last with entry 250 or
    // less.
    const auto a = std::lower_bound(pts.begin(), pts.end(), std::uint32_t(std::max(from, 0)), byEntry);
    auto b = std::lower_bound(pts.begin(), pts.end(), std::uint32_t(to) + 1, byEntry);
    // With no point between the limits, the whole recording is kept.
    if (a == pts.end() || b == pts.begin() || b <= a) return v;
    --b;
    v.first = std::size_t(a - pts.begin());
    v.last = std::size_t(b - pts.begin());
    return v;
}

}  // namespace

GraphFigure::GraphFigure(TForm2& form, const GraphState& graph, const LoggerValues& logger,
                         const ListingDocument& source)
    : form_(form), graph_(graph), logger_(logger), source_(source) {}

QString GraphFigure::Title() const {
    const InView v = Visible(graph_, logger_);
    QString source = source_.SourceTitle();
    // A file name recorded with the lines takes precedence over the document's title.
    if (const std::string& file = graph_.GraphLines.source.file; !file.empty())
        source = QFileInfo(QString::fromStdString(file)).fileName();
    QString period;
    if (!v.series.points.empty())
        period = QString::fromStdString(FormatShockTime(v.series.points[v.first].timeMs)) + QStringLiteral(" – ") +
                 QString::fromStdString(FormatShockTime(v.series.points[v.last].timeMs));
    const QString division = QCoreApplication::translate("GraphFigure", "1 目盛 %1")
                                 .arg(QString::fromStdString(FormatDuration(DivisionMs(graph_.scale))));
    QStringList parts;
    for (const QString& p : {source, period, division})
        if (!p.isEmpty()) parts << p;
    return parts.join(QStringLiteral("    "));
}

void GraphFigure::Draw(QPainter& painter) const {
    const InView v = Visible(graph_, logger_);
    const QRectF area(QPointF(0, 0), QSizeF(form_.size()));
    // A new QImage holds uninitialised pixels, so the background must be filled first.
    painter.fillRect(area, Qt::white);
    FigureOptions options;
    options.first = v.first;
    options.last = v.last;
    options.fontPoints = 8;
    options.lineWidth = 1.0;  // a pixel's line on the screen's picture
    // The curves the window shows.
    options.axes[0] = form_.ui.CheckBox1->isChecked();
    options.axes[1] = form_.ui.CheckBox2->isChecked();
    options.axes[2] = form_.ui.CheckBox3->isChecked();
    FigureTexts texts;
    texts.title = Title();
    texts.acceleration = QStringLiteral("g");
    texts.temperature = QStringLiteral("°C");
    PaintRecordingFigure(painter, area.adjusted(10, 8, -10, -6), v.series, options, texts);
}

QImage GraphFigure::Image(int scale) const {
    QImage image(form_.size() * scale, QImage::Format_RGB32);
    // Draw keeps working in window units: at scale 2, an 800 x 600 window gives 1600 x 1200
    // pixels.
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    Draw(painter);
    painter.end();
    return image;
}

QByteArray GraphFigure::Svg() const {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(form_.size());
    svg.setViewBox(QRect(QPoint(0, 0), form_.size()));
    svg.setResolution(form_.logicalDpiX());
    svg.setTitle(Title());
    QPainter painter(&svg);
    Draw(painter);
    // The generator writes the document out when painting ends, so the buffer must be read after
    // this.
    painter.end();
    return buffer.data();
}

}  // namespace zorv
