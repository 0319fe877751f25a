#pragma once
// A recording drawn as a figure: X, Y and Z in g over time with their grid,
// axes and legend, and the temperature beneath, as vectors on any QPainter
// (a PDF page, an SVG, an image). The shock report and the graph window's
// saved pictures draw with it. Each curve is drawn once per column of the
// figure's width as the samples' first, lowest, highest and last values
// there, so a whole record store draws as its true envelope in a few
// thousand points; neighbours the graph leaves unjoined (a pause) are not
// joined here either.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "analysis/ShockEvents.h"

class QPainter;
class QRectF;

namespace zorv {

struct FigureTexts {
    QString title;         // the line above the figure; none when empty
    QString acceleration;  // the acceleration axis' name, e.g. "g"
    QString temperature;   // the temperature legend, e.g. "°C"
};

struct FigureOptions {
    std::size_t first = 0;  // the points drawn
    std::size_t last = std::numeric_limits<std::size_t>::max();
    double thresholdG = 0;  // drawn as dashed lines at +- when above 0
    bool temperature = true;
    bool axes[3] = {true, true, true};  // X, Y, Z drawn
    double fontPoints = 7;              // the labels' size
    double lineWidth = 0.6;             // the curves' width in the painter's units
};

void PaintRecordingFigure(QPainter& painter, const QRectF& area, const ShockSeries& series,
                          const FigureOptions& options, const FigureTexts& texts);

// The grid step for values up to `span` with at most `lines` lines: 1, 2 or
// 5 times a power of ten.
double NiceStep(double span, int lines);
// The step of time ticks over `spanMs` with at most `ticks` of them: a
// round time (1, 2, 5, 10, 15, 30 seconds or minutes, 1, 2, 3, 6, 12 hours,
// days) or, below a second, a NiceStep of milliseconds.
std::int64_t TimeTickStep(std::int64_t spanMs, int ticks);

}  // namespace zorv
