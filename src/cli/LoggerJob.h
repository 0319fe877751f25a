#pragma once
// One logger driven by the command-line tool: its own port and
// link session (no polling: the job drives the exchanges itself), claimed
// for the run. A job connects as the window does (the probe, the handshake,
// two status requests) and then runs its steps one exchange after another,
// each sent through the logger's operations, and each checked once its
// answer has ended. Every wait has an end: the logger may stay
// silent for the timeout while an answer is due, and the download and the
// firmware update keep the window's own limits.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Invocation.h"
#include "core/LoggerModel.h"
#include "firmware/FirmwareLoader.h"
#include "operations/LoggerOperations.h"
#include "platform/Dialogs.h"
#include "platform/QtComPort.h"
#include "session/FrontEnd.h"
#include "session/LinkSession.h"

namespace zorv {
class Listing;
struct RecordingDescription;
class LiveMonitoring;
class OnlineCapture;
class PortCatalog;
class RecordDownload;
struct CaptureOutcome;
struct LiveReading;
}  // namespace zorv

namespace zorv::cli {

// Where a download goes: a file, or standard output (`path` then names the
// .partial kept when the download is cut short).
struct DownloadTarget {
    QString path;
    bool standardOutput = false;
    QString beside;  // a file written beside it afterwards (the report), refused like the target when it exists
};

class LoggerJob : public QObject {
    Q_OBJECT
public:
    enum class Wait { Exchange, Download, Firmware, Capture, Monitor };
    struct Step {
        QString what;                    // named in a failure ("interval")
        std::function<bool()> send;      // false: nothing went out (already so, or failed)
        std::function<QString()> check;  // after the answer: empty, or what is wrong
        Wait wait = Wait::Exchange;
    };

    // How far a long transfer has come.
    struct Progress {
        bool running = false;
        int done = 0;
        int total = 0;  // 0: not known
        const char* unit = "records";
        QElapsedTimer clock;
    };

    LoggerJob(std::string port, PortCatalog& catalog, int timeoutMs, QObject* parent = nullptr);
    ~LoggerJob() override;

    const std::string& Port() const { return port_; }
    const LoggerModel& Model() const { return session_.Model(); }
    bool Updatable() const { return session_.Model().Values().firmwareUpdatable == 1; }
    const Progress& CurrentProgress() const { return progress_; }
    bool Failed() const { return !failure_.isEmpty(); }
    const QString& Failure() const { return failure_; }
    bool Done() const { return done_; }
    // An interruption (Ctrl+C, SIGTERM) stopped this job; a warning alone
    // (the firmware update's first Ctrl+C) does not count.
    bool StoppedByInterrupt() const { return stoppedByInterrupt_; }
    // The connection is up and the status read (until the job ends).
    bool Connected() const { return connected_ && !done_; }
    // Paths of the files saved, for stdout.
    const QStringList& Saved() const { return saved_; }
    // Each download's listing goes here once it has ended, before its file
    // is written; what comes back is told as a warning (empty: nothing).
    using ArchiveHook = std::function<QString(const Listing&, const RecordingDescription&)>;
    void ArchiveWith(ArchiveHook archive) { archive_ = std::move(archive); }

    // Claims the port, connects and reads the status; then `connected`, or a
    // failure and `finished`.
    void Connect();
    // Runs the steps after the connection, then `finished`.
    void Run(std::vector<Step> steps);
    // Ends the job without further steps.
    void Finish();
    // Ends the job as failed, for the reason given (a transfer under way
    // ends first: a download keeps what came).
    void Fail(const QString& why);
    // Ctrl+C: a download ends with what came; a firmware update only warns
    // the first time and stops the second; anything else stops.
    void Interrupt();

    // ---- The steps, as the window sends them
    Step Set(const cli::Setting& setting);
    Step NewStart();
    Step On();
    Step Sleep();
    Step Schedule(const QString& reservation);
    Step Download(const DownloadTarget& target, bool force, FileFormat format = FileFormat::Logger);
    Step FirmwareUpdate();
    // The capture asks for a reading first (the listing's second line): two
    // steps, the reading's exchange and the stream.
    std::vector<Step> Capture(const DownloadTarget& target, bool force, int seconds);
    // Live readings until `count` have come (0: until interrupted), each
    // handed to `show` as it completes.
    Step Monitor(int count, std::function<void(const LiveReading&, int countsPerG)> show);

signals:
    void connected();
    void finished();
    void warning(const QString& text);

private:
    class Messages;
    void Advance();  // the current wait is over: check, then the next step
    void StartStep();
    void Complete();  // queued: never inside the link's own handling
    void StartProgress(const char* unit, int total);
    void Settle();
    void Settled();
    void Arm();
    void End();
    QString RefusedText() const;
    QString DownloadOutcome(const DownloadTarget& target, FileFormat format);
    QString CaptureResult(const DownloadTarget& target, int seconds);
    void ShowReading();
    // Saves the listing to `target`, or, when `why` says it was cut short or
    // the save fails, keeps it as a .partial; empty, or the failure.
    QString KeepListing(const DownloadTarget& target, FileFormat format, QString why, int came,
                        std::optional<int> announced, const char* unit);

    std::string port_;
    int timeoutMs_;
    QtComPort comPort_;
    std::unique_ptr<Messages> messages_;
    std::unique_ptr<ProgressView> progressView_;  // the transfers' progress, counted for the progress line
    LinkSession session_;
    LoggerOperations operations_{session_};
    FirmwareLoader::Result firmwareResult_;
    CaptureOutcome captureOutcome_;
    std::unique_ptr<LiveReading> reading_;  // the monitor's reading under way
    int readingsShown_ = 0;
    std::function<void(const LiveReading&)> showReading_;

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool connecting_ = false;
    bool settling_ = false;
    int connectionAnswers_ = 0;  // status answers that ended since the connection began
    bool connected_ = false;
    Wait waiting_ = Wait::Exchange;
    bool busy_ = false;  // an answer or a transfer is due
    QTimer silence_;
    QString refused_;
    QString failure_;
    QString cutShortBy_;
    bool downloadComplete_ = false;
    bool irregularRecords_ = false;  // the last download marked records whose time does not advance
    int interrupts_ = 0;
    bool stoppedByInterrupt_ = false;
    bool done_ = false;
    Progress progress_;
    QStringList saved_;
    ArchiveHook archive_;
};

}  // namespace zorv::cli
