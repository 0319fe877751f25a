/*
 * Drives the link to the logger from a poll tick, which searches for the logger's port, shows the
 * result and then drops the link, connects or sends waiting work. Progress between ticks lives in
 * SharedState: AutoConnectDone limits connecting to once per found logger, and HandshakeDone holds
 * work back until the logger has answered. The tick sets the poll interval to zero while it works,
 * and the paths that wait for an answer return without restoring it.
 */
#include "ui/main/LinkControl.h"

#include "core/DateTime.h"
#include "core/SharedState.h"
#include "core/Listing.h"
#include "link/PortOpenMessage.h"
#include "platform/ComPort.h"
#include "ui/widgets/DeviceManager.h"
#include "platform/Timer.h"
#include "protocol/Commands.h"

namespace zorv {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

int PortNumberOf(const QString& portName) {
    const QString text = portName.left(15);
    int number = 0;
    // Starts after a three-character prefix that is not checked and reads at most five digits, so
    // the number stays within 99999 and cannot overflow: "COM123456" gives 12345.
    for (qsizetype i = 3; i < text.size() && i < 8; ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9') break;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

LinkControl::LinkControl(Form1Context& ctx, ReceiveHooks& hooks) : ctx_(ctx), hooks_(hooks) {}

void LinkControl::Timer1Timer() {
    SharedState& s = ctx_.state;
    auto& ui = ctx_.ui;

    const int remembered = ctx_.Timer1.Interval();
    ctx_.Timer1.SetInterval(0);
    ui.Edit9->setText(QString::number(remembered));

    const QDateTime now = ctx_.now();
    s.NowValue = ToDayCount(now);
    s.NowText = FormatNowText(now);

    // Runs once per arming: clearing WakeArmed lets later ticks go on to the normal search instead
    // of probing again.
    if (s.WakeArmed == 1 && s.NowValue >= s.WakeTime) {
        ctx_.port.SetOpen(true);
        ctx_.port.PutChar(kProbe);
        s.WakeArmed = 0;
        return;  // the answer's '#' restarts the poll timer
    }

    ui.Label6->setText(s.NowText);
    ctx_.port.SetOpen(false);
    ui.Edit5->clear();

    const PortSearchResult found = SearchLoggerPort(ctx_.catalog, ui.CheckBox1->isChecked());
    ApplySearch(found);

    switch (found.outcome) {
        case PortSearchResult::Outcome::NoVirtualComPort:
            ctx_.window.setWindowTitle(QStringLiteral("Can't find a ZORV") + s.VersionText);
            ui.Edit3->setText(QStringLiteral("No Port"));
            ui.Button4->setText(QStringLiteral("接<->続"));
            s.AutoConnectDone = 0;
            ctx_.port.SetOpen(false);
            s.DeviceReady = 0;
            if (s.MonitorMode == 1 && hooks_.monitor) hooks_.monitor->Button10Click();
            break;
        // Unlike the case above, this keeps the title set by ApplySearch and resets the handshake
        // flags only if monitoring was on.
        case PortSearchResult::Outcome::NotFound:
            ctx_.port.SetOpen(false);
            s.AutoConnectDone = 0;
            if (s.MonitorMode == 1) {
                if (hooks_.monitor) hooks_.monitor->Button10Click();
                s.DeviceReady = 0;
                s.MonitorRequestOpen = 0;
                s.HandshakeDone = 0;
            }
            break;
        case PortSearchResult::Outcome::Found:
            ctx_.window.setWindowTitle(QStringLiteral("Z-ORV") + s.VersionText);
            // Both other outcomes clear AutoConnectDone, so a logger that disappears and returns
            // is connected afresh. It is set after Button4Click, so an open that throws leaves it
            // at 0.
            if (s.AutoConnectDone == 0) {
                Button4Click();
                s.AutoConnectDone = 1;
            }
            // A tick that has just connected ends here too, because Button4Click clears
            // HandshakeDone.
            if (s.HandshakeDone == 0) return;  // waits for the logger's first answer
            SendDeferredWork();
            break;
    }
    ctx_.Timer1.SetInterval(remembered);
}

void LinkControl::ApplySearch(const PortSearchResult& result) {
    auto& ui = ctx_.ui;
    ui.ListBox1->clear();
    for (const auto& name : result.listBox1) ui.ListBox1->addItem(Q(name));
    // Parts the search left unset keep their controls unchanged. upDownMax is read without a test
    // of its own, so the search must set it whenever it sets listBox2.
    if (result.listBox2) {
        ctx_.window.setWindowTitle(Q(result.caption) + ctx_.state.VersionText);
        ui.ListBox2->clear();
        for (const auto& port : *result.listBox2) {
            ui.Edit4->setText(Q(port));
            ui.ListBox2->addItem(ui.Edit4->text());
        }
        ui.UpDown1->setMaximum(*result.upDownMax);
    }
    if (result.edit3) ui.Edit3->setText(Q(*result.edit3));
    ui.Edit5->setText(Q(result.edit5));
    // repaint() draws at once instead of waiting for the event loop, so the result shows before
    // the tick's port work.
    ctx_.window.repaint();
    ui.Edit3->repaint();
    if (result.outcome != PortSearchResult::Outcome::Found) ShowDisconnected();
}

void LinkControl::ShowDisconnected() {
    auto& ui = ctx_.ui;
    ui.Image4->show();
    ui.Image5->hide();
    ctx_.state.FirmwareUpdatable = 0;
    ui.Button37->hide();
    ui.Button38->hide();
    ui.Button39->hide();
    ui.Button45->hide();
}

void LinkControl::SendDeferredWork() {
    SharedState& s = ctx_.state;
    if (s.MonitorMode == 0 && s.StatusRefreshDue == 1 && s.MonitorRequestOpen == 0) {
        ctx_.port.SetOpen(true);
        ctx_.port.PutChar(kStatusRequest);
        s.StatusRefreshDue = 0;
    }
    if (s.MonitorMode == 0 && s.KeyQueuePos != -1) {
        // Valid positions are 0 to 4, and -1 means nothing is queued; any other value is reset to
        // -1 rather than used as an index.
        if (s.KeyQueuePos < 0 || s.KeyQueuePos > 4) {
            s.KeyQueuePos = -1;
        } else {
            ctx_.port.SetOpen(true);
            ctx_.port.PutChar(s.KeyQueue[static_cast<std::size_t>(s.KeyQueuePos)]);
            // One key goes out per tick. With two keys queued, the first tick sends position 0 and
            // moves to 1; the second sends position 1, finds the terminator at 2 and ends at -1.
            // The test for 4 comes first, so the array is not read past its end.
            ++s.KeyQueuePos;
            if (s.KeyQueuePos > 4 || s.KeyQueue[static_cast<std::size_t>(s.KeyQueuePos)] == '\0')
                s.KeyQueuePos = -1;
        }
    }
    // A waiting command takes the place of the sample request and leaves MonitorRequestOpen at 0,
    // so the next tick may ask for a sample. While a request is open, neither is sent.
    if (s.MonitorMode == 1 && s.MonitorRequestOpen == 0) {
        if (s.MonitorCommand.Empty()) {
            // The old listing and unread bytes go before the request, so they cannot mix with its
            // reply.
            ctx_.Memo1.Clear();
            ctx_.port.SetOpen(true);
            while (ctx_.port.CharReady()) ctx_.port.GetChar();
            ctx_.port.PutChar(kMonitorSample);
            s.MonitorRequestOpen = 1;
            ctx_.ui.Label23->setText(QStringLiteral("4"));
        } else {
            ctx_.port.PutString(s.MonitorCommand.View());
            s.MonitorCommand.Clear();
        }
    }
}

void LinkControl::Button4Click() {
    SharedState& s = ctx_.state;
    auto& ui = ctx_.ui;
    const QString portName = ui.Edit3->text();
    // A name starting with a slash is taken whole as a device path; any other is reduced to its
    // port number.
    if (portName.startsWith(u'/'))
        ctx_.port.SetDeviceName(portName.toStdString());
    else
        ctx_.port.SetComNumber(PortNumberOf(portName));
    ctx_.port.SetOpen(false);
    try {
        ctx_.port.SetOpen(true);
    } catch (const PortOpenError& e) {
        throw PlatformError(PortOpenMessage(e));  // the reason, and what to do about it
    }
    // Stale input is dropped before the probe is sent, or it could be taken for the answer.
    ctx_.port.FlushInBuffer();
    ui.Button4->setText(QStringLiteral("|=|"));
    ctx_.port.PutString(std::string(1, kProbe));
    s.RefreshAfterConnect = 1;
    ui.Image4->show();
    ui.Image5->hide();
    ui.Button45->hide();
    s.HandshakeDone = 0;
}

void LinkControl::Button42Click() {
    for (int number = 0; number <= 3; ++number) {
        ctx_.port.SetComNumber(number);
        ctx_.port.SetOpen(false);
    }
}

void LinkControl::Button13Click() { OpenDeviceManager(&ctx_.window); }

// Only stores the command; SendDeferredWork sends it on a later tick, in monitor mode and with no
// request open.
void LinkControl::Button22Click() { ctx_.state.MonitorCommand.Assign(kMonitorRetry); }

}  // namespace zorv
