#pragma once
// The graph's drawing: axes, legend, grid and value labels, the marker, the
// selection bracket, the time labels and the curves drawn outward from the
// marker sample. One routine paints onto any QPainter of a given size: the
// window's paint and the printout use it alike.
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPolygon>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

#include "graph/GraphData.h"
#include "graph/GraphScale.h"

class QPainter;

namespace zorv {

// The system colours the graph uses: the highlight colour (the RH curve),
// the disabled text colour (the major grid rows and the degree labels) and
// the dark shadow colour (the labels' text).
struct GraphSystemColors {
    QColor highlight{0, 120, 215};
    QColor grayText{109, 109, 109};
    QColor darkShadow{105, 105, 105};
};

struct GraphPaintInput {
    explicit GraphPaintInput(const GraphArrays& a) : arrays(a) {}
    const GraphArrays& arrays;
    std::int32_t lineTotal = 0;          // the lines handed to the graph
    int lastConverted = -1;              // last converted index (-1: none)
    std::int64_t medianStepMs = 0;       // the recording's median step (the gap rule)
    int firstSample = kFirstRecordLine;  // the first converted sample
    int marker = 3;                      // the scroll bar's position: the marker sample
    std::int32_t countsPerG = 10;
    TimeScale scale;
    std::int32_t selectionWidth = 0;
    bool showX = true, showY = true, showZ = true;
    std::int32_t plotOriginX = 28;
    std::int32_t plotOriginY = 275;
    QFont font;
    GraphSystemColors colors;
};

// What the paint keeps and reports. MarkerX, MarkerY and the selection's
// start stay from one paint to the next when the paint does not set them.
struct GraphPaintState {
    std::int32_t MarkerX = 0;
    std::int32_t MarkerY = 0;
    int SelectionStart = 0;
    int SelectionEnd = 0;
    int selectionEndLabel = -1;  // index whose label ends the selection, when found in this paint
    int walkStart = 0;           // the left walk's stop index
    int walkEnd = 0;             // the right walk's stop index
    int markerSample = 0;        // the sample the curves are centred on
    QPoint checkBoxPos[3];       // CheckBox1..3
    QPoint label4Pos;
};

// The legend in the graph's top-left corner: for each row (temperature, RH,
// X, Y, Z) its colour line (10 pixels from lineX at lineY) and the top-left
// corner of its text, and where the X, Y and Z check boxes go.
inline constexpr int kLegendRows = 5;
inline constexpr int kLegendTop = 3;
inline constexpr int kCheckBoxSide = 17;  // the check boxes' design size
struct GraphLegend {
    struct Row {
        int lineX = 0, lineY = 0;
        QPoint text;
    };
    Row rows[kLegendRows];
    QPoint checkBoxes[3];
};
GraphLegend LegendLayout(const QFont& font);
// The legend's text of a row, in the user's language.
QString LegendText(int row);

// Where the marker line lies in a window of the given outer width (-1: a
// window too narrow for one).
int MarkerXFor(int outerWidth, int plotOriginX);

// The window caption after a paint: "start= %dend=%d".
QString GraphCaption(const GraphPaintState& state);

// The sample the graph is centred on: the marker, kept within the converted
// lines so that nothing is drawn from entries no line filled.
int EffectiveMarker(int marker, int firstSample, int lastConverted);

class GraphPainter {
public:
    // Paints the graph for a window of outer size `outer` (W x H).
    void Paint(QPainter& painter, QSize outer, const GraphPaintInput& in, GraphPaintState& state);

private:
    struct Run {
        QColor color;
        std::vector<QPoint> points;
        std::size_t column = 0;  // index of the first point in the last pixel column
        int lo = 0, hi = 0;      // the y range of that column
        void Append(QPoint b);
    };
    struct Curve {
        std::vector<Run> runs;
        std::size_t used = 0;
        void Add(const QColor& color, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
        void Reset() { used = 0; }
    };
    void Flush(QPainter& painter);

    Curve curves_[5];  // temperature, RH, X, Y, Z
    QPolygon scratch_;
};

}  // namespace zorv
