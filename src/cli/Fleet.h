#pragma once
// A run of the command-line tool over the loggers it was asked for: finds
// them, connects to each in its own job at the same time, decides what each
// one does once all have answered (a unit-number target, download names that
// must not collide, the firmware question), runs them concurrently, shows
// their progress on a terminal and reports the outcome.
#include <QObject>
#include <QTimer>
#include <memory>
#include <vector>

#include "cli/Invocation.h"
#include "cli/LoggerJob.h"

namespace zorv {
class PortCatalog;
class RecordingArchive;
}  // namespace zorv

namespace zorv::cli {

class Fleet : public QObject {
    Q_OBJECT
public:
    explicit Fleet(Invocation invocation, QObject* parent = nullptr);
    ~Fleet() override;

    // Runs to the end; the process's exit status.
    int Run();
    // Ctrl+C (SIGINT) or SIGTERM: every job is told. When that stops a job,
    // the run ends with 128 + the signal's number (130, 143), as a shell
    // reports a command a signal ended; what came is kept all the same.
    void Interrupt(int signal);

private:
    int Prepare();              // -1: go on; otherwise the exit status
    int CheckDownloadOutput();  // the same
    int Convert();
    void OnJobConnected();
    void OnJobFinished();
    void Act();
    bool SetsUnit() const;
    std::vector<LoggerJob::Step> StepsFor(LoggerJob& job);
    bool ConfirmFirmwareUpdate(LoggerJob& job);
    bool ConfirmNewStart(const std::vector<LoggerJob*>& jobs);
    QString DownloadPath(const LoggerJob& job, bool clash) const;
    void DrawProgress(bool final);
    int Report();

    Invocation inv_;
    std::unique_ptr<PortCatalog> catalog_;
    std::vector<std::unique_ptr<LoggerJob>> jobs_;
    // The port the command works on, when it names one or there is only one;
    // "": every logger, or the one whose unit number the target names.
    std::string targetPort_;
    bool acting_ = false;
    int usageStatus_ = 0;  // a usage error found after connecting (a unit target)
    QString downloadDir_;  // "" : the current directory
    QTimer progressTimer_;
    int drawnLines_ = 0;
    bool terminal_ = false;
    int signal_ = 0;                             // the first interruption's signal
    std::unique_ptr<RecordingArchive> archive_;  // a download's recordings go here first
};

}  // namespace zorv::cli
