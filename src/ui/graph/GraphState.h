#pragma once
// What the graph window and the statistics window share for the whole run:
// the graph arrays, the settings the paint reads, what the paint keeps, and
// the statistics of the selection.
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "graph/GraphData.h"
#include "graph/GraphScale.h"
#include "ui/graph/GraphPainter.h"

namespace zorv {

struct GraphState {
    // The listing lines handed over by "グラフ" (the graph's own copy, at most
    // kGraphLineLimit: samples and raw lines), and how many there are.
    Recording GraphLines;
    std::int32_t GraphLineTotal = 0;

    GraphArrays arrays;
    ConversionResult conversion;  // backStepCount, dayOffset, the converted range

    std::int32_t PlotOriginX = 28;
    std::int32_t PlotOriginY = 0;
    TimeScale scale;            // TimeScaleNumerator, TimeScaleDenominator, MsPerPixel
    std::int32_t StatAxis = 0;  // 0 X, 1 Y, 2 Z
    std::int32_t SelectionWidth = 0;
    QString SelectionStartText;
    QString SelectionEndText;

    GraphPaintState paint;  // MarkerX, MarkerY, SelectionStart, SelectionEnd
    Statistics stats;       // StatMax, StatMin, StatAverage, StatCount
};

}  // namespace zorv
