#include "ui/settings/StartControl.h"

#include <QComboBox>

#include "core/SharedState.h"
#include "platform/ComPort.h"
#include "platform/Dialogs.h"
#include "protocol/Commands.h"
#include "settings/ScheduledStart.h"

namespace zorv {
namespace {

std::function<std::string()> Clock(const SharedState& s) {
    return [&s] { return ClockText(s); };
}

}  // namespace

StartControl::StartControl(Form1Context& ctx, Widgets widgets, CommandSet& commands)
    : ctx_(ctx), ui_(widgets), commands_(commands) {}

void StartControl::ComboBox4Change() {
    SharedState& s = ctx_.state;
    if (!commands_.GuardPasses(Guard::ReadyPortIdle)) return;
    const QString text = ui_.ComboBox4->currentText();
    if (text == QStringLiteral("今すぐ開始")) {
        commands_.Send(cmd::NewStart, Clock(s));
    } else if (text == QStringLiteral("Sleep")) {
        commands_.Send(cmd::Sleep);
    } else if (text == QStringLiteral("開始")) {
        commands_.Send(cmd::Start);
    } else if (text == QStringLiteral("予約開始") || text == QStringLiteral("予約開始*")) {
        if (s.ReservationState == 0) {
            s.ReservationState = 2;  // the dialog's OK sends it
            if (ShowForm5) ShowForm5();
            return;
        }
        SendScheduledStart();
    }
    // Any other text sends nothing.
}

void StartControl::SendScheduledStart() {
    const ScheduledStartOutcome outcome = zorv::SendScheduledStart(ctx_.state, commands_);
    if (outcome.problem) ctx_.dialogs.ShowMessage(QString::fromUtf16(outcome.problem));
}

void StartControl::Button2Click() { commands_.Send(cmd::NewStart, Clock(ctx_.state)); }

void StartControl::Button7Click() { commands_.Send(cmd::On); }

void StartControl::Button14Click() { commands_.Send(cmd::StandBy); }

void StartControl::Label25DblClick() {
    if (ShowForm5) ShowForm5();
}

void StartControl::Label26DblClick() {
    if (!commands_.GuardPasses(cmd::TimeDisplayNow.guard)) return;
    ctx_.port.SetOpen(true);
    ctx_.port.FlushInBuffer();
    commands_.Send(cmd::TimeDisplayNow);
}

void StartControl::Label30Click() {
    if (ShowForm6) ShowForm6();
}

}  // namespace zorv
