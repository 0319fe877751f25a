#pragma once
// One logger's link, without a window. It composes the port, the framer
// that cuts the logger's answers, the request queue (follow-ups, queued
// keys, requests left for the tick), the link's modes, the poll tick with
// its port search and connect action, and the polling policy; it keeps
// whether the logger is ready and the clock the tick reads. It owns the
// logger's model, its status handling, its listing document and the command
// set. A process may hold several sessions, each with its own port and
// model; a front end shows what a session reports through its
// signals and its model.
//
// Receiving (BytesArrived): the mode that takes the bytes decides
// (capture, firmware, connecting: the handshake, else the normal reply
// handling). Replies are framed into LF lines (CR ignored, NUL, '!' and '?'
// dropped), ENQ is answered with ACK at once, and at each '#' the next
// follow-up goes out; when none is left the exchange is over: the port is
// closed and a stopped poll timer restarts at 1000 ms.
//
// The port's bytes-arrived event and the poll tick run through the handler
// wrapper, so a platform error ends them with the standard error box.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/ListingDocument.h"
#include "core/LoggerModel.h"
#include "link/PortSearch.h"
#include "platform/PortClaim.h"
#include "platform/Timer.h"
#include "protocol/StatusHandling.h"
#include "session/CommandSet.h"
#include "session/Framer.h"
#include "session/LinkMode.h"
#include "session/ReceiveHooks.h"
#include "session/RequestQueue.h"

namespace zorv {

class ComPort;
class PortCatalog;
class PortOpenError;
class Dialogs;

// The PC's date and time as the poll tick last read it.
struct ClockReading {
    double days = 0.0;  // a day count (DateTime.h)
    QString text;       // "yyyy/mm/dd hh:mm:ss"
};

class LinkSession : public QObject, private RequestQueue::Link {
    Q_OBJECT
public:
    struct Dependencies {
        ComPort& port;
        PortCatalog& catalog;
        Dialogs& dialogs;
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
        // Claims a port for this session (PortClaim::Acquire with the
        // program's name); empty: ports are not claimed.
        std::function<std::unique_ptr<PortClaim>(const std::string& port, std::string* heldBy)> claimPort = {};
        // What the connect action reports of a port that will not open (the
        // front end's words); empty: the port and one English line with the
        // remedy.
        std::function<std::string(const PortOpenError&)> portOpenText = {};
    };

    // What the connect button shows of the link.
    enum class ConnectState {
        Idle,       // no logger: "接<->続"
        Probing,    // the probe went out: "|=|"
        Answering,  // the logger's first data arrived: "待機"
        Connected,  // the handshake is done: "接続"
    };
    Q_ENUM(ConnectState)

    // The reply progress marker, as the diagnostics show it.
    enum class Marker { Reading, MonitorStart, MonitorEnd, ReplyEnd, MonitorRequest };
    Q_ENUM(Marker)

    explicit LinkSession(const Dependencies& deps, QObject* parent = nullptr);
    ~LinkSession() override;
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // ---- Receiving
    void BytesArrived(int count);
    // The connected state the handshake leaves: the listing emptied, the
    // device ready, the reservation text taken from the clock.
    void ApplyConnectedState();

    // ---- The poll tick and the link's actions
    void Tick();             // one tick: the clock, the search, connecting, deferred work
    void Connect();          // reopen the port and send the probe
    void ReleasePorts();     // release the serial ports
    void RetryMonitoring();  // ask again for a reading during live monitoring

    // The port the connect action opens ("/dev/ttyUSB0", "COM3", "No Port").
    const QString& PortName() const { return portName_; }
    // The user's own entry; the search replaces it when it finds the logger.
    void SetPortName(const QString& name) { portName_ = name; }
    // Claims the port named by PortName for this session, keeping a claim it
    // holds on it already; false (with the holder in `heldBy`) when another
    // program uses that logger. The connect action claims before it opens;
    // the claim goes when the logger is gone or the ports are released.
    bool ClaimPort(std::string* heldBy = nullptr);
    void ReleasePort();

    // Accept the generic FTDI adapter as well.
    void SetAcceptGenericFtdi(bool accept) { acceptGenericFtdi_ = accept; }

    // ---- The polling policy
    Timer& PollTimer() { return pollTimer_; }
    int PollInterval() const { return pollTimer_.Interval(); }
    void PollEvery(int ms) {
        if (polling_) pollTimer_.SetInterval(ms);
    }
    void StopPolling() { pollTimer_.SetInterval(0); }
    // An exchange or a mode has ended: a stopped poll timer restarts at 1000 ms.
    void RestartPolling();
    // A front end that drives the link itself, one exchange after another
    // on a port it chose (the command-line tool), turns polling off: the
    // timer then stays stopped whatever ends, and the port stays open
    // between exchanges, so an answer that comes after its exchange ended
    // (the connection's second status) is still read.
    void SetPolling(bool enabled);
    bool Polling() const { return polling_; }
    // While monitoring: asks for the next reading unless one is under way,
    // as the poll tick does (for a session that does not poll).
    void RequestNextReading();
    static constexpr int kRestartInterval = 1000;

    // ---- The link's state
    // The logger has answered since it was found (the handshake, or the
    // service key's status request); commands that need it check it.
    bool LoggerReady() const { return loggerReady_; }
    void SetLoggerReady(bool ready) { loggerReady_ = ready; }
    // The tick has run the connect action for the logger it found; a tick
    // that finds no logger clears it, so the next one connects again.
    bool AutoConnected() const { return autoConnected_; }
    const ClockReading& Clock() const { return clock_; }
    void ReadClock();  // takes the clock's reading now, as a tick does

    // ---- What the session owns
    ComPort& Port() { return port_; }
    PortCatalog& Catalog() { return catalog_; }
    Dialogs& Messages() { return dialogs_; }
    ListingDocument& Document() { return document_; }  // the listing
    LoggerModel& Model() { return model_; }
    const LoggerModel& Model() const { return model_; }
    StatusHandling& Status() { return status_; }
    CommandSet& Commands() { return commands_; }
    ReceiveHooks& Hooks() { return hooks_; }
    // The answer's text under way: the line being read, and the lines of a
    // live-monitor answer run together.
    Framer& Framing() { return framer_; }
    // What the link is doing: the features enter and leave their modes.
    LinkModes& Modes() { return modes_; }
    const LinkModes& Modes() const { return modes_; }
    RequestQueue& Requests() { return requests_; }
    QDateTime Now() const { return now_(); }

    void SetMarker(Marker marker);

signals:
    void connectStateChanged(zorv::LinkSession::ConnectState state);
    // The tick found no logger: the not-connected picture, no firmware buttons.
    void loggerLost();
    // The main window's caption: the search's status and the version text.
    void captionChanged(const QString& caption);
    void portNameChanged(const QString& name);
    // A tick began: the interval it found; the clock once it goes on.
    void pollIntervalShown(int ms);
    void clockShown(const QString& nowText);
    void searchShown(const zorv::PortSearchResult& result);
    void markerChanged(zorv::LinkSession::Marker marker);
    // The text a reply left unfinished when its exchange ended.
    void replyLeftover(const QString& text);
    // The last answer of an exchange has ended (and, when the session polls,
    // the port is closed).
    void exchangeEnded();
    // The logger refused a command: its answer line ("NG...").
    void refused(const QString& answer);

private:
    void Handshake();
    void NormalHandling();
    void LineEnd();
    bool ReplyEnd();  // true when the exchange is over
    void ShowSearch(const PortSearchResult& result);
    void ShowLoggerLost();
    // Where the request queue's requests go out.
    void SendByte(char c) override;
    void SendText(std::string_view text) override;
    void RequestReading() override;

    ComPort& port_;
    PortCatalog& catalog_;
    Dialogs& dialogs_;
    std::function<QDateTime()> now_;
    Framer framer_;
    RequestQueue requests_;
    LinkModes modes_;
    bool loggerReady_ = false;
    bool autoConnected_ = false;
    ClockReading clock_;
    Timer pollTimer_;
    ListingDocument document_;
    LoggerModel model_;
    StatusHandling status_;
    CommandSet commands_;
    ReceiveHooks hooks_;
    QString portName_ = QStringLiteral("1");
    bool acceptGenericFtdi_ = false;
    std::function<std::unique_ptr<PortClaim>(const std::string&, std::string*)> claimPort_;
    std::function<std::string(const PortOpenError&)> portOpenText_;
    std::unique_ptr<PortClaim> claim_;
    std::string claimedPort_;
    bool polling_ = true;
    Marker marker_ = Marker::ReplyEnd;
    bool markerShown_ = false;
};

// The port number in a port name: characters 4 to 8 read as decimal digits up
// to the first non-digit ("COM12" -> 12; "No Port" or a short text -> 0).
int PortNumberOf(const QString& portName);

}  // namespace zorv
