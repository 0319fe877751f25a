/*
 * Runs the link to the logger from two events: the poll timer and bytes arriving at the port.
 * Tick() searches for the logger's port, claims and opens it and sends a probe, then lets the
 * request queue send what is due. Arriving bytes go to whichever mode is current; in normal
 * handling the framer cuts them into lines and answer ends, and ReplyEnd() sends the next
 * follow-up or finishes the exchange. The mode set, the port's open state and the timer interval,
 * where 0 means stopped, tie the two paths together.
 */
#include "session/LinkSession.h"

#include <QCoreApplication>

#include "core/DateTime.h"
#include "core/Handlers.h"
#include "link/PortOpenMessage.h"
#include "platform/ComPort.h"
#include "platform/PortCatalog.h"
#include "platform/TextCodec.h"

namespace zorv {

namespace {

// What the window's title says after the search's status.
const QString kVersionText = QStringLiteral(" QRD Updater 1.00");

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Skips three characters and reads up to five digits, stopping at the first other character:
// "COM12" gives 12, and "No Port" gives 0. Five digits cannot overflow the int.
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
      port_(deps.port),
      catalog_(deps.catalog),
      dialogs_(deps.dialogs),
      now_(deps.now ? deps.now : [] { return QDateTime::currentDateTime(); }),
      pollTimer_(0, this),
      status_(model_, deps.dialogs),
      commands_(*this) {
    claimPort_ = deps.claimPort;
    portOpenText_ = deps.portOpenText;
    pollTimer_.OnTimer = [this] { RunHandler(dialogs_, [this] { Tick(); }); };
    port_.OnTriggerAvail = [this](int count) { RunHandler(dialogs_, [this, count] { BytesArrived(count); }); };
}

// The handler captures this session, so it must not stay on the port once the session is gone.
LinkSession::~LinkSession() { port_.OnTriggerAvail = nullptr; }

// Emits on a change only, as NormalHandling() calls this for each byte. markerShown_ lets the
// first marker through even when it equals the initial value.
void LinkSession::SetMarker(Marker marker) {
    if (markerShown_ && marker == marker_) return;
    marker_ = marker;
    markerShown_ = true;
    emit markerChanged(marker);
}

// Without a claim function each port counts as free. Claiming the port already held changes
// nothing; for another port the old claim is dropped first, so a failed attempt leaves no claim at
// all.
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

// A timer that is already running keeps its interval; only a stopped one is started, and only
// while polling is on.
void LinkSession::RestartPolling() {
    if (polling_ && pollTimer_.Interval() == 0) pollTimer_.SetInterval(kRestartInterval);
}

void LinkSession::SetPolling(bool enabled) {
    polling_ = enabled;
    if (!enabled) pollTimer_.SetInterval(0);
}

// ---------------------------------------------------------------- receiving

void LinkSession::BytesArrived(int count) {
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

// The arrival of data is itself the answer, so nothing is read or checked here.
// ApplyConnectedState() leaves Connecting, which sends the next event to the handling of the mode
// that is then current.
void LinkSession::Handshake() {
    emit connectStateChanged(ConnectState::Answering);
    model_.Values().modelCode = 0;
    port_.PutChar(kProbe);
    ApplyConnectedState();
}

void LinkSession::ApplyConnectedState() {
    LoggerValues& s = model_.Values();
    modes_.Leave(LinkMode::Connecting);
    emit connectStateChanged(ConnectState::Connected);
    document_.Clear();
    requests_.CloseReading();
    loggerReady_ = true;
    s.reservationState = 0;
    s.reservationText = clock_.text.mid(5, 11);  // "mm/dd hh:mm"
    model_.Set(LoggerModel::Text::Reservation, s.reservationText);
}

// Hands the framer one byte at a time, so an ACK or a follow-up goes out before the next byte is
// read. After a finished exchange the port may be closed, and the loop must then end without
// asking it for more.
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
                if (ReplyEnd() && !port_.Open()) return;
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
    // This is a view into the framer's own buffer, so Drop() has to stay the last step. Lines of
    // one character or none skip the listing but still reach the status, as do stored download
    // records.
    const std::string_view line = framer_.Text();
    const bool stored =
        modes_.In(LinkMode::Download) && line.size() > 3 && hooks_.download && hooks_.download->CollectRecordLine(line);
    if (!stored && line.size() > 1) {
        document_.Add(line);
        if (line.substr(0, 2) == "NG") emit refused(FromCp932(line));
    }
    status_.HandleLine(line);
    framer_.Drop();
}

// Returns false when a follow-up went out, which leaves the port open and the exchange running.
// Otherwise the exchange ends, and the leftover text is emitted before Drop() discards it.
bool LinkSession::ReplyEnd() {
    SetMarker(Marker::ReplyEnd);
    if (requests_.AnswerEnded(*this)) return false;  // the next follow-up went out

    // The window's session closes the port until the next exchange; one that
    // does not poll keeps it open, so an answer still on its way is read.
    if (polling_) port_.SetOpen(false);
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

void LinkSession::ReadClock() {
    // Read once, so that the day count and the text describe the same moment.
    const QDateTime now = now_();
    clock_.days = ToDayCount(now);
    clock_.text = FormatNowText(now);
}

void LinkSession::Tick() {
    // The timer is stopped while the tick runs and gets its interval back on the last line. The
    // early returns skip that line on purpose: the timer then stays stopped until ReplyEnd() calls
    // RestartPolling().
    const int remembered = pollTimer_.Interval();
    pollTimer_.SetInterval(0);
    emit pollIntervalShown(remembered);

    ReadClock();
    if (requests_.WakeUp(clock_.days, *this)) return;  // the answer's '#' restarts the poll timer

    emit clockShown(clock_.text);
    port_.SetOpen(false);

    const PortSearchResult found = SearchLoggerPort(catalog_, acceptGenericFtdi_);
    ShowSearch(found);

    switch (found.outcome) {
        case PortSearchResult::Outcome::NoVirtualComPort:
            emit captionChanged(QStringLiteral("Can't find a ZORV") + kVersionText);
            portName_ = QStringLiteral("No Port");
            emit portNameChanged(portName_);
            emit connectStateChanged(ConnectState::Idle);
            autoConnected_ = false;
            port_.SetOpen(false);
            loggerReady_ = false;
            ReleasePort();
            if (modes_.In(LinkMode::Monitor) && hooks_.monitor) hooks_.monitor->ToggleMonitoring();
            break;
        case PortSearchResult::Outcome::NotFound:
            port_.SetOpen(false);
            autoConnected_ = false;
            ReleasePort();
            if (modes_.In(LinkMode::Monitor)) {
                if (hooks_.monitor) hooks_.monitor->ToggleMonitoring();
                loggerReady_ = false;
                requests_.CloseReading();
                modes_.Enter(LinkMode::Connecting);
            }
            break;
        case PortSearchResult::Outcome::Found:
            emit captionChanged(QStringLiteral("Z-ORV") + kVersionText);
            // Connects once for each time the logger appears: the flag is cleared when the search
            // loses it, and set only after Connect() has returned. The claim made here stays
            // silent on failure, while Connect() would throw; its own claim then finds the port
            // already held.
            if (!autoConnected_) {
                if (!ClaimPort()) break;  // another program drives this logger: asked again next tick
                Connect();
                autoConnected_ = true;
            }
            if (modes_.In(LinkMode::Connecting)) return;  // waits for the logger's first answer
            requests_.Tick(modes_.In(LinkMode::Monitor), *this);
            break;
    }
    pollTimer_.SetInterval(remembered);
}

// Stores the port name that ClaimPort() and Connect() use afterwards, so it has to run before the
// outcome is acted on.
void LinkSession::ShowSearch(const PortSearchResult& result) {
    if (result.virtualPorts) emit captionChanged(Q(result.caption) + kVersionText);
    if (result.chosenPort) {
        portName_ = Q(*result.chosenPort);
        emit portNameChanged(portName_);
    }
    emit searchShown(result);
    if (result.outcome != PortSearchResult::Outcome::Found) ShowLoggerLost();
}

void LinkSession::ShowLoggerLost() {
    model_.Values().firmwareUpdatable = 0;
    emit loggerLost();
}

// ---------------------------------------------------------------- sending

void LinkSession::SendByte(char c) {
    port_.SetOpen(true);
    port_.PutChar(c);
}

// Unlike SendByte(), this does not open the port; the caller must have done so.
void LinkSession::SendText(std::string_view text) { port_.PutString(text); }

void LinkSession::RequestReading() {
    document_.Clear();
    // Bytes still waiting are thrown away before the request is sent, so they are not taken for
    // its answer.
    port_.SetOpen(true);
    while (port_.CharReady()) port_.GetChar();
    port_.PutChar(kMonitorSample);
    SetMarker(Marker::MonitorRequest);
}

void LinkSession::RequestNextReading() {
    if (modes_.In(LinkMode::Monitor)) requests_.Tick(true, *this);
}

void LinkSession::Connect() {
    std::string heldBy;
    if (!ClaimPort(&heldBy))
        throw PlatformError(QCoreApplication::translate("LinkSession", "%1 is in use by %2.")
                                .arg(portName_, QString::fromStdString(heldBy))
                                .toStdString());
    // A name that starts with a slash is a device path; other names are reduced to their port
    // number.
    if (portName_.startsWith(u'/'))
        port_.SetDeviceName(portName_.toStdString());
    else
        port_.SetComNumber(PortNumberOf(portName_));
    // Opening does nothing on a port that is already open, so it is closed first to make the open
    // below a real one.
    port_.SetOpen(false);
    try {
        port_.SetOpen(true);
    } catch (const PortOpenError& e) {
        if (portOpenText_) throw PlatformError(portOpenText_(e));
        throw PlatformError(e.Port() + ": " + PortOpenLine(e));
    }
    port_.FlushInBuffer();
    emit connectStateChanged(ConnectState::Probing);
    port_.PutString(std::string(1, kProbe));
    requests_.RefreshAfterConnect();
    modes_.Enter(LinkMode::Connecting);
}

// Leaves the port set to number 3, so the next use has to choose its port again, as Connect()
// does.
void LinkSession::ReleasePorts() {
    ReleasePort();
    for (int number = 0; number <= 3; ++number) {
        port_.SetComNumber(number);
        port_.SetOpen(false);
    }
}

void LinkSession::RetryMonitoring() { requests_.SetMonitorCommand(kMonitorRetry); }

}  // namespace zorv
