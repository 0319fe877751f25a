/*
 * Draws a range of a shock recording as vectors: a title and legend, an acceleration plot and, if
 * wanted, a temperature plot under it on the same time axis. PaintRecordingFigure first divides
 * the area, then fixes the time and value ranges, draws grids and labels from them, and last the
 * curves and frames. NiceStep and TimeTickStep choose the grid distances. ColumnCurve thins each
 * curve to a few points per column, collecting them until a gap or the end makes it draw.
 */
#include "report/RecordingFigure.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graph/GraphData.h"
#include "report/ReportTexts.h"

namespace zorv {
namespace {

// The graph window's colours: X fuchsia, Y blue, Z green, temperature red.
const QColor kAxisColors[3] = {QColor(255, 0, 255), QColor(0, 0, 255), QColor(0, 128, 0)};
const QColor kTemperatureColor(255, 0, 0);
const QColor kGridColor(205, 205, 205);
const QColor kFrameColor(0, 0, 0);
const QColor kTextColor(0, 0, 0);

// One curve decimated to columns: within a column its first, lowest,
// highest and last value, in time order; a gap ends the polyline.
class ColumnCurve {
public:
    ColumnCurve(QPainter& painter, QPen pen) : painter_(painter), pen_(std::move(pen)) {}

    // Takes a value already in painter coordinates. The column keeps the x of its first sample, so
    // its values are drawn as one vertical stroke there, joined to the next column's first value.
    void Add(int column, double x, double y) {
        if (column != column_) {
            FlushColumn();
            column_ = column;
            columnX_ = x;
            first_ = last_ = low_ = high_ = y;
            lowFirst_ = true;
            return;
        }
        if (y < low_) {
            low_ = y;
            lowFirst_ = false;  // the low came after the high so far
        }
        if (y > high_) {
            high_ = y;
            lowFirst_ = true;
        }
        last_ = y;
    }
    // The open column must be flushed before drawing, or its points would be missing. Setting the
    // column to -1 makes the next sample start afresh even if it lies in the same column. A second
    // call in a row draws nothing, so Finish may follow a Break.
    void Break() {
        FlushColumn();
        Draw();
        column_ = -1;
    }
    void Finish() { Break(); }

private:
    void Push(double y) {
        const QPointF p(columnX_, y);
        // A point equal to the last one is dropped, so a column with one steady value adds a
        // single point instead of four.
        if (line_.isEmpty() || line_.back() != p) line_.append(p);
    }
    void FlushColumn() {
        if (column_ < 0) return;
        Push(first_);
        // Screen y grows downward: the low value is the larger y.
        if (lowFirst_) {
            Push(high_);
            Push(low_);
        } else {
            Push(low_);
            Push(high_);
        }
        Push(last_);
    }
    void Draw() {
        // A polyline of one point has no segment to stroke, so a lone sample between two gaps gets
        // a stub 0.3 units long.
        if (line_.size() == 1) line_.append(line_.front() + QPointF(0.3, 0));
        if (!line_.isEmpty()) {
            painter_.setPen(pen_);
            // In pieces: a raster painter strokes one long, folded polyline
            // as a single path, which costs far more than its pieces.
            constexpr qsizetype kPiece = 256;
            // Each piece takes one point more than the step, so neighbours share an end and no
            // segment is lost. 600 points are drawn as 0 to 256, 256 to 512 and 512 to 599.
            for (qsizetype from = 0; from + 1 < line_.size() || from == 0; from += kPiece) {
                const qsizetype count = std::min<qsizetype>(kPiece + 1, line_.size() - from);
                painter_.drawPolyline(line_.constData() + from, int(count));
                if (from + count >= line_.size()) break;
            }
        }
        line_.clear();
    }

    QPainter& painter_;
    QPen pen_;
    QPolygonF line_;
    int column_ = -1;
    double columnX_ = 0, first_ = 0, last_ = 0, low_ = 0, high_ = 0;
    bool lowFirst_ = true;
};

QString TickLabel(std::int64_t ms, std::int64_t spanMs) {
    // The cuts below rely on this text's fixed width: position 5 follows the year, position 11 the
    // date.
    const std::string full = FormatShockTime(ms);                                    // "2026-03-04 05:00:07.250"
    if (spanMs >= 2 * kMsPerDay) return QString::fromStdString(full.substr(5, 11));  // "03-04 05:00"
    if (spanMs >= 10 * 60000) return QString::fromStdString(full.substr(5, 14));     // "03-04 05:00:07"
    return QString::fromStdString(full.substr(11, 12));                              // "05:00:07.250"
}

QString NumberText(double v, double step) {
    // A step of 0.5 gets one decimal, a step of 2 none. Both axes here use steps of at least 0.5,
    // so neighbouring labels never read alike.
    const int decimals = step >= 1 ? 0 : step >= 0.1 ? 1 : 2;
    return QString::number(v, 'f', decimals);
}

}  // namespace

// An hour (3600000 ms) with 6 ticks gives 10 minutes: a step of 5 minutes fits 12 times, one of 10
// minutes 6 times.
std::int64_t TimeTickStep(std::int64_t spanMs, int ticks) {
    ticks = std::max(ticks, 1);
    constexpr std::int64_t s = 1000, m = 60 * s, h = 60 * m, d = 24 * h;
    constexpr std::int64_t steps[] = {s,      2 * s,  5 * s,  10 * s, 15 * s, 30 * s, m,       2 * m,  5 * m,
                                      10 * m, 15 * m, 30 * m, h,      2 * h,  3 * h,  6 * h,   12 * h, d,
                                      2 * d,  7 * d,  14 * d, 30 * d, 60 * d, 91 * d, 182 * d, 365 * d};
    // NiceStep may return a fraction of a millisecond, which the cast turns into 0. The lower
    // limit of 1 matters because the caller divides by the step.
    if (spanMs / ticks < s) return std::max<std::int64_t>(1, std::int64_t(NiceStep(double(spanMs), ticks)));
    for (const std::int64_t step : steps)
        if (spanMs / step <= ticks) return step;
    // Reached when even 365-day steps are too many; the result is then a plain share of the span
    // and not a round time.
    return std::max<std::int64_t>(365 * d, spanMs / ticks);
}

double NiceStep(double span, int lines) {
    // Written as a negation so that NaN is refused as well as zero and negative spans; the
    // logarithm below needs a positive value.
    if (!(span > 0) || lines < 1) return 1;
    const double raw = span / lines;
    // The power of ten at or below the raw step. A span of 30 with 8 lines gives 3.75, so the
    // power is 1 and the first multiple not below it is 5.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    // Ten times the power already covers the raw step, so this is left for rounding in the
    // logarithm.
    return 10 * power;
}

void PaintRecordingFigure(QPainter& painter, const QRectF& area, const ShockSeries& series,
                          const FigureOptions& options, const FigureTexts& texts) {
    // Pairs with the restore at the end, so the caller gets back its font, pen, brush, clip and
    // render hints.
    painter.save();
    const QFont font = ReportFont(options.fontPoints);
    painter.setFont(font);
    // Measured for the painter's own device, as the same font can differ in size between a page
    // and a picture. The layout's distances are multiples of this line height, so they follow the
    // font.
    const QFontMetricsF fm(font, painter.device());
    const double line = fm.height();
    const auto& pts = series.points;
    // Both ends are limited to existing points and both are drawn. The default last, the largest
    // size_t, thus becomes the final index. With no points both are 0, which is why the loops
    // below also test for an empty list.
    const std::size_t first = std::min(options.first, pts.empty() ? 0 : pts.size() - 1);
    const std::size_t last = pts.empty() ? 0 : std::min(options.last, pts.size() - 1);

    QRectF rest = area;
    if (!texts.title.isEmpty()) {
        painter.setPen(kTextColor);
        painter.drawText(QRectF(rest.left(), rest.top(), rest.width(), line * 1.3), Qt::AlignLeft | Qt::AlignVCenter,
                         texts.title);
        rest.setTop(rest.top() + line * 1.5);
    }
    const double left = rest.left() + fm.horizontalAdvance(QStringLiteral("-000.0")) + line * 0.6;
    const double right = rest.right() - line * 0.4;
    const double labelsHeight = line * 1.4;
    const double legendHeight = line * 1.4;
    const double plotsHeight = rest.height() - labelsHeight - legendHeight;
    const double accelerationHeight = options.temperature ? plotsHeight * 0.68 : plotsHeight;
    // The two plots and the gap of 1.2 lines between them fill plotsHeight exactly, leaving the
    // strip of 1.4 lines below for the time labels. Without temperature the acceleration plot
    // takes it all and the second rectangle has no height.
    const QRectF accel(left, rest.top() + legendHeight, right - left, accelerationHeight);
    const QRectF temp(left, accel.bottom() + line * 1.2, right - left,
                      options.temperature ? plotsHeight - accelerationHeight - line * 1.2 : 0);

    // Legend, above the acceleration plot at its right.
    {
        QStringList names = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
        if (options.temperature) names << texts.temperature;
        double x = right;
        // Laid out from the right edge leftwards, name first and then its colour stroke. Where x
        // ends up is the limit for the acceleration text on the left.
        for (int k = int(names.size()) - 1; k >= 0; --k) {
            const double w = fm.horizontalAdvance(names[k]);
            x -= w;
            painter.setPen(kTextColor);
            painter.drawText(QRectF(x, rest.top(), w + 1, legendHeight), Qt::AlignVCenter | Qt::AlignLeft, names[k]);
            x -= line * 1.6;
            painter.setPen(QPen(k < 3 ? kAxisColors[k] : kTemperatureColor, line * 0.15));
            painter.drawLine(QPointF(x, rest.top() + legendHeight / 2),
                             QPointF(x + line * 1.2, rest.top() + legendHeight / 2));
            x -= line * 0.8;
        }
        painter.setPen(kTextColor);
        painter.drawText(QRectF(rest.left(), rest.top(), x - rest.left(), legendHeight),
                         Qt::AlignVCenter | Qt::AlignLeft, texts.acceleration);
    }

    const std::int64_t t0 = pts.empty() ? 0 : pts[first].timeMs;
    std::int64_t t1 = pts.empty() ? 1 : pts[last].timeMs;
    // The last point need not carry the latest time, so the end of the axis is the maximum over
    // the range.
    for (std::size_t i = first; i <= last && !pts.empty(); ++i) t1 = std::max(t1, pts[i].timeMs);
    // At least 1 ms, since X divides by the span; a single point would otherwise give a division
    // by zero.
    const std::int64_t span = std::max<std::int64_t>(t1 - t0, 1);
    const auto X = [&](std::int64_t t) { return accel.left() + double(t - t0) / double(span) * accel.width(); };

    // The acceleration range: symmetric, the largest magnitude drawn (at
    // least the threshold and 1 g) and a little room.
    int largest = 1;
    for (std::size_t i = first; i <= last && !pts.empty(); ++i) largest = std::max(largest, pts[i].PeakCounts());
    // With a peak of 1 g and no threshold this is 1.08. The step is then NiceStep(2.16, 8) = 0.5
    // and the range is rounded up to 1.5, so grid lines fall on both edges and on zero.
    double gMax = std::max({series.InG(largest), options.thresholdG, 1.0}) * 1.08;
    const double gStep = NiceStep(2 * gMax, 8);
    gMax = std::ceil(gMax / gStep) * gStep;
    const auto YA = [&](double g) { return accel.center().y() - g / gMax * accel.height() / 2; };

    painter.setRenderHint(QPainter::Antialiasing, true);
    // Grid and labels.
    for (double g = -gMax; g <= gMax + gStep / 2; g += gStep) {
        const double y = YA(g);
        // Zero is recognised by nearness, as adding steps may leave a tiny remainder. The same
        // test makes the label a plain 0 and not "-0.0".
        painter.setPen(QPen(std::abs(g) < gStep / 2 ? QColor(140, 140, 140) : kGridColor, 0.4));
        painter.drawLine(QPointF(accel.left(), y), QPointF(accel.right(), y));
        painter.setPen(kTextColor);
        painter.drawText(QRectF(rest.left(), y - line / 2, left - rest.left() - line * 0.3, line),
                         Qt::AlignRight | Qt::AlignVCenter, NumberText(std::abs(g) < gStep / 2 ? 0 : g, gStep));
    }
    // Time ticks at round times of the logger's clock.
    const int most = std::max(2, int(accel.width() / (fm.horizontalAdvance(TickLabel(t0, span)) + line * 2)));
    const std::int64_t step = TimeTickStep(span, most);
    const double bottom = options.temperature ? temp.bottom() : accel.bottom();
    double lastRight = -1e9;
    // The first multiple of the step not before t0: 7250 with a step of 5000 starts at 10000.
    // Division truncates towards zero, which already rounds a negative time up, so 1 is added only
    // for a positive remainder.
    for (std::int64_t t = (t0 / step + (t0 % step > 0 ? 1 : 0)) * step; t <= t1; t += step) {
        const double x = X(t);
        painter.setPen(QPen(kGridColor, 0.4));
        painter.drawLine(QPointF(x, accel.top()), QPointF(x, accel.bottom()));
        if (options.temperature) painter.drawLine(QPointF(x, temp.top()), QPointF(x, temp.bottom()));
        const QString label = TickLabel(t, span);
        const double w = fm.horizontalAdvance(label);
        // A label near an edge is pushed inside the figure, away from its grid line. If it would
        // then touch the one before, only the label is dropped; the line is already drawn.
        const double lx = std::clamp(x - w / 2, rest.left(), right - w);
        if (lx < lastRight + line * 0.5) continue;  // no label over the one before
        lastRight = lx + w;
        painter.setPen(kTextColor);
        painter.drawText(QRectF(lx, bottom + line * 0.2, w + 1, line), Qt::AlignLeft | Qt::AlignTop, label);
    }
    if (options.thresholdG > 0 && options.thresholdG <= gMax) {
        painter.setPen(QPen(QColor(90, 90, 90), 0.6, Qt::DashLine));
        for (const double g : {options.thresholdG, -options.thresholdG})
            painter.drawLine(QPointF(accel.left(), YA(g)), QPointF(accel.right(), YA(g)));
    }

    // Temperature's range and grid.
    double tLow = 0, tHigh = 1;
    if (options.temperature) {
        bool any = false;
        for (std::size_t i = first; i <= last && !pts.empty(); ++i) {
            if (!pts[i].HasTemperature()) continue;
            const double c = pts[i].temperatureTenths / 10.0;
            tLow = any ? std::min(tLow, c) : c;
            tHigh = any ? std::max(tHigh, c) : c;
            any = true;
        }
        if (!any) tLow = 0, tHigh = 1;
        const double tStep = NiceStep(std::max(tHigh - tLow, 1.0), 4);
        // A steady 21.3 has a step of 0.5 and rounds to 21.0 and 21.5; that is under two steps, so
        // it widens to 20.5 and 22.0. The widening also keeps the range above zero when both ends
        // round to the same value, as the scale divides by it.
        tLow = std::floor(tLow / tStep) * tStep;
        tHigh = std::ceil(tHigh / tStep) * tStep;
        // A steady temperature lies in the middle, not on the frame.
        if (tHigh - tLow < 2 * tStep) tLow -= tStep, tHigh += tStep;
        for (double c = tLow; c <= tHigh + tStep / 2; c += tStep) {
            const double y = temp.bottom() - (c - tLow) / (tHigh - tLow) * temp.height();
            painter.setPen(QPen(kGridColor, 0.4));
            painter.drawLine(QPointF(temp.left(), y), QPointF(temp.right(), y));
            painter.setPen(kTextColor);
            painter.drawText(QRectF(rest.left(), y - line / 2, left - rest.left() - line * 0.3, line),
                             Qt::AlignRight | Qt::AlignVCenter, NumberText(c, tStep));
        }
    }
    const auto YT = [&](int tenths) { return temp.bottom() - (tenths / 10.0 - tLow) / (tHigh - tLow) * temp.height(); };

    // Curves, clipped to their plots.
    if (!pts.empty()) {
        // Two columns a unit (a point on a page, a pixel on a picture).
        const auto column = [&](double x) { return int((x - accel.left()) * 2.0); };
        // One unit of room above and below keeps a stroke running along the plot's edge from being
        // cut in half.
        painter.setClipRect(accel.adjusted(0, -1, 0, 1));
        const double width = options.lineWidth;
        // The three share one painter, so each sets its own pen when it draws. Between gaps X is
        // drawn first and Z last, on top.
        ColumnCurve curves[3] = {{painter, QPen(kAxisColors[0], width)},
                                 {painter, QPen(kAxisColors[1], width)},
                                 {painter, QPen(kAxisColors[2], width)}};
        for (std::size_t i = first; i <= last; ++i) {
            // Tested before the sample is added, so the gap ends the lines at the previous sample.
            // The absolute difference lets a clock jumping backwards count as well.
            if (i > first && IsGap(std::llabs(pts[i].timeMs - pts[i - 1].timeMs), series.medianStepMs))
                for (auto& c : curves) c.Break();
            const double x = X(pts[i].timeMs);
            const int col = column(x);
            const int v[3] = {pts[i].x, pts[i].y, pts[i].z};
            // A hidden axis never receives a value, so its Break and Finish have nothing to draw.
            // It still counts in the acceleration range above.
            for (int k = 0; k < 3; ++k)
                if (options.axes[k]) curves[k].Add(col, x, YA(series.InG(v[k])));
        }
        for (auto& c : curves) c.Finish();
        if (options.temperature) {
            painter.setClipRect(temp.adjusted(0, -1, 0, 1));
            ColumnCurve t(painter, QPen(kTemperatureColor, width));
            for (std::size_t i = first; i <= last; ++i) {
                if (!pts[i].HasTemperature()) continue;
                if (i > first && IsGap(std::llabs(pts[i].timeMs - pts[i - 1].timeMs), series.medianStepMs)) t.Break();
                const double x = X(pts[i].timeMs);
                t.Add(column(x), x, YT(pts[i].temperatureTenths));
            }
            t.Finish();
        }
        // The clip has to go before the frames, or the temperature plot's clip would hide the
        // acceleration frame. Drawn last, the frames lie over the curve ends.
        painter.setClipping(false);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kFrameColor, 0.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(accel);
    if (options.temperature) painter.drawRect(temp);
    painter.restore();
}

}  // namespace zorv
