/*
 * Turns a change of CheckBox2 into a threshold detection command, taking the new state from the
 * shared copy instead of the box, once the device is ready.
 */
#include "settings/DetectionOptions.h"

#include <QSignalBlocker>

#include "core/SharedState.h"
#include "protocol/Commands.h"

namespace zorv {

DetectionOptions::DetectionOptions(Form1Context& ctx, CommandSet& commands) : ctx_(ctx), commands_(commands) {}

void DetectionOptions::CheckBox2Click() {
    SharedState& s = ctx_.state;
    if (!s.DeviceReady) return;
    // A copy of 0 gives true: ThresholdDetectOn goes out and 1 is stored.
    const bool turnOn = s.ThresholdDetectOn != 1;
    {
        const QSignalBlocker quiet(ctx_.ui.CheckBox2);  // putting the box in agreement is no new click
        ctx_.ui.CheckBox2->setChecked(turnOn);
    }
    s.ThresholdDetectOn = turnOn ? 1 : 0;
    commands_.Send(turnOn ? cmd::ThresholdDetectOn : cmd::ThresholdDetectOff);
}

}  // namespace zorv
