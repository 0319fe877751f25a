#include "session/LinkSession.h"

#include <QCoreApplication>

#include "core/DateTime.h"
#include "core/Handlers.h"
#include "core/SharedState.h"
#include "link/PortOpenMessage.h"
#include "platform/ComPort.h"
#include "platform/PortCatalog.h"
#include "platform/TextCodec.h"

namespace zorv {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

int PortNumberOf(const QString& portName) {
    const QString text = portName.left(15);
    int number = 0;
    for (qsizetype i = 3; i < text.size() && i < 8; ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9') break;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

LinkSession::LinkSession(const Dependencies& deps, QObject* parent)
    : QObject(parent),
      state_(deps.state),
      port_(deps.port),
      dialogs_(deps.dialogs),
      now_(deps.now ? deps.now : [] { return QDateTime::currentDateTime(); }),
      timer1_(0, this),
      status_(deps.state, model_, deps.dialogs),
      commands_(deps.state, deps.port, timer1_, memo1_) {
    claimPort_ = deps.claimPort;
    timer1_.OnTimer = [this] { RunHandler(dialogs_, [this] { Timer1Timer(); }); };
    port_.OnTriggerAvail = [this](int count) {
        RunHandler(dialogs_, [this, count] { ApdComPort1TriggerAvail(count); });
    };
    state_.Registry = &deps.catalog;
}

LinkSession::~LinkSession() { port_.OnTriggerAvail = nullptr; }

void LinkSession::SetMarker(Marker marker) {
    if (markerShown_ && marker == marker_) return;
    marker_ = marker;
    markerShown_ = true;
    emit markerChanged(marker);
}

bool LinkSession::ClaimPort(std::string* heldBy) {
    if (!claimPort_) return true;
    const std::string port = portName_.toStdString();
    if (claim_ && claimedPort_ == port) return true;
    ReleasePort();
    claim_ = claimPort_(port, heldBy);
    if (claim_) claimedPort_ = port;
    return claim_ != nullptr;
}

void LinkSession::ReleasePort() {
    claim_.reset();
    claimedPort_.clear();
}

void LinkSession::RestartPolling() {
    if (polling_ && timer1_.Interval() == 0) timer1_.SetInterval(kRestartInterval);
}

void LinkSession::SetPolling(bool enabled) {
    polling_ = enabled;
    if (!enabled) timer1_.SetInterval(0);
}

// ---------------------------------------------------------------- receiving

void LinkSession::ApdComPort1TriggerAvail(int count) {
    switch (modes_.Current()) {
        case LinkMode::Capture:
            if (hooks_.capture) hooks_.capture->ReadCapture(count);
            return;
        case LinkMode::Firmware:
            if (hooks_.firmware) hooks_.firmware->FirmwareReceive();
            return;
        case LinkMode::Connecting:
            Handshake();  // the waiting bytes are read by the next event
            return;
        case LinkMode::Normal:
        case LinkMode::Monitor:
        case LinkMode::Download:
            NormalHandling();
            return;
    }
}

void LinkSession::Handshake() {
    emit connectStateChanged(ConnectState::Answering);
    state_.ModelCode = 0;
    port_.PutChar(kProbe);
    ApplyConnectedState();
}

void LinkSession::ApplyConnectedState() {
    SharedState& s = state_;
    modes_.Leave(LinkMode::Connecting);
    emit connectStateChanged(ConnectState::Connected);
    memo1_.Clear();
    s.MonitorRequestOpen = 0;
    s.DeviceReady = 1;
    s.ReservationState = 0;
    s.ReservationText = s.NowText.mid(5, 11);  // "mm/dd hh:mm"
    model_.Set(LoggerModel::Text::Reservation, s.ReservationText);
}

void LinkSession::NormalHandling() {
    while (port_.CharReady()) {
        SetMarker(Marker::Reading);
        const char c = port_.GetChar();
        std::string_view byte(&c, 1);
        switch (framer_.Take(byte)) {
            case Framer::Framed::Nothing:
                break;
            case Framer::Framed::Enq:
                port_.PutString(std::string_view(&kAck, 1));
                break;
            case Framer::Framed::Line:
                LineEnd();
                break;
            case Framer::Framed::AnswerEnd:
                if (ReplyEnd()) return;
                break;
        }
    }
}

void LinkSession::LineEnd() {
    if (modes_.In(LinkMode::Monitor)) {
        // The line stays: the answer's next line follows it in the same text.
        if (hooks_.monitor) hooks_.monitor->ParseMonitorSample();
        return;
    }
    const std::string_view line = framer_.Text();
    const bool stored = modes_.In(LinkMode::Download) && line.size() > 3 && hooks_.download &&
                        hooks_.download->CollectRecordLine(line);
    if (!stored && line.size() > 1) memo1_.Add(line);
    status_.HandleLine(line);
    framer_.Drop();
}

bool LinkSession::ReplyEnd() {
    SharedState& s = state_;
    s.MonitorRequestOpen = 0;
    SetMarker(Marker::ReplyEnd);
    if (s.RefreshAfterConnect == 1) {
        s.RefreshAfterConnect = 0;
        s.PendingCommand1.Assign("p");
        s.PendingCommand2.Assign("p");
    }
    auto sendFollowUp = [this](auto& slot) {
        if (slot.Empty()) return false;
        port_.PutString(slot.View());
        slot.Clear();
        return true;
    };
    if (sendFollowUp(s.PendingCommand1) || sendFollowUp(s.PendingCommand2) || sendFollowUp(s.PendingCommand3))
        return false;

    port_.SetOpen(false);
    std::optional<std::string> shown;
    if (modes_.In(LinkMode::Download) && hooks_.download) shown = hooks_.download->EndOfDownload();
    // The leftover is what this reply left unfinished.
    emit replyLeftover(FromCp932(shown ? std::string_view(*shown) : framer_.Text()));
    framer_.Drop();
    RestartPolling();
    emit exchangeEnded();
    return true;
}

// ---------------------------------------------------------------- the tick

void LinkSession::Timer1Timer() {
    SharedState& s = state_;

    const int remembered = timer1_.Interval();
    timer1_.SetInterval(0);
    emit pollIntervalShown(remembered);

    const QDateTime now = now_();
    s.NowValue = ToDayCount(now);
    s.NowText = FormatNowText(now);

    if (s.WakeArmed == 1 && s.NowValue >= s.WakeTime) {
        port_.SetOpen(true);
        port_.PutChar(kProbe);
        s.WakeArmed = 0;
        return;  // the answer's '#' restarts the poll timer
    }

    emit clockShown(s.NowText);
    port_.SetOpen(false);

    const PortSearchResult found = SearchLoggerPort(*state_.Registry, acceptGenericFtdi_);
    ShowSearch(found);

    switch (found.outcome) {
        case PortSearchResult::Outcome::NoVirtualComPort:
            emit captionChanged(QStringLiteral("Can't find a ZORV") + s.VersionText);
            portName_ = QStringLiteral("No Port");
            emit portNameChanged(portName_);
            emit connectStateChanged(ConnectState::Idle);
            s.AutoConnectDone = 0;
            port_.SetOpen(false);
            s.DeviceReady = 0;
            ReleasePort();
            if (modes_.In(LinkMode::Monitor) && hooks_.monitor) hooks_.monitor->Button10Click();
            break;
        case PortSearchResult::Outcome::NotFound:
            port_.SetOpen(false);
            s.AutoConnectDone = 0;
            ReleasePort();
            if (modes_.In(LinkMode::Monitor)) {
                if (hooks_.monitor) hooks_.monitor->Button10Click();
                s.DeviceReady = 0;
                s.MonitorRequestOpen = 0;
                modes_.Enter(LinkMode::Connecting);
            }
            break;
        case PortSearchResult::Outcome::Found:
            emit captionChanged(QStringLiteral("Z-ORV") + s.VersionText);
            if (s.AutoConnectDone == 0) {
                if (!ClaimPort()) break;  // another program drives this logger: asked again next tick
                Button4Click();
                s.AutoConnectDone = 1;
            }
            if (modes_.In(LinkMode::Connecting)) return;  // waits for the logger's first answer
            SendDeferredWork();
            break;
    }
    timer1_.SetInterval(remembered);
}

void LinkSession::ShowSearch(const PortSearchResult& result) {
    if (result.listBox2) emit captionChanged(Q(result.caption) + state_.VersionText);
    if (result.edit3) {
        portName_ = Q(*result.edit3);
        emit portNameChanged(portName_);
    }
    emit searchShown(result);
    if (result.outcome != PortSearchResult::Outcome::Found) ShowLoggerLost();
}

void LinkSession::ShowLoggerLost() {
    state_.FirmwareUpdatable = 0;
    emit loggerLost();
}

void LinkSession::SendDeferredWork() {
    SharedState& s = state_;
    if (!modes_.In(LinkMode::Monitor) && s.StatusRefreshDue == 1 && s.MonitorRequestOpen == 0) {
        port_.SetOpen(true);
        port_.PutChar(kStatusRequest);
        s.StatusRefreshDue = 0;
    }
    if (!modes_.In(LinkMode::Monitor) && s.KeyQueuePos != -1) {
        if (s.KeyQueuePos < 0 || s.KeyQueuePos > 4) {
            s.KeyQueuePos = -1;
        } else {
            port_.SetOpen(true);
            port_.PutChar(s.KeyQueue[static_cast<std::size_t>(s.KeyQueuePos)]);
            ++s.KeyQueuePos;
            if (s.KeyQueuePos > 4 || s.KeyQueue[static_cast<std::size_t>(s.KeyQueuePos)] == '\0')
                s.KeyQueuePos = -1;
        }
    }
    if (modes_.In(LinkMode::Monitor) && s.MonitorRequestOpen == 0) {
        if (s.MonitorCommand.Empty()) {
            memo1_.Clear();
            port_.SetOpen(true);
            while (port_.CharReady()) port_.GetChar();
            port_.PutChar(kMonitorSample);
            s.MonitorRequestOpen = 1;
            SetMarker(Marker::MonitorRequest);
        } else {
            port_.PutString(s.MonitorCommand.View());
            s.MonitorCommand.Clear();
        }
    }
}

void LinkSession::Button4Click() {
    SharedState& s = state_;
    std::string heldBy;
    if (!ClaimPort(&heldBy))
        throw PlatformError(QCoreApplication::translate("LinkSession", "%1 is in use by %2.")
                                .arg(portName_, QString::fromStdString(heldBy))
                                .toStdString());
    if (portName_.startsWith(u'/'))
        port_.SetDeviceName(portName_.toStdString());
    else
        port_.SetComNumber(PortNumberOf(portName_));
    port_.SetOpen(false);
    try {
        port_.SetOpen(true);
    } catch (const PortOpenError& e) {
        // The reason, and what to do about it, in the user's language.
        throw PlatformError(PortOpenMessage(e, [](const char* context, const char* text) {
            return QCoreApplication::translate(context, text).toStdString();
        }));
    }
    port_.FlushInBuffer();
    emit connectStateChanged(ConnectState::Probing);
    port_.PutString(std::string(1, kProbe));
    s.RefreshAfterConnect = 1;
    modes_.Enter(LinkMode::Connecting);
}

void LinkSession::Button42Click() {
    ReleasePort();
    for (int number = 0; number <= 3; ++number) {
        port_.SetComNumber(number);
        port_.SetOpen(false);
    }
}

void LinkSession::Button22Click() { state_.MonitorCommand.Assign(kMonitorRetry); }

}  // namespace zorv
