#include "operations/LoggerOperations.h"

#include <string>

#include "core/LoggerModel.h"
#include "protocol/Commands.h"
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
    connect(&session_, &LinkSession::refused, this, [this](const QString& answer) {
        if (waiting_) refusal_ = answer;
    });
    connect(&session_, &LinkSession::exchangeEnded, this, [this] {
        if (!waiting_) return;
        waiting_ = false;
        ExchangeResult result;
        if (!refusal_.isEmpty()) result = {ExchangeResult::End::Refused, refusal_};
        refusal_.clear();
        emit ended(result);
    });
}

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
    return Sent(session_.Commands().Send(cmd::NewStart, [this] { return ClockText(session_.Clock().text); }));
}

bool LoggerOperations::StartNow() { return Sent(session_.Commands().Send(cmd::Start)); }

bool LoggerOperations::Sleep() { return Sent(session_.Commands().Send(cmd::Sleep)); }

ScheduledStartOutcome LoggerOperations::ScheduleStart() {
    const ScheduledStartOutcome outcome = SendScheduledStart(session_);
    Sent(outcome.sent);
    return outcome;
}

ScheduledStartOutcome LoggerOperations::ScheduleStart(const QString& reservation) {
    session_.Model().Values().reservationText = reservation;
    session_.Model().Set(LoggerModel::Text::Reservation, reservation);
    return ScheduleStart();
}

bool LoggerOperations::RequestStatus() { return Sent(session_.Commands().Send(cmd::Status)); }

// ---- Transfers

LoggerOperations::~LoggerOperations() {
    blockSignals(true);  // the front end that listened is going too
    ReceiveHooks& hooks = session_.Hooks();
    if (hooks.download == download_.get()) hooks.download = nullptr;
    if (hooks.capture == capture_.get()) hooks.capture = nullptr;
    if (hooks.firmware == firmware_.get()) hooks.firmware = nullptr;
    if (monitoring_ && monitoring_->Running()) monitoring_->Stop();
    if (hooks.monitor == monitoring_.get()) hooks.monitor = nullptr;
}

void LoggerOperations::ShowTransfersOn(TransferViews views) { views_ = std::move(views); }

ProgressView& LoggerOperations::Progress() { return views_.progress ? *views_.progress : silentProgress_; }
ListingWindow& LoggerOperations::Window() { return views_.listing ? *views_.listing : noWindow_; }
Dialogs& LoggerOperations::Messages() { return views_.dialogs ? *views_.dialogs : session_.Messages(); }

RecordDownload& LoggerOperations::Downloader() {
    if (!download_) {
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
        firmware_ = views_.firmwareLoader ? views_.firmwareLoader(session_, Messages(), Progress())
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
    if (!UpdatingFirmware()) return false;
    firmware_->Stop();
    return true;
}

bool LoggerOperations::UpdatingFirmware() const {
    return firmware_ && firmware_->CurrentPhase() != FirmwareLoader::Phase::Idle;
}

}  // namespace zorv
