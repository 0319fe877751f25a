#pragma once
// What a front end asks of one logger, in the logger's terms: each setting
// with a typed value, the status, a new start, a start now, sleep and a
// scheduled start. Each action sends its command over the session with the
// standard send sequence and says at once whether anything went out; how the
// exchange ended comes as a value (`ended`): the answer ended, or the logger
// refused it with its answer line. Nothing is read back from a listing or a
// message text.
//
// The transfers take the link in their own modes: the download, the online
// capture, live monitoring and the firmware update. Each is started here and
// ends as a value of its own (records listed and whether the answer came
// whole, the capture's end and samples, the readings, where an update
// stopped). What a front end shows while they run (a progress strip, the
// window around the listing, its message boxes) it gives once with
// `ShowTransfersOn`; without it they show nothing.
//
// An argument the logger cannot take never reaches the wire: the typed
// values are checked here, and a port that will not open throws as the
// send sequence does (the front end's handler wrapper shows it).
#include <QMetaType>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "data/LiveMonitoring.h"
#include "data/OnlineCapture.h"
#include "data/RecordDownload.h"
#include "firmware/FirmwareLoader.h"
#include "session/FrontEnd.h"
#include "settings/ScheduledStart.h"

namespace zorv {

class Dialogs;
class LinkSession;
struct Command;

// What a front end shows of the transfers. Every part is optional: a
// missing one shows nothing (the progress and the window), or is the
// session's own (the message boxes, the model's text for the download's
// header, the core's firmware loader).
struct TransferViews {
    ProgressView* progress = nullptr;
    ListingWindow* listing = nullptr;
    Dialogs* dialogs = nullptr;
    std::function<QString()> modelText;               // the model named in a download's header
    std::function<void(const QString&)> showSummary;  // a download's "%drec %dsec"
    // Makes the firmware loader, for a front end that shows the update its
    // own way: on this session, with the progress and message boxes above.
    std::function<std::unique_ptr<FirmwareLoader>()> firmwareLoader;
};

// The settings a front end can send by name: each guard (the logger ready,
// the port idle) is the setting's own.
enum class Setting {
    Interval,
    Sampling,
    Threshold,
    Model,
    Wait,
    Unit,
    ThresholdDetect,
    Buzzer,
    // Detection options: signed values and switches.
    Hazard,
    Gravity,
    Endless,
    Hz100,
    DisplayValue,
    DfValue,
    // Adjustment.
    LValue,
    AdjustX,
    AdjustY,
    AdjustZ,
};

// The service keys' actions: each a command of its own, without argument.
enum class ServiceAction {
    Lcd1,
    Lcd2,
    Lcd3,
    Dr50,
    Dr10,
    W,  // the poll slows to 3 s after it
    Adjust,
    Vista,
    Old,
    IdNumber01,  // the status follows as a queued key
    WakeStart,   // with the PC's clock; the wake-up follows 12 s later
    EndMark,
    FreshStatus,  // the listing emptied, the logger taken as ready, the poll at 2 s
    Information,
    TimeDisplay,
    TimeDisplayNow,  // the input discarded first
    Reading,
    On,
    StandBy,
    OptionN,
    OptionL,
    OptionZ,
    Probe,             // the probe byte, straight to the port
    LoaderThenStatus,  // "e" and the status request, straight to the port, which then closes
};

// The four ways to read the records out: the command sent and the listing's
// header lines.
enum class DownloadKind {
    Records,      // "D", timed, with the progress bar
    AfterEnq,     // "C", timed
    V3,           // "G", the V3 listing
    ShortHeader,  // "G", the short column names
};

// How an exchange with the logger ended.
struct ExchangeResult {
    enum class End {
        Answered,  // the logger's answer ended ('#')
        Refused,   // the logger refused the command: `answer` is its line ("NG...")
    };
    End end = End::Answered;
    QString answer;
};

}  // namespace zorv

Q_DECLARE_METATYPE(zorv::ExchangeResult)

namespace zorv {

class LoggerOperations : public QObject {
    Q_OBJECT
public:
    explicit LoggerOperations(LinkSession& session, QObject* parent = nullptr);
    // The session no longer reaches the transfers; live monitoring stops.
    ~LoggerOperations() override;

    // ---- Recording settings; the logger's status follows each.
    // `code`: the interval's or sampling period's code letter
    // (RecordingTables); the other values as the logger stores them.
    bool SetInterval(char code);
    bool SetSampling(char code);
    bool SetThreshold(int value);  // 0-99
    bool SetModel(int number);     // 0-99: "10", "20", "50", "00", "02"
    bool SetWait(int value);       // 0-99
    bool SetUnit(int number);      // 0-99
    bool SetThresholdDetect(bool on);
    // The buzzer as its toggle shows it: "BZ-ON" is the logger's '0', which
    // "z0" leaves it in.
    bool SetBuzzerShowsOn(bool on);

    // A setting as a box holds it, turned into the logger's form only when
    // it goes out, after the listing was cleared and the port opened as the
    // setting asks: a text that is no number then throws (the front end's
    // handler wrapper shows it) and nothing is written. Threshold and model:
    // the text as it stands; the signed values (Hazard, DisplayValue,
    // DfValue, LValue): a whole number as sign and tens, then the units;
    // the switches: "ON" is on; the adjustments: the text without the
    // blanks at its end.
    bool SetAsTyped(Setting which, const QString& typed);
    // The signed values and the switches, typed.
    bool SetSigned(Setting which, int value);
    bool SetSwitch(Setting which, bool on);
    // Whether the logger can take the setting now (connected; the port idle
    // where the setting needs it). Nothing is sent.
    bool Accepts(Setting which) const;
    // Whether a start can go out now (the logger ready, the port idle).
    bool AcceptsStart() const;
    // The threshold's letter and text alone, under no guard, with nothing
    // after it; the next interval's code alone, likewise.
    bool SendThresholdAlone(const QString& typed);
    bool StepInterval(char code);

    // ---- Service keys
    bool Service(ServiceAction action);

    // ---- Starts
    bool NewStart();  // "s" with the PC's clock: the recording starts over
    bool StartNow();
    bool Sleep();
    // The session's reservation text as the start time ("mm/dd hh:mm").
    ScheduledStartOutcome ScheduleStart();
    // `reservation` becomes the logger's reservation text first.
    ScheduledStartOutcome ScheduleStart(const QString& reservation);

    // ---- Status
    bool RequestStatus();

    // ---- Transfers
    // What the transfers show from now on; before their first use.
    void ShowTransfersOn(TransferViews views);
    // True while the download runs; it ends with `downloadListed`, then
    // `downloadEnded`.
    bool Download(DownloadKind kind = DownloadKind::Records);
    // Ends a download under way with the records that came; false when none runs.
    bool CutDownloadShort();
    // The capture: a reading first (the listing's second line; false, doing
    // nothing, while live monitoring holds the link), then the stream for
    // `seconds`; true while it streams. It ends with `captureEnded`.
    bool AskCaptureReading();
    bool Capture(int seconds);
    bool StopCapture();  // false when no capture runs
    bool Capturing() const;
    // Live monitoring: a reading every 300 ms (`readingArrived`) until stopped;
    // `monitoringChanged` on each start and stop.
    bool StartMonitoring();
    void StopMonitoring();
    void ToggleMonitoring();
    bool Monitoring() const;
    // The firmware update: the loader's preparation and check, and the
    // update itself, which ends with `firmwareEnded`.
    void PrepareLoader();
    void CheckLoader();
    bool UpdateFirmware();      // true while the update runs
    bool StopFirmwareUpdate();  // false when none runs
    bool UpdatingFirmware() const;

    // The transfers' own objects, for what they hold (the record lines, the
    // capture's rows, the image) and their time limits; each is made at its
    // first use.
    RecordDownload& Downloader();
    OnlineCapture& Capturer();
    LiveMonitoring& Monitor();
    FirmwareLoader& Loader();

signals:
    // The exchange an action began has ended.
    void ended(const zorv::ExchangeResult& result);
    // The download's listing is complete, before anything is shown or asked
    // about it; then the download has ended.
    void downloadListed(const zorv::RecordDownload::Result& result);
    void downloadEnded(const zorv::RecordDownload::Result& result);
    void captureEnded(const zorv::CaptureOutcome& outcome);
    void readingArrived(const zorv::LiveReading& reading);
    void monitoringChanged(bool running);
    void firmwareEnded(const zorv::FirmwareLoader::Result& result);

private:
    bool Sent(bool sent);
    // A value the logger keeps as two digits; nothing is sent outside 0-99.
    bool SendTwoDigits(const Command& command, int value);

    ProgressView& Progress();
    ListingWindow& Window();
    Dialogs& Messages();

    LinkSession& session_;
    bool waiting_ = false;
    QString refusal_;

    TransferViews views_;
    ProgressView silentProgress_;
    ListingWindow noWindow_;
    std::unique_ptr<RecordDownload> download_;
    std::unique_ptr<OnlineCapture> capture_;
    std::unique_ptr<LiveMonitoring> monitoring_;
    std::unique_ptr<FirmwareLoader> firmware_;
};

}  // namespace zorv
