/*
 * Sends each receive event to one reader, chosen by flags in SharedState, and turns normal replies
 * into lines and follow-up commands. Capture is tested first, then firmware, then the handshake;
 * what remains goes to NormalHandling. There LineBuffer collects characters with LineLength as the
 * write position, until an LF passes the line to the monitor or to the download, listing and
 * status handling. A '#' sends one pending command or ends the exchange.
 */
#include "ui/main/ReceiveDispatcher.h"

#include "core/SharedState.h"
#include "core/Listing.h"
#include "platform/ComPort.h"
#include "platform/TextCodec.h"
#include "platform/Timer.h"
#include "protocol/Commands.h"
#include "protocol/StatusHandling.h"

namespace zorv {

ReceiveDispatcher::ReceiveDispatcher(Form1Context& ctx, ReceiveHooks& hooks, StatusHandling& status)
    : ctx_(ctx), hooks_(hooks), status_(status) {}

void ReceiveDispatcher::ApdComPort1TriggerAvail(int count) {
    SharedState& s = ctx_.state;
    // The event ends here even without a capture hook, so no other reader takes the capture's
    // bytes.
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

// Received bytes are taken as the sign that the logger is there, so the connected state follows
// the probe at once, without waiting for an answer.
void ReceiveDispatcher::Handshake() {
    SharedState& s = ctx_.state;
    auto& ui = ctx_.ui;
    ui.Button4->setText(QStringLiteral("待機"));
    s.ModelCode = 0;
    ctx_.port.PutChar(kProbe);
    ApplyConnectedState(ctx_);
}

void ApplyConnectedState(Form1Context& ctx) {
    SharedState& s = ctx.state;
    auto& ui = ctx.ui;
    s.HandshakeDone = 1;
    ui.Button4->setText(QStringLiteral("接続"));
    ui.Image4->hide();
    ui.Image5->show();
    ui.Button45->show();
    ctx.Memo1.Clear();
    s.MonitorRequestOpen = 0;
    s.DeviceReady = 1;
    s.ReservationState = 0;
    // Skips five characters, the year and its separator, then takes 5 for the day, 1 space and 5
    // for the time.
    s.ReservationText = s.NowText.mid(5, 11);  // "mm/dd hh:mm"
    ui.Label25->setText(s.ReservationText);
}

void ReceiveDispatcher::NormalHandling() {
    ComPort& port = ctx_.port;
    while (port.CharReady()) {
        ctx_.ui.Label23->setText(QStringLiteral("1"));
        const char c = port.GetChar();
        switch (c) {
            case kEnq:
                port.PutString(std::string_view(&kAck, 1));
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
                // After true the port is closed and must not be read again; after a follow-up
                // command the loop goes on.
                if (ReplyEnd()) return;
                break;
            default:
                Append(c);
                break;
        }
    }
}

// A line longer than the buffer keeps its first 127 characters; the rest up
// to its LF is dropped, so the next line still starts at a line start.
void ReceiveDispatcher::Append(char c) {
    SharedState& s = ctx_.state;
    if (s.LineLength < 0) s.LineLength = 0;
    // At length 126 the character goes to index 126 and the length becomes 127; the next one is
    // dropped, which leaves index 127 for the NUL.
    if (static_cast<std::size_t>(s.LineLength) >= decltype(s.LineBuffer)::kCapacity) return;
    s.LineBuffer[static_cast<std::size_t>(s.LineLength)] = c;
    ++s.LineLength;
}

void ReceiveDispatcher::TerminateLine() {
    SharedState& s = ctx_.state;
    constexpr auto kLast = static_cast<std::int32_t>(decltype(s.LineBuffer)::kCapacity);
    // Brings a length from shared state into range before it is used as an index: -3 becomes 0,
    // 200 becomes 127.
    if (s.LineLength < 0 || s.LineLength > kLast) s.LineLength = s.LineLength < 0 ? 0 : kLast;
    s.LineBuffer[static_cast<std::size_t>(s.LineLength)] = '\0';
}

void ReceiveDispatcher::LineEnd() {
    SharedState& s = ctx_.state;
    TerminateLine();
    if (s.MonitorMode == 1) {
        if (hooks_.monitor) hooks_.monitor->ParseMonitorSample();
        return;
    }
    const std::string_view line = s.LineBuffer.View();
    // A line the download takes stays out of the listing but still reaches HandleLine. A line of
    // two or three characters is never offered to it.
    const bool stored = s.DownloadActive == 1 && line.size() > 3 && hooks_.download &&
                        hooks_.download->CollectRecordLine(line);
    if (!stored && line.size() > 1) ctx_.Memo1.Add(line);
    status_.HandleLine(line);
    s.LineLength = 0;
    s.LineBuffer[0] = '\0';
}

bool ReceiveDispatcher::ReplyEnd() {
    SharedState& s = ctx_.state;
    s.MonitorRequestOpen = 0;
    ctx_.ui.Label23->setText(QStringLiteral("3.5"));
    if (s.RefreshAfterConnect == 1) {
        s.RefreshAfterConnect = 0;
        // Replaces whatever stood in the first two slots: one "p" goes out now, the other at the
        // next '#'.
        s.PendingCommand1.Assign("p");
        s.PendingCommand2.Assign("p");
    }
    auto sendFollowUp = [this](auto& slot) {
        if (slot.Empty()) return false;
        ctx_.port.PutString(slot.View());
        slot.Clear();
        return true;
    };
    // The || stops at the first slot that sent something, so one '#' releases at most one command,
    // in slot order.
    if (sendFollowUp(s.PendingCommand1) || sendFollowUp(s.PendingCommand2) || sendFollowUp(s.PendingCommand3))
        return false;

    ctx_.port.SetOpen(false);
    TerminateLine();  // Label24 shows what this reply left unfinished, not older bytes
    s.LineLength = 0;
    if (s.DownloadActive == 1 && hooks_.download) hooks_.download->EndOfDownload();
    ctx_.ui.Label24->setText(FromCp932(s.LineBuffer.View()));
    s.LineBuffer[0] = '\0';
    if (ctx_.Timer1.Interval() == 0) ctx_.Timer1.SetInterval(1000);
    return true;
}

}  // namespace zorv
