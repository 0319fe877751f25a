#pragma once
// The graph window: builds its controls from the design and wires them to
// the behaviour (GraphWindow) and the printout (GraphPrint).
#include <QAction>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "ui/widgets/DesignedWindow.h"
#include "ui_TForm2.h"

class QPainter;

namespace zorv {

struct LoggerValues;
class Listing;
class ListingDocument;
struct GraphState;
class Dialogs;
class GraphWindow;
class GraphPrint;
class EventsWindow;

class TForm2 : public DesignedWindow<Ui::TForm2, 12> {
public:
    // `logger`: the counts per G the graph divides by (a handed-over file's
    // "@1G=" sets them); `source`: the listing whose source the title names.
    TForm2(LoggerValues& logger, const ListingDocument& source, GraphState& graph, Dialogs& dialogs,
           QWidget* parent = nullptr);
    ~TForm2() override;

    GraphWindow& Behaviour() { return *behaviour_; }
    GraphPrint& Printing() { return *printing_; }
    const GraphState& Graph() const { return graph_; }

    // The statistics window that selections open (Form4).
    void SetStatisticsWindow(QWidget* form4) { form4_ = form4; }
    QWidget* StatisticsWindow() const { return form4_; }

    // The window's outer size and place (frame included), as the design gives them.
    int Width() const;
    int Height() const;
    int Left() const { return frameGeometry().left(); }
    int Top() const { return frameGeometry().top(); }
    void SetOuterSize(int width, int height);
    QSize Outer() const { return {Width(), Height()}; }
    // The window's own paint (the graph, without the controls) onto any painter.
    void PaintGraph(QPainter& painter);

    // The "イベント" window (Ctrl+E, the context menu), made when first asked
    // for; it follows each new recording the graph is given.
    EventsWindow& Events();
    void ShowEvents();
    // The connected logger's detection threshold (counts), for the events' default.
    std::function<std::optional<int>()> loggerThresholdCounts;
    // The connected logger's recording interval and sampling as it reports
    // them, for the report's header.
    std::function<QStringList()> loggerIntervalSampling;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Wire();
    void FollowFrame();
    template <class F>
    void Run(F&& handler);

    Dialogs& dialogs_;
    std::unique_ptr<GraphWindow> behaviour_;
    std::unique_ptr<GraphPrint> printing_;
    QPointer<QWidget> form4_;
    QSize frame_{0, 0};  // frame around the client area, once the window manager gives one
    QSize wantedOuter_;  // the outer size last asked for
    QAction* saveImage_ = nullptr;
    QAction* saveImageTwice_ = nullptr;
    QAction* wholeRecording_ = nullptr;
    LoggerValues& logger_;
    const ListingDocument& source_;
    GraphState& graph_;
    std::unique_ptr<EventsWindow> eventsWindow_;
    int wheelRest_ = 0;  // Ctrl+wheel turns short of a whole notch
};

}  // namespace zorv
