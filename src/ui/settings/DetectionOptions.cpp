#include "ui/settings/DetectionOptions.h"

#include <QCheckBox>
#include <QLineEdit>

#include <QSignalBlocker>

#include "core/LoggerModel.h"
#include "protocol/RecordingTables.h"
#include "session/CommandSet.h"

namespace zorv {

DetectionOptions::DetectionOptions(Form1Context& ctx, Widgets widgets, CommandSet& commands)
    : ctx_(ctx), ui_(widgets), commands_(commands) {}

void DetectionOptions::Button18Click() {
    commands_.Send(cmd::Hazard, [this] { return SignedTwoDigitText(ui_.Edit1->text()); });
}

void DetectionOptions::Button19Click() {
    commands_.Send(cmd::Gravity, [this] { return SwitchOf(ui_.Edit2->text()); });
}

void DetectionOptions::Button20Click() {
    commands_.Send(cmd::Endless, [this] { return SwitchOf(ui_.Edit6->text()); });
}

void DetectionOptions::Button21Click() {
    commands_.Send(cmd::Hz100, [this] { return SwitchOf(ui_.Edit7->text()); });
}

void DetectionOptions::Button23Click() {
    commands_.Send(cmd::DisplayValue, [this] { return SignedTwoDigitText(ui_.Edit8->text()); });
}

void DetectionOptions::Button24Click() {
    commands_.Send(cmd::DfValue, [this] { return SignedTwoDigitText(ui_.Edit11->text()); });
}

void DetectionOptions::CheckBox2Click() {
    LoggerValues& s = ctx_.model.Values();
    if (!ctx_.session.LoggerReady()) return;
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

void DetectionOptions::Button35Click() { commands_.Send(cmd::OptionN); }

void DetectionOptions::Button36Click() { commands_.Send(cmd::OptionL); }

void DetectionOptions::Button41Click() { commands_.Send(cmd::OptionZ); }

void DetectionOptions::Label17DblClick() {
    if (ShowForm3) ShowForm3();
}

}  // namespace zorv
