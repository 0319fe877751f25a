/*
 * Works through a list of steps against one logger on one port and reports how it ended. Connect()
 * claims the port and waits for the connection's two status answers; after the connected signal,
 * Run() hands over the steps. StartStep() sends one, the session's or the operations' end signal
 * leads to Complete(), and that queues Advance(), which judges the step and starts the next.
 * Fail() and Interrupt() end the job early, but a running download, capture or firmware update is
 * first told to stop, and its own end signal then brings the job to its check. Whole listings go
 * to their target and others to a .partial file, and End() closes and releases the port before
 * finished is emitted.
 */
#include "cli/LoggerJob.h"

#include <QDir>
#include <QFileInfo>

#include "cli/Output.h"
#include "core/DateTime.h"
#include "data/AnalysisExport.h"
#include "data/CaptureFormat.h"
#include "data/ListingArchive.h"
#include "data/ListingFile.h"
#include "data/LiveMonitoring.h"
#include "data/OnlineCapture.h"
#include "data/RecordDownload.h"
#include "firmware/FirmwareLoader.h"
#include "link/PortOpenMessage.h"
#include "platform/PlatformError.h"
#include "platform/PortClaim.h"
#include "platform/PortOpenError.h"
#include "platform/TextCodec.h"
#include "protocol/Commands.h"
#include "protocol/RecordingTables.h"
#include "settings/ScheduledStart.h"

namespace zorv::cli {
namespace {

using T = LoggerModel::Text;

// Where a firmware update stopped, in the tool's words.
QString FirmwareStopText(const FirmwareLoader::Result& result) {
    switch (result.stoppedIn) {
        case FirmwareLoader::Phase::EnteringLoader:
            return QStringLiteral("Firmware update stopped: the logger did not enter its loader.");
        case FirmwareLoader::Phase::Sending:
            return QStringLiteral("Firmware update stopped: no answer to line %1 of %2.")
                .arg(result.lineSent)
                .arg(result.lineTotal);
        case FirmwareLoader::Phase::Finishing:
            return QStringLiteral(
                "Firmware update stopped: every line was sent, but the logger did not report its restart (\"M\").");
        case FirmwareLoader::Phase::Idle:
            break;
    }
    // Idle breaks out of the switch to here, so that phase has a text too.
    return QStringLiteral("the firmware update stopped");
}

// Blanks around the number are accepted: " 12 " gives 12. Empty or non-numeric text gives nothing,
// which lets a caller tell an unknown count from a count of 0.
std::optional<int> Number(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Writes `bytes` as the target's .partial: beside the target, else in the
// working folder, else in the temporary folder. The path written, or ""
// (with the last reason) when none took it.
QString KeepPartial(const DownloadTarget& target, const std::string& bytes, QString* reason) {
    // The fallback places use the file name alone. A target /data/run.csv is tried as
    // /data/run.csv.partial, then run.csv.partial in the working folder, then the same name in the
    // temporary folder.
    const QString name = QFileInfo(target.path).fileName() + QStringLiteral(".partial");
    QStringList places;
    if (!target.standardOutput) places << target.path + QStringLiteral(".partial");
    places << name << QDir(QDir::tempPath()).filePath(name);
    QStringList tried;
    for (const QString& place : places) {
        // A target given as plain run.csv makes the first two places the same file. Comparing
        // absolute paths keeps a place that has just failed from being tried again.
        const QString absolute = QFileInfo(place).absoluteFilePath();
        if (tried.contains(absolute)) continue;
        tried << absolute;
        // A failed write only moves on to the next place. Each failure overwrites the reason, so
        // after a success `reason` may still hold an earlier place's text; the returned path is
        // what tells.
        try {
            SaveFileBytes(place, bytes);
            return place;
        } catch (const PlatformError& e) {
            *reason = QString::fromUtf8(e.what());
        }
    }
    return {};
}

// What went wrong, as one line: a port that will not open says what to do.
QString ErrorText(const std::exception& e) {
    // The pointer form of dynamic_cast gives null for other exceptions instead of throwing, and
    // those fall through to their own what() text.
    if (const auto* open = dynamic_cast<const PortOpenError*>(&e)) return QString::fromStdString(PortOpenLine(*open));
    return QString::fromUtf8(e.what());
}

}  // namespace

// The message boxes of a job: errors end it, notices are left to the window,
// and the stand-in question has been answered on the command line already.
class LoggerJob::Messages : public Dialogs {
public:
    explicit Messages(LoggerJob& job) : job_(job) {}
    // The window's notices: the tool learns each outcome from the
    // operation's result instead.
    void ShowMessage(const QString&) override {}
    // An error shown while a step's send() is still running can end the job before send() returns;
    // StartStep() looks at done_ again for that reason.
    void ShowError(const QString& text) override { job_.Fail(text); }
    std::optional<QString> InputQuery(const QString&, const QString&, const QString&) override { return std::nullopt; }
    bool Confirm(const QString&) override { return true; }

private:
    LoggerJob& job_;
};

// The transfer's progress strip, counted for the progress line.
class CountingProgress : public ProgressView {
public:
    explicit CountingProgress(LoggerJob::Progress& progress, std::function<bool()> counting)
        : progress_(progress), counting_(std::move(counting)) {}
    void Start(int maximum) override {
        progress_.total = maximum;
        progress_.done = 0;
    }
    // The condition is asked at each value, so a strip that is reset after its transfer leaves the
    // last count standing.
    void SetValue(int value) override {
        if (counting_()) progress_.done = value;
    }

private:
    LoggerJob::Progress& progress_;
    std::function<bool()> counting_;
};

// Members are built in the order the class declares them, whatever the order of this list.
// session_ dereferences messages_, so messages_ has to be declared before it.
LoggerJob::LoggerJob(std::string port, PortCatalog& catalog, int timeoutMs, QObject* parent)
    : QObject(parent),
      port_(std::move(port)),
      timeoutMs_(timeoutMs),
      messages_(std::make_unique<Messages>(*this)),
      session_({comPort_, catalog, *messages_, [] { return QDateTime::currentDateTime(); },
                [](const std::string& name, std::string* heldBy) {
                    return PortClaim::Acquire(name, PortClaim::ThisProcess("zorv"), heldBy);
                },
                [](const PortOpenError& e) { return PortOpenLine(e); }}) {
    // The exchangeEnded handler below cannot tell who began an exchange: whatever ends counts for
    // the waiting step. Polling is therefore off, and must stay off while steps run.
    session_.SetPolling(false);
    session_.SetPortName(QString::fromStdString(port_));
    progressView_ = std::make_unique<CountingProgress>(progress_, [this] {
        // A download's and a capture's strip are reset after their end; that is not counted.
        if (waiting_ == Wait::Download) return session_.Modes().In(LinkMode::Download);
        if (waiting_ == Wait::Capture) return operations_.Capturing();
        return true;
    });
    TransferViews views;
    views.progress = progressView_.get();
    operations_.ShowTransfersOn(std::move(views));
    // The result is stored before Complete(), because the step's check runs later, from the event
    // loop, and reads it from these members.
    connect(&operations_, &LoggerOperations::downloadEnded, this, [this](const RecordDownload::Result& result) {
        downloadComplete_ = result.complete;
        irregularRecords_ = result.irregular;
        progress_.running = false;
        Complete();
    });
    connect(&operations_, &LoggerOperations::captureEnded, this, [this](const CaptureOutcome& outcome) {
        captureOutcome_ = outcome;
        progress_.running = false;
        Complete();
    });
    // Only stored here: ShowReading() takes it when the answer's exchange ends. reading_ is null
    // until a monitor step has been sent.
    connect(&operations_, &LoggerOperations::readingArrived, this, [this](const LiveReading& reading) {
        if (reading_) *reading_ = reading;
    });
    connect(&operations_, &LoggerOperations::firmwareEnded, this, [this](const FirmwareLoader::Result& result) {
        firmwareResult_ = result;
        progress_.running = false;
        Complete();
    });
    connect(&session_, &LinkSession::refused, this, [this](const QString& answer) { refused_ = answer; });
    // Every byte from the logger shows it is alive.
    auto receive = std::move(comPort_.OnTriggerAvail);
    // The handler already on the port is moved into this one and called from it, so this has to
    // run after that handler was set; otherwise this wrapper would be replaced.
    comPort_.OnTriggerAvail = [this, receive = std::move(receive)](int count) {
        // start() on a running timer begins its time anew, so the timeout limits the gap between
        // bytes and not the whole answer: with 10000 ms, bytes 9 s apart never run into it.
        // Downloads, captures and firmware updates are left out, as StartStep() stopped the timer
        // for them.
        if (busy_ && (waiting_ == Wait::Exchange || waiting_ == Wait::Monitor)) silence_.start();
        receive(count);
    };
    // A logger unplugged while its port is open: the port fails at once,
    // long before the silence would tell.
    connect(&comPort_, &QtComPort::portFailed, this, [this] {
        // DownloadOutcome() looks for the word "unplugged" in this text to record how the download
        // ended; a new wording has to keep it or change both places.
        const QString why = QStringLiteral("the logger was unplugged (its port failed)");
        // A capture is told that its port is lost, where Fail() would ask it to stop. captureEnded
        // then completes the step, and CaptureResult() reports the reason kept in cutShortBy_.
        if (operations_.Capturing()) {
            cutShortBy_ = why;
            operations_.Capturer().PortLost();  // its end saves what came
            return;
        }
        Fail(why);
    });
    silence_.setSingleShot(true);
    connect(&silence_, &QTimer::timeout, this, [this] {
        if (!busy_ || (waiting_ != Wait::Exchange && waiting_ != Wait::Monitor)) return;
        // connecting_ is cleared once the first status answer has been judged, so silence while
        // the second is awaited already reads "went silent".
        Fail(connecting_ ? QStringLiteral("does not answer") : QStringLiteral("went silent"));
    });
    connect(&session_, &LinkSession::exchangeEnded, this, [this] {
        // Exchanges that end during the connection belong to no step and are only counted, so they
        // must not reach the step handling below.
        if (connecting_ || settling_) {
            // The connection's exchange ends with the first status answer;
            // the second one ends on its own.
            ++connectionAnswers_;
            // Complete() only queues Advance(), so the second answer can end before settling_ is
            // set. It is counted all the same, and Settle() finds the count at 2.
            if (connectionAnswers_ == 1 && connecting_) Complete();
            if (connectionAnswers_ >= 2 && settling_)
                QMetaObject::invokeMethod(this, &LoggerJob::Settled, Qt::QueuedConnection);
            return;
        }
        if (busy_ && waiting_ == Wait::Exchange) {
            // The exchange is over, as the window's session ends one: its
            // port closes until the next step sends.
            comPort_.SetOpen(false);
            Complete();
        }
        // A monitor step goes through many exchanges: each one shows a reading, and neither closes
        // the port nor completes the step.
        if (busy_ && waiting_ == Wait::Monitor) ShowReading();
    });
}

// Covers a job destroyed before its end. Members are destroyed after this body, so the operations
// and the port can still be used here.
LoggerJob::~LoggerJob() {
    operations_.StopMonitoring();
    comPort_.SetOpen(false);
}

void LoggerJob::Arm() {
    busy_ = true;
    silence_.start(timeoutMs_);
}

// The claim comes before the port is opened, so a port held by another program is reported with
// its holder's name. Failures here do not throw: they arrive through finished, which is queued and
// so comes after this call has returned.
void LoggerJob::Connect() {
    connecting_ = true;
    waiting_ = Wait::Exchange;
    std::string heldBy;
    if (!session_.ClaimPort(&heldBy)) {
        Fail(QStringLiteral("in use by %1").arg(QString::fromStdString(heldBy)));
        return;
    }
    session_.ReadClock();  // the reservation starts at the connection's minute
    // Armed before the connection starts: a failure inside Connect() stops the timer and clears
    // busy_, and arming afterwards would undo that.
    Arm();
    try {
        session_.Connect();
    } catch (const std::exception& e) {
        Fail(ErrorText(e));
    }
}

// To be called once connected has been emitted, since nothing here waits for the connection. next_
// is the index of the next step to send, so the step under way is next_ - 1. An empty list ends
// the job at once.
void LoggerJob::Run(std::vector<Step> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    StartStep();
}

void LoggerJob::Finish() { End(); }

// Advance() is queued so that the signal handler or send() that led here returns first. It also
// keeps steps that send nothing from nesting StartStep() calls inside each other.
void LoggerJob::Complete() {
    busy_ = false;
    silence_.stop();
    QMetaObject::invokeMethod(this, &LoggerJob::Advance, Qt::QueuedConnection);
}

void LoggerJob::Advance() {
    // The job may have ended between the queueing of this call and its running.
    if (done_) return;
    if (connecting_) {
        connecting_ = false;
        // An exchange that ended is not yet a connection: the session must have left its
        // connecting mode and know the logger as ready.
        if (session_.Modes().In(LinkMode::Connecting) || !session_.LoggerReady()) {
            Fail(QStringLiteral("no logger answered"));
            return;
        }
        Settle();
        return;
    }
    // The step to judge is the one before next_; at 0 none has been sent.
    if (next_ == 0 || next_ > steps_.size()) return;
    const Step& step = steps_[next_ - 1];
    // A refusal goes first: the check would only find the old value, and its message would hide
    // the logger's own answer.
    QString wrong = RefusedText();
    if (wrong.isEmpty() && step.check) wrong = step.check();
    if (done_) return;
    if (!wrong.isEmpty()) {
        // Steps with a name prefix it, as in "interval: the logger reports 5min, not 10min".
        // Transfers leave the name empty because their text is already a full sentence.
        Fail(step.what.isEmpty() ? wrong : step.what + QStringLiteral(": ") + wrong);
        return;
    }
    StartStep();
}

// The window's connection asks for the status twice and its exchange ends
// at the first answer; the second still arrives, on the port the session
// keeps open. It is read (through the normal reply handling) before anything
// else goes out, so it cannot end the next exchange early; the logger may
// stay silent for the timeout meanwhile.
void LoggerJob::Settle() {
    settling_ = true;
    Arm();
    // The second answer may have come before this ran; no further signal would then arrive to end
    // the wait.
    if (connectionAnswers_ >= 2) Settled();
}

void LoggerJob::Settled() {
    // May be queued more than once, or be called directly with a queued call still to come. Only
    // the first call finds settling_ set, so connected is emitted once.
    if (!settling_ || done_) return;
    settling_ = false;
    busy_ = false;
    silence_.stop();
    comPort_.SetOpen(false);  // the connection is over; each step opens it again
    connected_ = true;
    emit connected();
}

void LoggerJob::StartStep() {
    if (done_) return;
    if (next_ >= steps_.size()) {
        End();
        return;
    }
    // next_ moves on before the send, so that Advance() finds this step at next_ - 1 however early
    // its end arrives.
    const Step& step = steps_[next_++];
    refused_.clear();
    // Set before send(), because signals and progress that arrive during the send are already
    // judged by this step's kind of wait.
    waiting_ = step.wait;
    session_.ReadClock();
    bool sent = false;
    try {
        // The result tells whether there is an answer to wait for. False is no failure in itself:
        // the check then decides on the state as it is.
        sent = step.send();
    } catch (const std::exception& e) {
        Fail(ErrorText(e));
        return;
    }
    // send() may have called Fail(), as for a target file that exists. Going on would arm the
    // timer of a job that has ended.
    if (done_) return;
    if (sent) {
        Arm();
        if (waiting_ != Wait::Exchange) silence_.stop();  // the transfer keeps its own limits
    } else {
        Complete();  // nothing to wait for: check at once
    }
}

QString LoggerJob::RefusedText() const {
    if (refused_.isEmpty()) return {};
    return QStringLiteral("the logger refused it (%1)").arg(refused_);
}

// With a download, firmware update or capture running, this only notes the reason and stops the
// operation. Its end signal completes the step, the check returns the full text (what came, where
// it is kept), and Advance() calls here again; with nothing running any more, the job then ends.
// done_ thus stays false after the first call, and the final failure_ is the check's text.
void LoggerJob::Fail(const QString& why) {
    if (done_) return;
    if (session_.Modes().In(LinkMode::Download)) {
        cutShortBy_ = why;
        operations_.CutDownloadShort();  // its end saves what came
        return;
    }
    if (operations_.UpdatingFirmware()) {
        // Kept in failure_ and not in cutShortBy_, since the firmware step's check reads it from
        // there.
        failure_ = why;
        operations_.StopFirmwareUpdate();
        return;
    }
    if (operations_.Capturing()) {
        cutShortBy_ = why;
        operations_.StopCapture();  // its end saves what came
        return;
    }
    operations_.StopMonitoring();
    failure_ = why;
    End();
}

void LoggerJob::End() {
    // Several paths can lead here, such as a failure inside send(); the flag lets the port be
    // released and finished be queued only once.
    if (done_) return;
    done_ = true;
    busy_ = false;
    progress_.running = false;
    silence_.stop();
    comPort_.SetOpen(false);
    session_.ReleasePort();
    QMetaObject::invokeMethod(this, &LoggerJob::finished, Qt::QueuedConnection);
}

void LoggerJob::Interrupt() {
    if (done_) return;
    ++interrupts_;
    if (operations_.UpdatingFirmware()) {
        // The first Ctrl+C during an update only warns, and the update runs on; the second one
        // stops it.
        if (interrupts_ == 1) {
            emit warning(
                QStringLiteral("the firmware update goes on: stopping it now leaves the logger without "
                               "firmware; press Ctrl+C again to stop it anyway"));
            return;
        }
        failure_ = QStringLiteral("firmware update stopped by Ctrl+C");
        stoppedByInterrupt_ = true;
        operations_.StopFirmwareUpdate();
        return;
    }
    // Set before Fail() cuts a download short, so that DownloadOutcome() records the user as the
    // one who stopped it.
    stoppedByInterrupt_ = true;
    if (operations_.Monitoring()) {
        // Ctrl+C is how live monitoring is meant to end: no failure.
        operations_.StopMonitoring();
        // The step completes as if it had reached its count, so failure_ stays empty and the job
        // ends normally after the last step.
        Complete();
        return;
    }
    Fail(QStringLiteral("interrupted"));
}

// ---------------------------------------------------------------- steps

LoggerJob::Step LoggerJob::Set(const cli::Setting& setting) {
    using N = cli::Setting::Name;
    LoggerOperations& ops = operations_;
    LoggerModel& model = session_.Model();
    // A value: its operation, then the status must report it.
    const auto value = [&model, &setting](const char* what, std::function<bool()> send, T field) -> Step {
        // The wanted text is copied into the check, because the Step outlives this call and
        // `setting` may not. The model is held by reference and lives as long as the job.
        return {QLatin1String(what), std::move(send), [&model, field, wanted = setting.text]() -> QString {
                    const QString now = model.Get(field);
                    // The texts are compared whole, so the setting must carry the logger's own
                    // form: "07" passes where "7" would be reported as a mismatch.
                    if (now == wanted) return {};
                    return QStringLiteral("the logger reports %1, not %2")
                        .arg(now.isEmpty() ? QStringLiteral("nothing") : now, wanted);
                }};
    };
    // A switch: nothing is sent when it is already so.
    const auto toggle = [on = setting.on](const char* what, std::function<bool()> reported,
                                          std::function<bool()> send) -> Step {
        // With the switch already as wanted, && skips send() and the step returns false:
        // StartStep() completes it at once, and the check passes on the state already known.
        return {QLatin1String(what), [on, reported, send] { return reported() != on && send(); },
                [on, reported]() -> QString {
                    if (reported() == on) return {};
                    return QStringLiteral("the logger reports it %1")
                        .arg(on ? QStringLiteral("off") : QStringLiteral("on"));
                }};
    };
    const char code = setting.code;
    // "07" gives 7. For texts such as "10min" the result is 0, which is not used, because interval
    // and sampling send their code letter.
    const int number = setting.text.toInt();
    switch (setting.name) {
        case N::Interval:
            return value(
                "interval", [&ops, code] { return ops.SetInterval(code); }, T::Interval);
        case N::Sampling:
            return value(
                "sampling", [&ops, code] { return ops.SetSampling(code); }, T::Sampling);
        case N::Threshold:
            return value(
                "threshold", [&ops, number] { return ops.SetThreshold(number); }, T::Threshold);
        case N::Model:
            return value(
                "model", [&ops, number] { return ops.SetModel(number); }, T::Model);
        case N::Wait:
            return value(
                "wait", [&ops, number] { return ops.SetWait(number); }, T::Wait);
        case N::Unit:
            return value(
                "unit", [&ops, number] { return ops.SetUnit(number); }, T::UnitNumber);
        case N::ThresholdDetect:
            return toggle(
                "threshold-detect", [&model] { return model.ThresholdDetect(); },
                [&ops, on = setting.on] { return ops.SetThresholdDetect(on); });
        case N::Buzzer:
            return toggle(
                "buzzer", [&model] { return model.BuzzerShowsOn(); },
                [&ops, on = setting.on] { return ops.SetBuzzerShowsOn(on); });
    }
    return {};
}

LoggerJob::Step LoggerJob::NewStart() {
    // Has no check of its own, so once it is sent only a refusal, an error or silence fails it.
    return {QStringLiteral("new start"), [this] { return operations_.NewStart(); }, {}};
}

LoggerJob::Step LoggerJob::On() {
    LoggerModel& model = session_.Model();
    return {QStringLiteral("on"), [this] { return operations_.StartNow(); },
            [&model]() -> QString {
                // Matched against the model's run state text as it stands; if that text changes,
                // this comparison has to change with it.
                if (model.Get(T::RunState) == QStringLiteral("開始")) return {};
                return QStringLiteral("the logger did not start");
            }};
}

LoggerJob::Step LoggerJob::Sleep() {
    LoggerModel& model = session_.Model();
    return {QStringLiteral("sleep"), [this] { return operations_.Sleep(); },
            [&model]() -> QString {
                if (model.Get(T::RunState) == QStringLiteral("Sleep")) return {};
                return QStringLiteral("the logger did not go to sleep");
            }};
}

LoggerJob::Step LoggerJob::Schedule(const QString& reservation) {
    return {QStringLiteral("schedule"),
            [this, reservation] {
                const ScheduledStartOutcome outcome = operations_.ScheduleStart(reservation);
                // Fail() ends the job here, so StartStep() returns on done_ and the value of
                // `sent` no longer counts.
                if (outcome.problem) Fail(QString::fromUtf8(outcome.problem));
                return outcome.sent;
            },
            {}};
}

LoggerJob::Step LoggerJob::Download(const DownloadTarget& target, bool force, FileFormat format) {
    return {QString(),
            [this, target, force] {
                // Looked at before the request goes out, so that a long transfer is not spent on a
                // file that may not be replaced. Both the target and the file beside it count; an
                // empty path is skipped.
                for (const QString& path : {target.path, target.beside}) {
                    if (!target.standardOutput && !force && !path.isEmpty() && QFileInfo::exists(path)) {
                        Fail(QStringLiteral("%1 exists; --force replaces it").arg(path));
                        return false;
                    }
                }
                // The job's own silence timer is off during a download, so the timeout is handed
                // to the downloader.
                operations_.Downloader().SetSilenceLimit(std::chrono::milliseconds(timeoutMs_));
                // The announced count serves as the first total. Unreadable or negative text
                // becomes 0.
                StartProgress("records", std::max(Number(session_.Model().Get(T::RecordCount)).value_or(0), 0));
                irregularRecords_ = false;
                return operations_.Download();
            },
            [this, target, format] { return DownloadOutcome(target, format); }, Wait::Download};
}

// A long transfer begins: its progress counts from nothing.
void LoggerJob::StartProgress(const char* unit, int total) {
    // Assigned in place: CountingProgress holds a reference to this object and goes on writing to
    // it.
    progress_ = {};
    progress_.running = true;
    progress_.unit = unit;
    progress_.total = total;
    progress_.clock.start();
}

// The listing goes to its target when every announced record came and the
// target takes it. Otherwise what came is kept as a .partial wherever it can
// be written, and the download has failed: nothing that came is thrown away.
QString LoggerJob::DownloadOutcome(const DownloadTarget& target, FileFormat format) {
    const int stored = operations_.Downloader().LineTotal();
    const auto announced = Number(session_.Model().Get(T::RecordCount));
    // The most direct reason wins: what cut the transfer short, then an incomplete end, then a low
    // count. With 500 announced and 480 stored, a transfer that ended in order still fails as
    // "ended early". An announced count that cannot be read is not compared.
    QString why = cutShortBy_;
    if (why.isEmpty() && !downloadComplete_) why = QStringLiteral("went silent");
    if (why.isEmpty() && announced && stored < *announced) why = QStringLiteral("the download ended early");
    if (archive_) {
        RecordingEnd end = RecordingEnd::Complete;
        // Tested first, because an interrupted download has cutShortBy_ set as well.
        if (stoppedByInterrupt_) {
            end = RecordingEnd::UserStopped;
        } else if (cutShortBy_.contains(QStringLiteral("unplugged"))) {
            end = RecordingEnd::LoggerUnplugged;
        } else if (!why.isEmpty()) {
            // A transfer that came to its proper end but is not whole has fewer records; one that
            // did not is put down to silence.
            end = downloadComplete_ ? RecordingEnd::FewerRecords : RecordingEnd::LoggerSilent;
        }
        const DownloadFacts facts{QString::fromStdString(port_), {}, end, RecordingOrigin::Tool, {}};
        // The archive is offered the listing before the target is written, also when it was cut
        // short. Text it returns becomes a warning and does not fail the download.
        const Listing& listing = session_.Document();
        if (const QString said = archive_(listing, DescribeDownload(listing.Data(), Model(), facts)); !said.isEmpty())
            emit warning(said);
    }
    return KeepListing(target, format, why, stored, announced, "records");
}

// Shared by downloads and captures. An empty `why` means that the listing is whole; the result is
// empty on success and otherwise the failure's full text, with the place of the .partial.
QString LoggerJob::KeepListing(const DownloadTarget& target, FileFormat format, QString why, int came,
                               std::optional<int> announced, const char* unit) {
    // Fixed now, because `why` is also filled below when a whole listing cannot be delivered, and
    // the closing message differs between the two cases.
    const bool cutShort = !why.isEmpty();
    const Listing& listing = session_.Document();
    std::string bytes;
    QString notMade;  // why the analysis file could not be made
    if (format == FileFormat::Analysis) {
        AnalysisText analysis = AnalysisCsv(listing.Data());
        bytes = std::move(analysis.bytes);
        notMade = analysis.problem;
    }
    // When the analysis file cannot be made, the logger's format takes its place, so there is
    // still something to keep.
    if (format == FileFormat::Logger || !notMade.isEmpty())
        bytes = ListingBytes(listing.Data(), listing.FinalLineEnd());

    // Returns the empty text that stands for success, after warning about irregular records if
    // there were any.
    const auto saved = [this](const QString& where) {
        if (irregularRecords_)
            emit warning(QStringLiteral("records whose time does not advance are marked in %1").arg(where));
        return QString();
    };
    if (!cutShort) {
        // Logger-format bytes are not written under the name asked for the analysis file; they go
        // to the .partial below.
        if (!notMade.isEmpty()) {
            why = QStringLiteral("the analysis file could not be made: %1").arg(notMade);
        } else if (target.standardOutput) {
            if (PrintBytes(stdout, bytes)) return saved(QStringLiteral("the listing on standard output"));
            why = QStringLiteral("standard output could not be written");
        } else {
            try {
                SaveFileBytes(target.path, bytes);
                // Noted only after the write went through, so saved_ does not name a file that
                // failed.
                saved_ << target.path;
                return saved(target.path);
            } catch (const PlatformError& e) {
                why = QStringLiteral("could not save %1").arg(QString::fromUtf8(e.what()));
            }
        }
    }
    QString reason;
    const QString kept = KeepPartial(target, bytes, &reason);
    const QString form = notMade.isEmpty() ? QString() : QStringLiteral(", in the logger's format");
    if (kept.isEmpty()) return QStringLiteral("%1; what came could not be kept anywhere: %2").arg(why, reason);
    // Reads like "went silent after 480 of 500 records; kept in run.csv.partial". The last three
    // values go in with one arg() call, so a % in the path is not taken for a place marker.
    if (cutShort)
        return QStringLiteral("%1 after %2%3 %4; kept in %5%6")
            .arg(why)
            .arg(came)
            .arg(announced ? QStringLiteral(" of %1").arg(*announced) : QString())
            .arg(QLatin1String(unit), kept, form);
    // Reached with a whole listing that could not be delivered, so the count is given without
    // "after" or "of".
    return QStringLiteral("%1; the %2 %3 are kept in %4%5").arg(why).arg(came).arg(QLatin1String(unit), kept, form);
}

std::vector<LoggerJob::Step> LoggerJob::Capture(const DownloadTarget& target, bool force, int seconds) {
    Step reading{QStringLiteral("capture"),
                 [this, target, force] {
                     // Checked in the first of the two steps, before even the single reading is
                     // asked for.
                     if (!target.standardOutput && !force && QFileInfo::exists(target.path)) {
                         Fail(QStringLiteral("%1 exists; --force replaces it").arg(target.path));
                         return false;
                     }
                     operations_.Capturer().SetSilenceLimit(std::chrono::milliseconds(timeoutMs_));
                     return operations_.AskCaptureReading();
                 },
                 {}};
    Step stream{QString(),
                [this, seconds] {
                    // Clears an earlier outcome, so that the check cannot judge this capture by
                    // it.
                    captureOutcome_ = {};
                    StartProgress("samples", 0);
                    return operations_.Capture(seconds);
                },
                [this, target, seconds] { return CaptureResult(target, seconds); }, Wait::Capture};
    return {reading, stream};
}

// The capture's listing goes to its target when every sample asked for came;
// otherwise what came is kept as a .partial.
QString LoggerJob::CaptureResult(const DownloadTarget& target, int seconds) {
    const CaptureOutcome& outcome = captureOutcome_;
    QString why;
    switch (outcome.end) {
        case CaptureOutcome::End::Complete:
            break;
        case CaptureOutcome::End::Silence:
            why = QStringLiteral("went silent");
            break;
        case CaptureOutcome::End::Stopped:
        case CaptureOutcome::End::PortLost:
            // cutShortBy_ holds the reason when the job itself stopped the capture or saw its port
            // fail; without one the text is plain "stopped".
            why = cutShortBy_.isEmpty() ? QStringLiteral("stopped") : cutShortBy_;
            break;
    }
    // One less than seconds times the row rate: at r rows a second, 10 seconds ask for 10r - 1
    // samples. The lower bound turns the -1 of 0 seconds into 0.
    const int asked = std::max(seconds * kCaptureRowsPerSecond - 1, 0);
    return KeepListing(target, FileFormat::Logger, why, outcome.samplesReceived,
                       outcome.end == CaptureOutcome::End::Complete ? std::nullopt : std::optional<int>(asked),
                       "samples");
}

LoggerJob::Step LoggerJob::Monitor(int count, std::function<void(const LiveReading&, int countsPerG)> show) {
    return {QString(),
            [this, count, show = std::move(show)] {
                reading_ = std::make_unique<LiveReading>();
                readingsShown_ = 0;
                // Kept in a member because it is called for each reading after send() has
                // returned; count and show are copied into it for that reason.
                showReading_ = [this, count, show](const LiveReading& reading) {
                    show(reading, session_.Model().Values().countsPerG);
                    // With count 3 the third reading makes 3 >= 3, stops the monitoring and
                    // completes the step. With 0 the first test fails, nothing is counted, and
                    // monitoring goes on until it is interrupted or fails.
                    if (count > 0 && ++readingsShown_ >= count) {
                        operations_.StopMonitoring();
                        Complete();
                    }
                };
                return operations_.StartMonitoring();
            },
            {},
            Wait::Monitor};
}

// An answer to the monitor's request has ended: its reading is shown.
void LoggerJob::ShowReading() {
    if (!reading_ || !showReading_) return;
    // Taking the reading leaves an empty one behind, so an answer that brings no reading does not
    // show the previous one again.
    const LiveReading reading = std::exchange(*reading_, LiveReading{});
    if (!reading.temperature && !reading.x.value && !reading.y.value && !reading.z.value) return;  // no reading in it
    showReading_(reading);
}

LoggerJob::Step LoggerJob::FirmwareUpdate() {
    return {QString(),
            [this] {
                StartProgress("lines", 0);
                return operations_.UpdateFirmware();
            },
            [this]() -> QString {
                // An update that completed counts as a success even if a stop was asked for
                // meanwhile. Otherwise the reason noted by Fail() or Interrupt() goes before the
                // loader's account of where it stopped.
                if (firmwareResult_.completed) return {};
                if (!failure_.isEmpty()) return failure_;
                return FirmwareStopText(firmwareResult_);
            },
            Wait::Firmware};
}

}  // namespace zorv::cli
