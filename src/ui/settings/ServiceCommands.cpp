#include "ui/settings/ServiceCommands.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/DateTime.h"
#include "core/Listing.h"
#include "platform/ComPort.h"
#include "platform/Timer.h"
#include "protocol/RecordingTables.h"
#include "session/CommandSet.h"

namespace zorv {
namespace {

constexpr int kPollAfterW = 3000;
constexpr int kPollAfterStatus = 2000;
constexpr double kWakeDelaySeconds = 12.0;

}  // namespace

ServiceCommands::ServiceCommands(Form1Context& ctx, Widgets widgets, CommandSet& commands,
                                 std::function<void()> hideServiceKey)
    : ctx_(ctx), ui_(widgets), commands_(commands), hideServiceKey_(std::move(hideServiceKey)) {}

void ServiceCommands::Button25Click() { commands_.Send(cmd::Lcd1); }
void ServiceCommands::Button31Click() { commands_.Send(cmd::Lcd2); }
void ServiceCommands::Button32Click() { commands_.Send(cmd::Lcd3); }
void ServiceCommands::Button33Click() { commands_.Send(cmd::Dr50); }
void ServiceCommands::Button34Click() { commands_.Send(cmd::Dr10); }

void ServiceCommands::Button48Click() {
    commands_.Send(cmd::LValue, [this] { return SignedTwoDigitText(ui_.Edit14->text()); });
}

void ServiceCommands::Button49Click() {
    commands_.Send(cmd::W);
    ctx_.session.PollEvery(kPollAfterW);
}

// The adjustment values go out as the boxes show them, without the blanks at
// their end: a leading blank or sign stays.
void ServiceCommands::Button50Click() {
    commands_.Send(cmd::AdjustX, [this] { return ControlTextTrimmed(ui_.Edit15->text()); });
}
void ServiceCommands::Button51Click() {
    commands_.Send(cmd::AdjustY, [this] { return ControlTextTrimmed(ui_.Edit16->text()); });
}
void ServiceCommands::Button52Click() {
    commands_.Send(cmd::AdjustZ, [this] { return ControlTextTrimmed(ui_.Edit17->text()); });
}

void ServiceCommands::Label36Click() { commands_.Send(cmd::Adjust); }
void ServiceCommands::Button43Click() { commands_.Send(cmd::Vista); }
void ServiceCommands::Button44Click() { commands_.Send(cmd::Old); }

void ServiceCommands::Button26Click() {
    commands_.Send(cmd::IdNumber01);
    ctx_.session.Requests().QueueKeys(std::string_view(&kStatusRequest, 1));
}

void ServiceCommands::Button1Click() {
    LinkSession& session = ctx_.session;
    commands_.Send(cmd::WakeStart, [&session] { return ClockText(session.Clock().text); });
    session.Requests().ArmWake(session.Clock().days + kWakeDelaySeconds / kSecondsPerDay);
}

void ServiceCommands::Button5Click() { commands_.Send(cmd::EndMark); }

void ServiceCommands::Button8Click() {
    ctx_.Memo1.Clear();
    ctx_.session.Requests().CloseReading();
    ctx_.session.SetLoggerReady(true);
    commands_.Send(cmd::Status);
    ctx_.session.PollEvery(kPollAfterStatus);
}

void ServiceCommands::Button15Click() { commands_.Send(cmd::Information); }
void ServiceCommands::Button16Click() { commands_.Send(cmd::TimeDisplay); }
void ServiceCommands::Button29Click() { commands_.Send(cmd::Reading); }

void ServiceCommands::Button46Click() {
    ctx_.port.SetOpen(true);
    ctx_.port.PutChar(kProbe);
}

void ServiceCommands::Button45Click() {
    ctx_.port.SetOpen(true);
    ctx_.port.PutChar('e');
    ctx_.port.PutChar(kStatusRequest);
    if (hideServiceKey_) hideServiceKey_();
    ui_.Button46->show();
    ctx_.port.SetOpen(false);
}

}  // namespace zorv
