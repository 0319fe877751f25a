#pragma once
// The main window: builds its controls from the design, creates the
// behaviour classes and wires the controls' events to their handlers.
#include <QDateTime>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>

#include "session/LinkSession.h"
#include "ui/main/Form1Context.h"
#include "ui/main/Form1Controls.h"
#include "ui/widgets/LateControl.h"

namespace zorv {

class ComPort;
class PortCatalog;
class Dialogs;
class RecordingSettings;
class DetectionOptions;
class CaptureControl;
class MonitorControl;
class StartControl;
class ServiceCommands;
class DeviceIdDialog;
class ReservationDialog;
class WaitOptionDialog;
class TForm3;
class TForm5;
class TForm6;
class FirmwareUpdate;
class ListingFiles;
class DownloadArchiving;
class RecordingsWindow;
class FileDialog;
class TForm2;
class TForm4;
struct GraphState;
class ProgressStrip;
class ListingArea;

// The archive's types stay out of this header: the window's panels have
// names of their own that the archive's would meet.
struct ArchiveConfig;
ArchiveConfig ArchiveConfigFromSystem();

// Where the window goes on a screen of the given size.
QPoint FormPlacement(QSize screen);

class TForm1 : public QWidget {
    Q_OBJECT
public:
    struct Dependencies {
        ComPort& port;
        PortCatalog& catalog;
        Dialogs& dialogs;
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
        std::function<QSize()> screenSize;  // defaults to the primary screen
        // How the session claims its logger's port; empty: it does not.
        std::function<std::unique_ptr<PortClaim>(const std::string& port, std::string* heldBy)> claimPort = {};
        // Where downloads are archived; empty: they are not.
        ArchiveConfig (*archive)() = &ArchiveConfigFromSystem;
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

    // Every control of the window; the ones beyond the compact window are
    // made now if they are not yet (they are made after the first paint).
    Form1Ui& ui() { return controls_.All(); }
    Form1Controls& Controls() { return controls_; }
    // The link to the logger this window shows.
    LinkSession& Session() { return session_; }
    LoggerOperations& Operations() { return operations_; }
    Timer& Timer1() { return session_.PollTimer(); }
    int CompactHeight() const { return compactHeight_; }
    ListingDocument& Memo1() { return session_.Document(); }
    ReceiveHooks& Hooks() { return session_.Hooks(); }
    RecordingSettings& Recording() { return *recording_; }
    DetectionOptions& Detection() { return *detection_; }
    RecordDownload& Download() { return operations_.Downloader(); }
    ListingFiles& Files() { return *files_; }
    DownloadArchiving& Archiving() { return *archiving_; }
    // "記録一覧": the recordings window, made at its first use (RecordingsWiring.cpp).
    RecordingsWindow& Recordings();
    void ShowRecordings();
    CommandSet& Commands() { return session_.Commands(); }
    StatusHandling& Status() { return session_.Status(); }
    LoggerModel& Model() { return session_.Model(); }
    OnlineCapture& Capture() { return operations_.Capturer(); }
    MonitorControl& Monitor() { return *monitor_; }

    // Settings: start control, service commands and the small dialogs
    // (SettingsWiring.cpp). The dialogs are windows of their own, made after
    // the main window and handed in here.
    void AttachDialogs(TForm3& form3, TForm5& form5, TForm6& form6);
    // The program's own secondary windows, made when first needed: the graph
    // and statistics windows at the first "グラフ", the three dialogs when one
    // of them first opens. Until then they cost the start nothing; what the
    // user sees is the same as with windows made at start.
    void MakeWindowsWhenNeeded();
    void ToggleServiceWidth();  // the adjustment and service column, Ctrl+Shift+S
    StartControl& Start() { return *start_; }
    ServiceCommands& Service() { return *service_; }
    DeviceIdDialog& DeviceId() { return *deviceId_; }
    ReservationDialog& Reservation() { return *reservation_; }
    WaitOptionDialog& WaitOption() { return *waitOption_; }
    FirmwareUpdate& Firmware() { return *firmware_; }
    ProgressStrip& Progress() { return *progress_; }

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void ApplyDesignState();
    void ShowSettingsControls(bool visible);
    void Wire();
    void WireCaptureAndMonitor();
    void WireFirmware();
    void ApplyOuterSize();
    QSize CompactSize() const;  // the compact window's outer size, as the layout gives it
    void WireSettings();
    // What the controls beyond the compact window get when they are made.
    void MoreControlsMade(Ui::TForm1More& more);
    void WireMore(Ui::TForm1More& more);
    void WireMoreSettings(Ui::TForm1More& more);
    template <class W>
    LateControl<W> Later(W* Ui_TForm1More::*control);  // a control beyond the compact window
    template <class F>
    void Run(F&& handler);

    Form1Controls controls_;
    Ui::TForm1& ui_;  // the compact window's controls; the rest through controls_.More()
    Dependencies deps_;
    // What the transfers show; they outlive the operations that use them.
    std::unique_ptr<ProgressStrip> progress_;
    std::unique_ptr<ListingArea> listing_;
    LinkSession session_;
    LoggerOperations operations_{session_};
    Form1Context ctx_;
    std::unique_ptr<RecordingSettings> recording_;
    std::unique_ptr<DetectionOptions> detection_;
    std::unique_ptr<CaptureControl> captureControl_;
    std::unique_ptr<MonitorControl> monitor_;
    std::unique_ptr<StartControl> start_;
    std::unique_ptr<ServiceCommands> service_;
    std::unique_ptr<DeviceIdDialog> deviceId_;
    std::unique_ptr<ReservationDialog> reservation_;
    std::unique_ptr<WaitOptionDialog> waitOption_;
    FirmwareUpdate* firmware_ = nullptr;  // the operations' firmware loader, shown in Memo2
    std::unique_ptr<FileDialog> saveDialog1_;
    std::unique_ptr<FileDialog> openDialog1_;
    std::unique_ptr<ListingFiles> files_;
    std::unique_ptr<DownloadArchiving> archiving_;
    std::unique_ptr<FileDialog> recordingsSave_;
    std::unique_ptr<RecordingsWindow> recordings_;
    void WireRecordings();
    int compactHeight_ = 0;      // the window's height as it opens
    bool lowerShown_ = false;    // Label20 has shown the lower part ("↑")
    QString unitNumberAtStart_;  // the device-ID dialog's first text
    std::unique_ptr<GraphState> graph_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm5> form5_;
    std::unique_ptr<TForm6> form6_;
    void MakeDialogs();
    TForm2& MakeGraph();
    int outerWidth_ = 0;
    int outerHeight_ = 0;
    QSize lastFrame_;
};

}  // namespace zorv
