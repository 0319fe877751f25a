/*
 * Turns clicks in the detection options block into calls on the operations object. The value
 * buttons pass the text of their box as typed, while the check box and the buzzer label ask for
 * the opposite of what the model holds.
 */
#include "ui/settings/DetectionOptions.h"

#include <QCheckBox>
#include <QLineEdit>

#include <QSignalBlocker>

#include "core/LoggerModel.h"

namespace zorv {

DetectionOptions::DetectionOptions(Form1Context& ctx, Widgets widgets) : ctx_(ctx), ui_(widgets) {}

void DetectionOptions::Button18Click() { ctx_.operations.SetAsTyped(Setting::Hazard, ui_.Edit1->text()); }
void DetectionOptions::Button19Click() { ctx_.operations.SetAsTyped(Setting::Gravity, ui_.Edit2->text()); }
void DetectionOptions::Button20Click() { ctx_.operations.SetAsTyped(Setting::Endless, ui_.Edit6->text()); }
void DetectionOptions::Button21Click() { ctx_.operations.SetAsTyped(Setting::Hz100, ui_.Edit7->text()); }
void DetectionOptions::Button23Click() { ctx_.operations.SetAsTyped(Setting::DisplayValue, ui_.Edit8->text()); }
void DetectionOptions::Button24Click() { ctx_.operations.SetAsTyped(Setting::DfValue, ui_.Edit11->text()); }

void DetectionOptions::CheckBox2Click() {
    LoggerValues& s = ctx_.model.Values();
    // Without a ready logger the box keeps its new state and nothing is sent.
    if (!ctx_.session.LoggerReady()) return;
    // The model's copy decides, not the box: a copy of 1 asks for off, any other value for on.
    const bool turnOn = s.thresholdDetectOn != 1;
    {
        const QSignalBlocker quiet(ui_.CheckBox2);  // putting the box in agreement is no new click
        ui_.CheckBox2->setChecked(turnOn);
    }
    ctx_.operations.SetThresholdDetect(turnOn);
}

void DetectionOptions::Label19DblClick() {
    // The logger reports '0' as "BZ-ON": the double-click turns the buzzer over.
    ctx_.operations.SetBuzzerShowsOn(!ctx_.model.BuzzerShowsOn());
}

void DetectionOptions::Button35Click() { ctx_.operations.Service(ServiceAction::OptionN); }
void DetectionOptions::Button36Click() { ctx_.operations.Service(ServiceAction::OptionL); }
void DetectionOptions::Button41Click() { ctx_.operations.Service(ServiceAction::OptionZ); }

void DetectionOptions::Label17DblClick() {
    // The function is empty until the dialog exists, and calling an empty std::function throws.
    if (ShowForm3) ShowForm3();
}

}  // namespace zorv
