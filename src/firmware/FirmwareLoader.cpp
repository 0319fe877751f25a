#include "firmware/FirmwareLoader.h"

#include <QCoreApplication>
#include <algorithm>
#include <climits>

#include "core/Handlers.h"
#include "core/Listing.h"
#include "platform/ComPort.h"
#include "platform/Dialogs.h"
#include "platform/Timer.h"
#include "session/LinkSession.h"

namespace zorv {
namespace {

constexpr std::string_view kEnterLoader = "e";
constexpr std::string_view kLeaveLoader = "qs";
constexpr std::string_view kWakeUp = "m";
constexpr char kLoaderReady = '#';
constexpr char kRecordRefused = '!';
constexpr char kRestarted = 'M';

QString Text(std::string_view line) { return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())); }

}  // namespace

FirmwareLoader::FirmwareLoader(LinkSession& session, Dialogs& dialogs, ProgressView& progress, FirmwareImage image,
                               QObject* parent)
    : QObject(parent), session_(session), dialogs_(dialogs), progress_(progress), image_(image) {
    limit_.setSingleShot(true);
    connect(&limit_, &QTimer::timeout, this, [this] { RunHandler(dialogs_, [this] { OnTimeLimit(); }); });
}

QString FirmwareLoader::WarningText() {
    return QCoreApplication::translate("FirmwareLoader",
                                       "ファームウェアの書き換えをします。終了するまで操作しないでください。");
}

QString FirmwareLoader::StandInQuestion(const FirmwareImage& image) {
    return QCoreApplication::translate(
               "FirmwareLoader",
               "このプログラムが持っているのは試験用の代用イメージ (%1) で、本物のファームウェアではありません。\n"
               "実際に使うロガーに書き込むと、そのロガーは動かなくなります。\n"
               "試験用のロガーに送りますか？\n\n"
               "This build carries a stand-in test image, not the logger's firmware. Send it to a test logger?")
        .arg(Text(image.source));
}

QString FirmwareLoader::StoppedText(Phase phase, int lineSent, int lineTotal) {
    const QString head = QCoreApplication::translate("FirmwareLoader", "ファームウェアの書き換えを中止しました。\n");
    switch (phase) {
        case Phase::EnteringLoader:
            return head +
                   QCoreApplication::translate("FirmwareLoader",
                                               "ロガーがローダーに入りません (\"e\" の後の \"#\" が届きません)。\n\n"
                                               "Firmware update stopped: the logger did not enter its loader.");
        case Phase::Sending:
            return head + QCoreApplication::translate("FirmwareLoader",
                                                      "%1 行目 (0 から数えて、全 %2 行) への応答がありません。\n"
                                                      "ロガーを確かめて、もう一度「更新」を押してください。\n\n"
                                                      "Firmware update stopped: no answer to line %1 of %2.")
                              .arg(lineSent)
                              .arg(lineTotal);
        case Phase::Finishing:
        case Phase::Idle:
            break;
    }
    return head +
           QCoreApplication::translate("FirmwareLoader",
                                       "全 %1 行を送りましたが、終了の応答 \"M\" が届きません。\n\n"
                                       "Firmware update stopped: every line was sent, but the logger did not report "
                                       "its restart (\"M\").")
               .arg(lineTotal);
}

// ---------------------------------------------------------------- buttons

void FirmwareLoader::PrepareLoader() {
    if (phase_ != Phase::Idle) return;  // the bytes would go into the image
    if (!session_.LoggerReady()) return;
    session_.Document().Clear();
    session_.Port().SetOpen(true);
    session_.Port().PutString(kLoaderPreparation);
}

void FirmwareLoader::CheckLoader() {
    if (phase_ != Phase::Idle) return;
    if (!session_.Modes().In(LinkMode::Connecting)) {
        if (session_.LoggerReady()) {
            session_.Port().SetOpen(true);
            session_.Port().PutString("n");
        }
        return;
    }
    // The connected state as the handshake makes it, without a word on the wire.
    session_.Model().Values().modelCode = 0;
    session_.ApplyConnectedState();
}

void FirmwareLoader::StartUpdate() {
    if (phase_ != Phase::Idle || image_.lines.empty()) return;
    if (image_.standIn && !dialogs_.Confirm(StandInQuestion(image_))) return;
    dialogs_.ShowMessage(WarningText());
    if (phase_ != Phase::Idle) return;  // started meanwhile, from within the box

    savedPollInterval_ = session_.PollInterval();
    session_.StopPolling();
    // From here on every answer of the logger comes to FirmwareReceive.
    session_.Modes().Enter(LinkMode::Firmware);
    phase_ = Phase::EnteringLoader;
    Arm(limits_.enterLoaderMs);
    try {
        session_.Port().SetOpen(true);
        session_.Port().PutString(kEnterLoader);
    } catch (...) {
        Abandon(Result{});  // the port would not open: polling goes on
        throw;
    }
}

// ------------------------------------------------------------ the sender

void FirmwareLoader::FirmwareReceive() {
    try {
        switch (phase_) {
            case Phase::EnteringLoader:
                ReceiveLoaderPrompt();
                break;
            case Phase::Sending:
                ReceiveAnswer();
                break;
            case Phase::Finishing:
                ReceiveFinish();
                break;
            case Phase::Idle:
                session_.Modes().Leave(LinkMode::Firmware);  // no update runs: back to normal handling
                break;
        }
    } catch (...) {
        // The port failed under the update.
        Abandon(Where(false));
        throw;
    }
}

// Everything up to the loader's '#' is discarded; what follows it stays in
// the port for the next event.
void FirmwareLoader::ReceiveLoaderPrompt() {
    ComPort& port = session_.Port();
    bool ready = false;
    while (!ready && port.CharReady()) ready = port.GetChar() == kLoaderReady;
    if (!ready) return;

    lineTotal_ = static_cast<std::int32_t>(std::min<std::size_t>(image_.lines.size(), INT32_MAX));
    progress_.Start(lineTotal_);
    line_ = 0;
    progress_.ShowText(Text(image_.lines[0]));
    phase_ = Phase::Sending;
    SendLine(0);
    line_ = 1;
    Arm(limits_.lineAnswerMs);
}

// One answer of the logger releases the next line; each '!' in it is a
// refused record, reported and not sent again.
void FirmwareLoader::ReceiveAnswer() {
    ComPort& port = session_.Port();
    bool answered = false;
    while (port.CharReady()) {
        answered = true;
        if (port.GetChar() != kRecordRefused) continue;
        limit_.stop();  // the user reads the box; the logger is not late
        dialogs_.ShowMessage(QCoreApplication::translate("FirmwareLoader", "err"));
    }
    if (!answered) return;

    // The image's last line is never sent; the image's own size bounds the
    // index as well.
    const std::int64_t lastLine =
        std::min<std::int64_t>(lineTotal_, static_cast<std::int64_t>(image_.lines.size())) - 1;
    if (line_ >= lastLine) {
        progress_.Hide();
        session_.Document().Clear();
        port.PutString(kLeaveLoader);
        phase_ = Phase::Finishing;
        Arm(limits_.finishMs);
        return;
    }
    const int line = std::max(line_, 0);
    SendLine(line);  // first: the logger waits for it, the display does not
    line_ = line + 1;
    Arm(limits_.lineAnswerMs);
    progress_.SetValue(line);
    progress_.ShowText(Text(image_.lines[static_cast<std::size_t>(line)]) + QString::number(line) +
                       QString::number(lineTotal_));
}

// The logger restarts after "qs" and reports it with 'M'. An event whose
// last character is something else (a late answer, an 'M' followed by more)
// does not end the wait.
void FirmwareLoader::ReceiveFinish() {
    ComPort& port = session_.Port();
    bool any = false;
    char last = 0;
    while (port.CharReady()) {
        last = port.GetChar();
        any = true;
    }
    if (!any || last != kRestarted) return;

    limit_.stop();
    session_.PollEvery(savedPollInterval_);
    session_.Modes().Leave(LinkMode::Firmware);
    phase_ = Phase::Idle;
    port.PutString(kWakeUp);  // its answer goes through the normal reply handling
    if (OnFinished) OnFinished(Where(true));
}

// An empty line is sent as nothing.
void FirmwareLoader::SendLine(int index) {
    const std::string_view line = image_.lines[static_cast<std::size_t>(index)];
    if (!line.empty()) session_.Port().PutString(line);
}

void FirmwareLoader::Arm(int ms) { limit_.start(std::max(ms, 1)); }

void FirmwareLoader::OnTimeLimit() {
    if (phase_ == Phase::Idle) return;
    const Result stopped = Where(false);
    Abandon(stopped);
    dialogs_.ShowMessage(StoppedText(stopped.stoppedIn, stopped.lineSent, stopped.lineTotal));
}

FirmwareLoader::Result FirmwareLoader::Where(bool completed) const {
    return {completed, completed ? Phase::Idle : phase_, line_ - 1, lineTotal_};
}

void FirmwareLoader::Abandon(Result stopped) {
    limit_.stop();
    phase_ = Phase::Idle;
    session_.Modes().Leave(LinkMode::Firmware);
    progress_.Hide();
    session_.Port().SetOpen(false);  // drops whatever half an answer was left
    session_.PollEvery(savedPollInterval_);
    session_.RestartPolling();
    if (OnFinished) OnFinished(stopped);
}

}  // namespace zorv
