/*
 * Gives a front end one object for the logger's settings, starts, service keys and transfers, on
 * top of a LinkSession that it uses but does not own. A command sent by the session's command set
 * is marked by Sent, and the session's signals then bring one `ended` with the result. Download,
 * capture, monitoring and firmware update each sit in a helper made at first need and entered in
 * the session's hooks. Views have to be set before the helper that uses them is made, and the
 * session must outlive this object.
 */
#include "operations/LoggerOperations.h"

#include <string>

#include "core/DateTime.h"
#include "core/LoggerModel.h"
#include "platform/ComPort.h"
#include "protocol/Commands.h"
#include "protocol/RecordingTables.h"
#include "session/CommandSet.h"
#include "session/LinkMode.h"
#include "session/LinkSession.h"

namespace zorv {
namespace {

// The two digits of a value the logger stores in two places; a value outside
// 0-99 has no such form.
bool TwoDigitValue(int value) { return value >= 0 && value <= 99; }

}  // namespace

LoggerOperations::LoggerOperations(LinkSession& session, QObject* parent) : QObject(parent), session_(session) {
    // A refusal is only kept here; it goes out with the end of the exchange. One that comes while
    // nothing sent from here is waited for is ignored.
    connect(&session_, &LinkSession::refused, this, [this](const QString& answer) {
        if (waiting_) refusal_ = answer;
    });
    connect(&session_, &LinkSession::exchangeEnded, this, [this] {
        if (!waiting_) return;
        // waiting_ and refusal_ are reset before the signal, so a slot of `ended` can send the
        // next command at once; a reset afterwards would wipe out that command's wait.
        waiting_ = false;
        ExchangeResult result;
        if (!refusal_.isEmpty()) result = {ExchangeResult::End::Refused, refusal_};
        refusal_.clear();
        emit ended(result);
    });
}

// Wraps the result of a send and hands it back unchanged. A failed send leaves the wait for an
// earlier command as it was; a successful one drops an old refusal, so it is not reported for the
// new command.
bool LoggerOperations::Sent(bool sent) {
    if (sent) {
        waiting_ = true;
        refusal_.clear();
    }
    return sent;
}

bool LoggerOperations::SetInterval(char code) {
    return Sent(session_.Commands().Send(cmd::Interval, [code] { return std::string(1, code); }));
}

bool LoggerOperations::SetSampling(char code) {
    return Sent(session_.Commands().Send(cmd::Sampling, [code] { return std::string(1, code); }));
}

bool LoggerOperations::SendTwoDigits(const Command& command, int value) {
    // Checked before the send: 99 is passed on, while 100 and -1 return false with nothing sent
    // and no wait begun.
    if (!TwoDigitValue(value)) return false;
    return Sent(session_.Commands().Send(command, [value] { return TwoDigits(value); }));
}

bool LoggerOperations::SetThreshold(int value) { return SendTwoDigits(cmd::Threshold, value); }
bool LoggerOperations::SetModel(int number) { return SendTwoDigits(cmd::Model, number); }
bool LoggerOperations::SetWait(int value) { return SendTwoDigits(cmd::SetWait, value); }
bool LoggerOperations::SetUnit(int number) { return SendTwoDigits(cmd::SetMyId, number); }

bool LoggerOperations::SetThresholdDetect(bool on) {
    session_.Model().Values().thresholdDetectOn = on ? 1 : 0;
    return Sent(session_.Commands().Send(on ? cmd::ThresholdDetectOn : cmd::ThresholdDetectOff));
}

bool LoggerOperations::SetBuzzerShowsOn(bool on) {
    return Sent(session_.Commands().Send(on ? cmd::BuzzerOff : cmd::BuzzerOn));
}

bool LoggerOperations::NewStart() {
    // The clock is read when the command set asks for the argument, not when this method is
    // entered.
    return Sent(session_.Commands().Send(cmd::NewStart, [this] { return ClockText(session_.Clock().text); }));
}

bool LoggerOperations::StartNow() { return Sent(session_.Commands().Send(cmd::Start)); }

bool LoggerOperations::Sleep() { return Sent(session_.Commands().Send(cmd::Sleep)); }

ScheduledStartOutcome LoggerOperations::ScheduleStart() {
    const ScheduledStartOutcome outcome = SendScheduledStart(session_);
    // SendScheduledStart has done the sending itself; just its `sent` flag is needed here to begin
    // the wait.
    Sent(outcome.sent);
    return outcome;
}

ScheduledStartOutcome LoggerOperations::ScheduleStart(const QString& reservation) {
    session_.Model().Values().reservationText = reservation;
    session_.Model().Set(LoggerModel::Text::Reservation, reservation);
    return ScheduleStart();
}

bool LoggerOperations::RequestStatus() { return Sent(session_.Commands().Send(cmd::Status)); }

// ---- Settings by name, and the service keys

namespace {

// Gives the command whose guard Accepts tests and which SetAsTyped, SetSigned and SetSwitch send.
// For ThresholdDetect and Buzzer it serves the guard alone, as their own methods choose the
// command by the wanted state.
const Command* CommandOf(Setting which) {
    switch (which) {
        case Setting::Interval:
            return &cmd::Interval;
        case Setting::Sampling:
            return &cmd::Sampling;
        case Setting::Threshold:
            return &cmd::Threshold;
        case Setting::Model:
            return &cmd::Model;
        case Setting::Wait:
            return &cmd::SetWait;
        case Setting::Unit:
            return &cmd::SetMyId;
        case Setting::ThresholdDetect:
            return &cmd::ThresholdDetectOn;  // as "off" is guarded
        case Setting::Buzzer:
            return &cmd::BuzzerOn;
        case Setting::Hazard:
            return &cmd::Hazard;
        case Setting::Gravity:
            return &cmd::Gravity;
        case Setting::Endless:
            return &cmd::Endless;
        case Setting::Hz100:
            return &cmd::Hz100;
        case Setting::DisplayValue:
            return &cmd::DisplayValue;
        case Setting::DfValue:
            return &cmd::DfValue;
        case Setting::LValue:
            return &cmd::LValue;
        case Setting::AdjustX:
            return &cmd::AdjustX;
        case Setting::AdjustY:
            return &cmd::AdjustY;
        case Setting::AdjustZ:
            return &cmd::AdjustZ;
    }
    // Reached only by a value that is none of the cases. Callers use the result without a test, so
    // a new Setting needs its case above.
    return nullptr;
}

// IsSigned, IsSwitch and IsAdjustment share no setting, so the order in which SetAsTyped asks them
// does not matter.
bool IsSigned(Setting which) {
    return which == Setting::Hazard || which == Setting::DisplayValue || which == Setting::DfValue ||
           which == Setting::LValue;
}

bool IsSwitch(Setting which) {
    return which == Setting::Gravity || which == Setting::Endless || which == Setting::Hz100;
}

bool IsAdjustment(Setting which) {
    return which == Setting::AdjustX || which == Setting::AdjustY || which == Setting::AdjustZ;
}

std::string SwitchDigits(bool on) { return on ? "00" : "01"; }

constexpr int kPollAfterW = 3000;
constexpr int kPollAfterStatus = 2000;
constexpr double kWakeDelaySeconds = 12.0;

}  // namespace

bool LoggerOperations::Accepts(Setting which) const { return session_.Commands().GuardPasses(CommandOf(which)->guard); }

bool LoggerOperations::AcceptsStart() const { return session_.Commands().GuardPasses(cmd::Start.guard); }

bool LoggerOperations::SetAsTyped(Setting which, const QString& typed) {
    const Command& command = *CommandOf(which);
    CommandSet::Argument argument;
    if (which == Setting::Threshold || which == Setting::Model) {
        argument = [typed] { return ControlText(typed); };
    } else if (IsSigned(which)) {
        argument = [typed] { return SignedTwoDigitText(typed); };
    } else if (IsSwitch(which)) {
        argument = [typed] { return SwitchOf(typed); };
    } else if (IsAdjustment(which)) {
        argument = [typed] { return ControlTextTrimmed(typed); };
    } else {
        // Interval, Sampling, Wait, Unit, ThresholdDetect and Buzzer end here with nothing sent.
        return false;  // a setting with a typed value only
    }
    return Sent(session_.Commands().Send(command, argument));
}

bool LoggerOperations::SetSigned(Setting which, int value) {
    if (!IsSigned(which)) return false;
    return Sent(session_.Commands().Send(*CommandOf(which), [value] { return SignedTwoDigits(value); }));
}

bool LoggerOperations::SetSwitch(Setting which, bool on) {
    if (!IsSwitch(which)) return false;
    return Sent(session_.Commands().Send(*CommandOf(which), [on] { return SwitchDigits(on); }));
}

bool LoggerOperations::SendThresholdAlone(const QString& typed) {
    return Sent(session_.Commands().Send(cmd::ThresholdRaw, [typed] { return ControlText(typed); }));
}

bool LoggerOperations::StepInterval(char code) {
    return Sent(session_.Commands().Send(cmd::IntervalStep, [code] { return std::string(1, code); }));
}

bool LoggerOperations::Service(ServiceAction action) {
    CommandSet& commands = session_.Commands();
    ComPort& port = session_.Port();
    auto send = [this, &commands](const Command& command) { return Sent(commands.Send(command)); };
    switch (action) {
        case ServiceAction::Lcd1:
            return send(cmd::Lcd1);
        case ServiceAction::Lcd2:
            return send(cmd::Lcd2);
        case ServiceAction::Lcd3:
            return send(cmd::Lcd3);
        case ServiceAction::Dr50:
            return send(cmd::Dr50);
        case ServiceAction::Dr10:
            return send(cmd::Dr10);
        case ServiceAction::W: {
            const bool sent = send(cmd::W);
            // Set even if the command did not go out; the return value speaks for the command
            // alone. The same holds for the steps after the send in IdNumber01, WakeStart and
            // FreshStatus.
            session_.PollEvery(kPollAfterW);
            return sent;
        }
        case ServiceAction::Adjust:
            return send(cmd::Adjust);
        case ServiceAction::Vista:
            return send(cmd::Vista);
        case ServiceAction::Old:
            return send(cmd::Old);
        case ServiceAction::IdNumber01: {
            const bool sent = send(cmd::IdNumber01);
            session_.Requests().QueueKeys(std::string_view(&kStatusRequest, 1));
            return sent;
        }
        case ServiceAction::WakeStart: {
            const bool sent = Sent(commands.Send(cmd::WakeStart, [this] { return ClockText(session_.Clock().text); }));
            // The clock counts in days, so the delay is divided: 12 / 86400 is about 0.00014 of a
            // day. The clock is read again here, so the delay runs from after the send.
            session_.Requests().ArmWake(session_.Clock().days + kWakeDelaySeconds / kSecondsPerDay);
            return sent;
        }
        case ServiceAction::EndMark:
            return send(cmd::EndMark);
        case ServiceAction::FreshStatus: {
            // Old data and any open reading go before the command does; clearing after it could
            // wipe what the answer brings.
            session_.Document().Clear();
            session_.Requests().CloseReading();
            session_.SetLoggerReady(true);
            const bool sent = send(cmd::Status);
            session_.PollEvery(kPollAfterStatus);
            return sent;
        }
        case ServiceAction::Information:
            return send(cmd::Information);
        case ServiceAction::TimeDisplay:
            return send(cmd::TimeDisplay);
        case ServiceAction::TimeDisplayNow:
            // The port is opened and its input emptied before the send, so the guard is tested
            // here first; otherwise a command that may not go would still do both.
            if (!commands.GuardPasses(cmd::TimeDisplayNow.guard)) return false;
            port.SetOpen(true);
            // Empties the input before asking, so that old bytes are not taken for the answer.
            port.FlushInBuffer();
            return send(cmd::TimeDisplayNow);
        case ServiceAction::Reading:
            return send(cmd::Reading);
        case ServiceAction::On:
            return send(cmd::On);
        case ServiceAction::StandBy:
            return send(cmd::StandBy);
        case ServiceAction::OptionN:
            return send(cmd::OptionN);
        case ServiceAction::OptionL:
            return send(cmd::OptionL);
        case ServiceAction::OptionZ:
            return send(cmd::OptionZ);
        case ServiceAction::Probe:
            // Goes straight to the port: no guard is asked and Sent is not called, so this begins
            // no wait for `ended`.
            port.SetOpen(true);
            port.PutChar(kProbe);
            return true;
        case ServiceAction::LoaderThenStatus:
            // Also past the command set, with two characters in this order. SetOpen(false) follows
            // at the end, which Probe does not do.
            port.SetOpen(true);
            port.PutChar('e');
            port.PutChar(kStatusRequest);
            port.SetOpen(false);
            return true;
    }
    return false;
}

// ---- Transfers

LoggerOperations::~LoggerOperations() {
    blockSignals(true);  // the front end that listened is going too
    // The hooks point to helpers owned here, so they must be cleared before the helpers are
    // destroyed. Comparing first leaves alone a hook that points elsewhere; for a helper never
    // made, nothing changes.
    ReceiveHooks& hooks = session_.Hooks();
    if (hooks.download == download_.get()) hooks.download = nullptr;
    if (hooks.capture == capture_.get()) hooks.capture = nullptr;
    if (hooks.firmware == firmware_.get()) hooks.firmware = nullptr;
    // Stopped while its hook is still in place. Stopping may call OnRunningChanged, which emits a
    // signal of this object; blockSignals above keeps that from getting out.
    if (monitoring_ && monitoring_->Running()) monitoring_->Stop();
    if (hooks.monitor == monitoring_.get()) hooks.monitor = nullptr;
}

// A helper made earlier keeps the views it was given, because they are handed over when it is
// made.
void LoggerOperations::ShowTransfersOn(TransferViews views) { views_ = std::move(views); }

// With no view set, a member of this class is used in its place, so the helpers still get a valid
// reference.
ProgressView& LoggerOperations::Progress() { return views_.progress ? *views_.progress : silentProgress_; }
ListingWindow& LoggerOperations::Window() { return views_.listing ? *views_.listing : noWindow_; }
Dialogs& LoggerOperations::Messages() { return views_.dialogs ? *views_.dialogs : session_.Messages(); }

RecordDownload& LoggerOperations::Downloader() {
    // Made once; later calls return the same object, so its address in the hooks stays good until
    // the destructor.
    if (!download_) {
        // The default asks the model each time it is called, so it gives the text of that moment,
        // not of the helper's making.
        auto modelText = views_.modelText ? views_.modelText : std::function<QString()>([this] {
            return session_.Model().Get(LoggerModel::Text::Model);
        });
        auto summary =
            views_.showSummary ? views_.showSummary : std::function<void(const QString&)>([](const QString&) {});
        download_ = std::make_unique<RecordDownload>(
            session_, Messages(),
            RecordDownload::Parts{Progress(), Window(), std::move(modelText), std::move(summary)});
        download_->OnListed = [this](const RecordDownload::Result& result) { emit downloadListed(result); };
        download_->OnEnded = [this](const RecordDownload::Result& result) { emit downloadEnded(result); };
        // Entered last, once the callbacks are in place, so the session cannot reach a helper
        // whose end would go unheard.
        session_.Hooks().download = download_.get();
    }
    return *download_;
}

bool LoggerOperations::Download(DownloadKind kind) {
    RecordDownload& download = Downloader();
    switch (kind) {
        case DownloadKind::Records:
            download.DownloadRecords();
            break;
        case DownloadKind::AfterEnq:
            download.DownloadAfterEnq();
            break;
        case DownloadKind::V3:
            download.DownloadV3();
            break;
        case DownloadKind::ShortHeader:
            download.DownloadShortHeader();
            break;
    }
    // The result is read from the link mode, so it is also true if a download begun earlier still
    // holds that mode.
    return session_.Modes().In(LinkMode::Download);
}

bool LoggerOperations::CutDownloadShort() { return download_ && download_->CutShort(); }

OnlineCapture& LoggerOperations::Capturer() {
    if (!capture_) {
        capture_ = std::make_unique<OnlineCapture>(session_, OnlineCapture::Parts{Progress(), Window()});
        capture_->OnEnded = [this](const CaptureOutcome& outcome) { emit captureEnded(outcome); };
        session_.Hooks().capture = capture_.get();
    }
    return *capture_;
}

bool LoggerOperations::AskCaptureReading() { return Capturer().AskReading(); }

bool LoggerOperations::Capture(int seconds) {
    Capturer().Start(seconds);
    return capture_->Running();
}

bool LoggerOperations::StopCapture() { return capture_ && capture_->Stop(); }
bool LoggerOperations::Capturing() const { return capture_ && capture_->Running(); }

LiveMonitoring& LoggerOperations::Monitor() {
    if (!monitoring_) {
        monitoring_ = std::make_unique<LiveMonitoring>(session_);
        monitoring_->OnReading = [this](const LiveReading& reading) { emit readingArrived(reading); };
        monitoring_->OnRunningChanged = [this](bool running) { emit monitoringChanged(running); };
        session_.Hooks().monitor = monitoring_.get();
    }
    return *monitoring_;
}

bool LoggerOperations::StartMonitoring() { return Monitor().Start(); }

void LoggerOperations::StopMonitoring() {
    if (monitoring_) monitoring_->Stop();
}

void LoggerOperations::ToggleMonitoring() { Monitor().ToggleMonitoring(); }
bool LoggerOperations::Monitoring() const { return monitoring_ && monitoring_->Running(); }

FirmwareLoader& LoggerOperations::Loader() {
    if (!firmware_) {
        // A loader supplied by the views takes the place of the default one; it has to be a real
        // object, as it is used on the next line.
        firmware_ = views_.firmwareLoader ? views_.firmwareLoader()
                                          : std::make_unique<FirmwareLoader>(session_, Messages(), Progress());
        firmware_->OnFinished = [this](const FirmwareLoader::Result& result) { emit firmwareEnded(result); };
        session_.Hooks().firmware = firmware_.get();
    }
    return *firmware_;
}

void LoggerOperations::PrepareLoader() { Loader().PrepareLoader(); }
void LoggerOperations::CheckLoader() { Loader().CheckLoader(); }

bool LoggerOperations::UpdateFirmware() {
    Loader().StartUpdate();
    return UpdatingFirmware();
}

bool LoggerOperations::StopFirmwareUpdate() {
    // Also covers a loader that was never made, so firmware_ can be used below.
    if (!UpdatingFirmware()) return false;
    firmware_->Stop();
    return true;
}

bool LoggerOperations::UpdatingFirmware() const {
    return firmware_ && firmware_->CurrentPhase() != FirmwareLoader::Phase::Idle;
}

}  // namespace zorv
