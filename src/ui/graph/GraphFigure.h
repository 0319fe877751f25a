#pragma once
// The graph window's pictures as figures: the samples the window shows,
// drawn by the report's painter (report/RecordingFigure) with their axes,
// legend and a title line (the source, the period in view, the scale), and
// nothing of the window's controls. A PNG at the window's size (or a
// multiple of it) or an SVG.
#include <QByteArray>
#include <QImage>
#include <QString>

class QPainter;

namespace zorv {

struct GraphState;
struct LoggerValues;
class Listing;
class ListingDocument;
class TForm2;

class GraphFigure {
public:
    GraphFigure(TForm2& form, const GraphState& graph, const LoggerValues& logger, const ListingDocument& source);

    // The title line: "<source>   <first> – <last>   <division>".
    QString Title() const;
    QImage Image(int scale) const;
    QByteArray Svg() const;

private:
    void Draw(QPainter& painter) const;

    TForm2& form_;
    const GraphState& graph_;
    const LoggerValues& logger_;
    const ListingDocument& source_;
};

}  // namespace zorv
