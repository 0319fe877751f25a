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
    portOpenText_ = deps.portOpenText;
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
    SharedState& s = state_;
    if (s.CaptureRow != 0) {
        if (hooks_.capture) hooks_.capture->ReadCapture(count);
        return;
    }
    if (s.FirmwareActive == 1) {
        if (hooks_.firmware) hooks_.firmware->FirmwareReceive();
        return;
    }
    if (s.HandshakeDone != 1) {
        Handshake();  // the waiting bytes are read by the next event
        return;
    }
    NormalHandling();
}

void LinkSession::Handshake() {
    emit connectStateChanged(ConnectState::Answering);
    state_.ModelCode = 0;
    port_.PutChar(kProbe);
    ApplyConnectedState();
}

void LinkSession::ApplyConnectedState() {
    SharedState& s = state_;
    s.HandshakeDone = 1;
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
        switch (c) {
            case kEnq:
                port_.PutString(std::string_view(&kAck, 1));
                break;
            case '\n':
                LineEnd();
                break;
            case '\r':
            case '!':
            case '?':
            case '\0':  // line noise: kept, a NUL would end the line it fell in
                break;
            case '#':
                if (ReplyEnd()) return;
                break;
            default:
                Append(c);
                break;
        }
    }
}

void LinkSession::LineEnd() {
    SharedState& s = state_;
    TerminateLine();
    if (s.MonitorMode == 1) {
        if (hooks_.monitor) hooks_.monitor->ParseMonitorSample();
        return;
    }
    const std::string_view line = s.LineBuffer.View();
    const bool stored = s.DownloadActive == 1 && line.size() > 3 && hooks_.download &&
                        hooks_.download->CollectRecordLine(line);
    if (!stored && line.size() > 1) memo1_.Add(line);
    status_.HandleLine(line);
    s.LineLength = 0;
    s.LineBuffer[0] = '\0';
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
    TerminateLine();  // the leftover is what this reply left unfinished, not older bytes
    s.LineLength = 0;
    std::optional<std::string> shown;
    if (s.DownloadActive == 1 && hooks_.download) shown = hooks_.download->EndOfDownload();
    emit replyLeftover(FromCp932(shown ? std::string_view(*shown) : s.LineBuffer.View()));
    s.LineBuffer[0] = '\0';
    RestartPolling();
    emit exchangeEnded();
    return true;
}

// A line longer than the buffer keeps its first 127 characters; the rest up
// to its LF is dropped, so the next line still starts at a line start.
void LinkSession::Append(char c) {
    SharedState& s = state_;
    if (s.LineLength < 0) s.LineLength = 0;
    if (static_cast<std::size_t>(s.LineLength) >= decltype(s.LineBuffer)::kCapacity) return;
    s.LineBuffer[static_cast<std::size_t>(s.LineLength)] = c;
    ++s.LineLength;
}

void LinkSession::TerminateLine() {
    SharedState& s = state_;
    constexpr auto kLast = static_cast<std::int32_t>(decltype(s.LineBuffer)::kCapacity);
    if (s.LineLength < 0 || s.LineLength > kLast) s.LineLength = s.LineLength < 0 ? 0 : kLast;
    s.LineBuffer[static_cast<std::size_t>(s.LineLength)] = '\0';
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
            if (s.MonitorMode == 1 && hooks_.monitor) hooks_.monitor->Button10Click();
            break;
        case PortSearchResult::Outcome::NotFound:
            port_.SetOpen(false);
            s.AutoConnectDone = 0;
            ReleasePort();
            if (s.MonitorMode == 1) {
                if (hooks_.monitor) hooks_.monitor->Button10Click();
                s.DeviceReady = 0;
                s.MonitorRequestOpen = 0;
                s.HandshakeDone = 0;
            }
            break;
        case PortSearchResult::Outcome::Found:
            emit captionChanged(QStringLiteral("Z-ORV") + s.VersionText);
            if (s.AutoConnectDone == 0) {
                if (!ClaimPort()) break;  // another program drives this logger: asked again next tick
                Button4Click();
                s.AutoConnectDone = 1;
            }
            if (s.HandshakeDone == 0) return;  // waits for the logger's first answer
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
    if (s.MonitorMode == 0 && s.StatusRefreshDue == 1 && s.MonitorRequestOpen == 0) {
        port_.SetOpen(true);
        port_.PutChar(kStatusRequest);
        s.StatusRefreshDue = 0;
    }
    if (s.MonitorMode == 0 && s.KeyQueuePos != -1) {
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
    if (s.MonitorMode == 1 && s.MonitorRequestOpen == 0) {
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
        if (portOpenText_) throw PlatformError(portOpenText_(e));
        // The reason, and what to do about it, in the user's language.
        throw PlatformError(PortOpenMessage(e, [](const char* context, const char* text) {
            return QCoreApplication::translate(context, text).toStdString();
        }));
    }
    port_.FlushInBuffer();
    emit connectStateChanged(ConnectState::Probing);
    port_.PutString(std::string(1, kProbe));
    s.RefreshAfterConnect = 1;
    s.HandshakeDone = 0;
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
