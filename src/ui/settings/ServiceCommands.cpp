/*
 * Translates clicks on the service controls into calls on ctx_.operations. Most handlers pass a
 * fixed ServiceAction; the four with an edit box pass a Setting and the box's text. The class
 * keeps no record of what was sent and no handler looks at a result, so the handlers don't depend
 * on each other, except that Button45Click brings up Button46.
 */
#include "ui/settings/ServiceCommands.h"

#include <QLineEdit>
#include <QPushButton>

namespace zorv {
// hideServiceKey may be empty; Button45Click tests it before the call.
ServiceCommands::ServiceCommands(Form1Context& ctx, Widgets widgets, std::function<void()> hideServiceKey)
    : ctx_(ctx), ui_(widgets), hideServiceKey_(std::move(hideServiceKey)) {}

void ServiceCommands::Button25Click() { ctx_.operations.Service(ServiceAction::Lcd1); }
void ServiceCommands::Button31Click() { ctx_.operations.Service(ServiceAction::Lcd2); }
void ServiceCommands::Button32Click() { ctx_.operations.Service(ServiceAction::Lcd3); }
void ServiceCommands::Button33Click() { ctx_.operations.Service(ServiceAction::Dr50); }
void ServiceCommands::Button34Click() { ctx_.operations.Service(ServiceAction::Dr10); }
// The text is passed on as it stands in the box, with no parsing or range check here; any
// conversion is left to SetAsTyped.
void ServiceCommands::Button48Click() { ctx_.operations.SetAsTyped(Setting::LValue, ui_.Edit14->text()); }
void ServiceCommands::Button49Click() { ctx_.operations.Service(ServiceAction::W); }

// The adjustment values go out as the boxes show them, without the blanks at
// their end: a leading blank or sign stays.
void ServiceCommands::Button50Click() { ctx_.operations.SetAsTyped(Setting::AdjustX, ui_.Edit15->text()); }
void ServiceCommands::Button51Click() { ctx_.operations.SetAsTyped(Setting::AdjustY, ui_.Edit16->text()); }
void ServiceCommands::Button52Click() { ctx_.operations.SetAsTyped(Setting::AdjustZ, ui_.Edit17->text()); }

void ServiceCommands::Label36Click() { ctx_.operations.Service(ServiceAction::Adjust); }
void ServiceCommands::Button43Click() { ctx_.operations.Service(ServiceAction::Vista); }
void ServiceCommands::Button44Click() { ctx_.operations.Service(ServiceAction::Old); }
void ServiceCommands::Button26Click() { ctx_.operations.Service(ServiceAction::IdNumber01); }
void ServiceCommands::Button1Click() { ctx_.operations.Service(ServiceAction::WakeStart); }
void ServiceCommands::Button5Click() { ctx_.operations.Service(ServiceAction::EndMark); }
void ServiceCommands::Button8Click() { ctx_.operations.Service(ServiceAction::FreshStatus); }
void ServiceCommands::Button15Click() { ctx_.operations.Service(ServiceAction::Information); }
void ServiceCommands::Button16Click() { ctx_.operations.Service(ServiceAction::TimeDisplay); }
void ServiceCommands::Button29Click() { ctx_.operations.Service(ServiceAction::Reading); }
void ServiceCommands::Button46Click() { ctx_.operations.Service(ServiceAction::Probe); }

// After the command is issued, Button46 takes the place of the service key. The key is hidden
// through the callback because this panel's Widgets hold no pointer to it.
void ServiceCommands::Button45Click() {
    ctx_.operations.Service(ServiceAction::LoaderThenStatus);
    if (hideServiceKey_) hideServiceKey_();
    ui_.Button46->show();
}

}  // namespace zorv
