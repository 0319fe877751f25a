#include "ui/graph/GraphPainter.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace zorv {
namespace {

const QColor kBlack(0, 0, 0);
const QColor kGray(128, 128, 128);
const QColor kSilver(192, 192, 192);
const QColor kRed(255, 0, 0);
const QColor kFuchsia(255, 0, 255);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);
const QColor kLime(0, 255, 0);

constexpr int kGridStep = kGridDivision;
constexpr std::int64_t kClip = 1 << 16;  // coordinates are clipped to +-kClip before drawing

void Line(QPainter& p, const QColor& color, int x1, int y1, int x2, int y2) {
    p.setPen(QPen(color, 1));
    p.drawLine(x1, y1, x2, y2);
}

// Text drawn opaque at its top-left corner, hiding what lies beneath.
void Text(QPainter& p, const QColor& color, int x, int y, const QString& text) {
    const QFontMetrics fm(p.font());
    p.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), Qt::white);
    p.setPen(color);
    p.drawText(QPoint(x, y + fm.ascent()), text);
}

// Clips the segment to the square +-kClip (Liang-Barsky); false when nothing is left.
bool ClipSegment(std::int64_t& x1, std::int64_t& y1, std::int64_t& x2, std::int64_t& y2) {
    const auto inside = [](std::int64_t v) { return v >= -kClip && v <= kClip; };
    if (inside(x1) && inside(y1) && inside(x2) && inside(y2)) return true;
    const double dx = double(x2 - x1), dy = double(y2 - y1);
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(x1 + kClip), double(kClip - x1), double(y1 + kClip), double(kClip - y1)};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    const double ox = double(x1), oy = double(y1);
    x1 = std::llround(ox + t0 * dx);
    y1 = std::llround(oy + t0 * dy);
    x2 = std::llround(ox + t1 * dx);
    y2 = std::llround(oy + t1 * dy);
    return true;
}

}  // namespace

QString LegendText(int row) {
    static const char* const texts[kLegendRows] = {QT_TRANSLATE_NOOP("GraphPainter", "'C (G*10)"),
                                                   QT_TRANSLATE_NOOP("GraphPainter", "RH(G*10)"), "X", "Y", "Z"};
    return QCoreApplication::translate("GraphPainter", texts[std::clamp(row, 0, kLegendRows - 1)]);
}

// Two columns: the temperature and RH rows, then X, Y and Z, each with its
// check box after its letter. A row is as high as the font's line and the
// box, so no label runs into the next, and the legend stays above the grid.
GraphLegend LegendLayout(const QFont& font) {
    const QFontMetrics fm(font);
    const int rowHeight = std::max(fm.height(), kCheckBoxSide) + 1;
    const auto middle = [&](int row) { return kLegendTop + row * rowHeight + rowHeight / 2; };
    const auto width = [&](int first, int last) {
        int w = 0;
        for (int k = first; k <= last; ++k) w = std::max(w, fm.horizontalAdvance(LegendText(k)));
        return w;
    };
    GraphLegend legend;
    const int secondLine = 53 + width(0, 1) + 16;
    const int boxX = secondLine + 15 + width(2, 4) + 4;
    for (int k = 0; k < kLegendRows; ++k) {
        const bool first = k < 2;
        const int y = middle(first ? k : k - 2);
        GraphLegend::Row& row = legend.rows[k];
        row.lineX = first ? 38 : secondLine;
        row.lineY = y;
        row.text = QPoint(row.lineX + 15, y - fm.height() / 2);
        if (!first) legend.checkBoxes[k - 2] = QPoint(boxX, y - kCheckBoxSide / 2);
    }
    return legend;
}

int MarkerXFor(int outerWidth, int plotOriginX) {
    const int m = (outerWidth / kGridDivision) / 2;
    return m >= 1 ? (m - 1) * kGridDivision + plotOriginX : -1;
}

QString GraphCaption(const GraphPaintState& s) {
    return QCoreApplication::translate("GraphPainter", "start= %1end=%2").arg(s.walkStart).arg(s.walkEnd);
}

int EffectiveMarker(int marker, int firstSample, int lastConverted) {
    if (lastConverted >= firstSample) return std::clamp(marker, firstSample, lastConverted);
    return std::clamp(marker, 0, kGraphCapacity - 1);
}

// Consecutive strokes of one colour that meet end to start become one
// polyline: the same pixels as stroke by stroke, with far fewer pen changes.
void GraphPainter::Curve::Add(const QColor& color, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    if (!ClipSegment(x1, y1, x2, y2)) return;
    const QPoint a{int(x1), int(y1)}, b{int(x2), int(y2)};
    if (used > 0) {
        Run& run = runs[used - 1];
        if (run.color == color && run.points.back() == a) {
            run.Append(b);
            return;
        }
    }
    if (used == runs.size()) runs.emplace_back();
    Run& run = runs[used++];
    run.color = color;
    run.points.clear();
    run.points.push_back(a);
    run.column = 0;
    run.lo = run.hi = a.y();
    run.Append(b);
}

// Where many samples share a pixel column the path within the column covers
// exactly the pixels from its lowest to its highest point; it is kept as
// first, lowest, highest, last point, which draws the same pixels.
void GraphPainter::Run::Append(QPoint b) {
    if (points.back() == b) return;
    const QPoint first = points[column];
    if (b.x() != first.x()) {
        column = points.size();
        lo = hi = b.y();
        points.push_back(b);
        return;
    }
    lo = std::min(lo, b.y());
    hi = std::max(hi, b.y());
    points.resize(column + 1);
    for (const QPoint q : {QPoint(first.x(), lo), QPoint(first.x(), hi), b})
        if (points.back() != q) points.push_back(q);
}

void GraphPainter::Flush(QPainter& painter) {
    for (Curve& curve : curves_) {
        for (std::size_t r = 0; r < curve.used; ++r) {
            const Run& run = curve.runs[r];
            painter.setPen(QPen(run.color, 1));
            if (run.points.size() == 2 && run.points[0] == run.points[1])
                painter.drawPoint(run.points[0]);
            else
                painter.drawPolyline(run.points.data(), int(run.points.size()));
        }
        curve.Reset();
    }
}

void GraphPainter::Paint(QPainter& painter, QSize outer, const GraphPaintInput& in, GraphPaintState& st) {
    const int W = outer.width();
    const int H = outer.height();
    const int ox = in.plotOriginX;
    const int oy = in.plotOriginY;
    const GraphArrays& a = in.arrays;
    const QColor& textColor = in.colors.darkShadow;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(in.font);

    // Marker grid index.
    const int m = (W / kGridStep) / 2;

    // Axes.
    Line(painter, kGray, 0, oy - 1, W, oy - 1);
    Line(painter, kBlack, 0, oy, W, oy);
    Line(painter, kGray, 0, oy + 1, W, oy + 1);
    Line(painter, kBlack, ox, 0, ox, H);
    Line(painter, kBlack, ox + 1, 0, ox + 1, H);

    // Legend.
    const GraphLegend legend = LegendLayout(in.font);
    const QColor legendColors[] = {kRed, in.colors.highlight, kFuchsia, kBlue, kGreen};
    for (int k = 0; k < kLegendRows; ++k) {
        const GraphLegend::Row& row = legend.rows[k];
        Line(painter, legendColors[k], row.lineX, row.lineY, row.lineX + 10, row.lineY);
        Text(painter, textColor, row.text.x(), row.text.y(), LegendText(k));
    }
    for (int k = 0; k < 3; ++k) st.checkBoxPos[k] = legend.checkBoxes[k];

    // Horizontal grid with the temperature and acceleration labels.
    for (int u = -100; u <= 100; u += 10) {
        const int v = -u;
        const int y = oy + 2 * u;
        QColor pen = kSilver;
        if (u % 20 == 0) pen = in.colors.grayText;
        if (u == 0) pen = kBlack;
        if (u % 20 == 0 && u >= -40 && u <= 40)
            Text(painter, in.colors.grayText, v >= 0 ? 40 : 35, y - 9, QString::number(v) + QStringLiteral("℃"));
        Line(painter, pen, 0, y, W, y);
        Text(painter, textColor, 5, y - 9, QString::fromStdString(AccelerationLabel(v, in.countsPerG)));
    }

    // Vertical grid; the m-th line is the marker.
    int k = 1;
    for (int u = 0; u < W; u += kGridStep, ++k) {
        const bool marker = k == m;
        Line(painter, marker ? kBlack : kGray, u + ox, oy - 200, u + ox, oy + 200);
        if (marker) {
            st.MarkerX = u + ox;
            st.MarkerY = oy;
        }
    }
    const int mx = st.MarkerX;
    const int my = st.MarkerY;

    // Selection bracket: the marker line is its left side.
    if (const int w = in.selectionWidth; w != 0) {
        Line(painter, kLime, mx + w, my - 100, mx + w, my + 100);
        Line(painter, kLime, mx, my - 100, mx + w, my - 100);
        Line(painter, kLime, mx, my + 100, mx + w, my + 100);
    }
    st.label4Pos = QPoint(mx, my - 200);

    // The curves, outward from the marker sample.
    st.SelectionEnd = 0;
    st.selectionEndLabel = -1;
    const int first = in.firstSample;
    const int p = EffectiveMarker(in.marker, first, in.lastConverted);
    st.markerSample = p;
    // The walks read nothing beyond the last converted line, the handed-over lines or the arrays.
    const int last = std::min({in.lastConverted, in.lineTotal - 1, kGraphCapacity - 1});
    const std::int64_t t0 = a.SampleTimeMs[p];
    auto X = [&](int i) { return TimeOffsetPixels(a.SampleTimeMs[i] - t0, in.scale) + mx; };
    auto Y = [&](std::int32_t v) { return ValueY(my, v); };

    // Mean pixel distance of the ten samples right of the marker (or, at
    // the end of the data, of those left of it).
    std::int64_t meanStep = 0;
    if (const int n = std::min(10, last - p); n > 0)
        meanStep = (X(p + n) - mx) / n;
    else if (const int n2 = std::min(10, p - first); n2 > 0 && p <= last)
        meanStep = (mx - X(p - n2)) / n2;

    // The time labels: hh:mm:ss, with hundredths at the sub-second scales;
    // where a division spans an hour or more, hh:mm with the date MM/DD
    // beneath it.
    const bool fineTime = in.scale.TimeScaleNumerator == 100;
    const bool dated = !fineTime && DivisionMs(in.scale) >= kHourMs;
    const QString arrow = QStringLiteral("↑");
    const QFontMetrics labelMetrics(in.font);
    const auto latin1 = [](std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); };
    auto timeLabel = [&](int i, std::int64_t x1) {
        const SampleLabelText& label = a.SampleLabel[i];
        const std::string_view time = fineTime ? label.Part(6, 16) : dated ? label.Part(6, 10) : label.Part(6, 13);
        Flush(painter);  // strokes drawn so far lie beneath the label
        Text(painter, textColor, int(x1 - 5), my + 150, arrow + latin1(time));
        if (dated)
            Text(painter, textColor, int(x1 - 5) + labelMetrics.horizontalAdvance(arrow),
                 my + 150 + labelMetrics.height(), latin1(label.Part(0, 4)));
    };
    // One step between neighbouring samples; `forward` is the walk's direction.
    auto stroke = [&](int from, int to, std::int64_t xa, std::int64_t xb, std::int64_t width) {
        if (IsGap(std::llabs(a.SampleTimeMs[to] - a.SampleTimeMs[from]), in.medianStepMs)) return;
        curves_[0].Add(kRed, xa, Y(a.SampleTemp[from]), xb, Y(a.SampleTemp[to]));
        if (a.SampleRh[from] != 0) curves_[1].Add(in.colors.highlight, xa, Y(a.SampleRh[from]), xb, Y(a.SampleRh[to]));
        const bool gap = width > 2 * meanStep;
        if (in.showX) curves_[2].Add(gap ? kGray : kFuchsia, xa, Y(a.SampleX[from]), xb, Y(a.SampleX[to]));
        if (in.showY) curves_[3].Add(gap ? kGray : kBlue, xa, Y(a.SampleY[from]), xb, Y(a.SampleY[to]));
        if (in.showZ) curves_[4].Add(gap ? kGray : kGreen, xa, Y(a.SampleZ[from]), xb, Y(a.SampleZ[to]));
    };

    // Right walk, to the window's edge or the last sample.
    int i = p;
    if (last >= first) {
        for (;; ++i) {
            if (i >= last) break;
            const std::int64_t x1 = X(i);
            if (x1 > W) break;
            const std::int64_t x2 = X(i + 1);
            // Of the samples that share a labelled column, the last one's label is the one left standing.
            if ((x1 - mx) % 80 == 0 && (x2 != x1 || i + 1 >= last)) timeLabel(i, x1);
            if (in.selectionWidth != 0 && st.selectionEndLabel < 0 && x2 > std::int64_t{mx} + in.selectionWidth) {
                st.SelectionStart = p;
                st.SelectionEnd = i;
                st.selectionEndLabel = i;
            }
            stroke(i, i + 1, x1, x2, x2 - x1);
        }
    }
    st.walkEnd = i;

    // Left walk, to the vertical axis or the first sample.
    i = p;
    if (last >= first) {
        for (;; --i) {
            if (i <= first) break;
            const std::int64_t x1 = X(i);
            const std::int64_t x2 = X(i - 1);
            if (x1 <= ox && x2 <= ox) break;
            if (x1 != mx && (x1 - mx) % 80 == 0 && (x2 != x1 || i - 1 <= first)) timeLabel(i, x1);
            stroke(i, i - 1, x1, x2, x1 - x2);
        }
    }
    st.walkStart = i;
    Flush(painter);
    painter.restore();
}

}  // namespace zorv
