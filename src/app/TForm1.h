#pragma once
// The main window: builds its controls from the design, creates the
// behaviour classes and wires the controls' events to their handlers.
#include <QDateTime>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/Form1Context.h"
#include "core/Listing.h"
#include "protocol/ReceiveHooks.h"
#include "platform/Timer.h"
#include "ui_TForm1.h"

namespace zorv {

struct SharedState;
class ComPort;
class PortCatalog;
class Dialogs;
class CommandSet;
class StatusDisplay;
class ReceiveDispatcher;
class LinkControl;
class RecordingSettings;
class DetectionOptions;
class TForm2;

// Where the window goes on a screen of the given size.
QPoint FormPlacement(QSize screen);

class TForm1 : public QWidget {
    Q_OBJECT
public:
    struct Dependencies {
        SharedState& state;
        ComPort& port;
        PortCatalog& catalog;
        Dialogs& dialogs;
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
        std::function<QSize()> screenSize;  // defaults to the primary screen
    };

    explicit TForm1(const Dependencies& deps, QWidget* parent = nullptr);
    ~TForm1() override;

    void FormCreate();
    void Label20Click();  // enlarge or compact the window

    // "グラフ" hands the listing to the graph window.
    void AttachGraph(TForm2& graph);

    // The window's outer size (frame included), as the layout is given.
    int Width() const { return outerWidth_; }
    int Height() const { return outerHeight_; }
    void SetOuterSize(int width, int height);
    void SetHeight(int height) { SetOuterSize(outerWidth_, height); }

    Ui::TForm1& ui() { return ui_; }
    Timer& Timer1() { return timer1_; }
    Listing& Memo1() { return memo1_; }
    ReceiveHooks& Hooks() { return hooks_; }
    LinkControl& Link() { return *link_; }
    ReceiveDispatcher& Dispatcher() { return *dispatcher_; }
    RecordingSettings& Recording() { return *recording_; }
    DetectionOptions& Detection() { return *detection_; }
    CommandSet& Commands() { return *commands_; }
    StatusDisplay& Status() { return *status_; }

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void ApplyDesignState();
    void Wire();
    void ApplyOuterSize();
    template <class F>
    void Run(F&& handler);

    Ui::TForm1 ui_;
    Dependencies deps_;
    Timer timer1_;
    Listing memo1_;
    ReceiveHooks hooks_;
    Form1Context ctx_;
    std::unique_ptr<CommandSet> commands_;
    std::unique_ptr<StatusDisplay> status_;
    std::unique_ptr<ReceiveDispatcher> dispatcher_;
    std::unique_ptr<LinkControl> link_;
    std::unique_ptr<RecordingSettings> recording_;
    std::unique_ptr<DetectionOptions> detection_;
    int outerWidth_ = 0;
    int outerHeight_ = 0;
    QSize lastFrame_;
};

}  // namespace zorv
