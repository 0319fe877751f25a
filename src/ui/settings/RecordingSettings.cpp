#include "ui/settings/RecordingSettings.h"

#include <QComboBox>

#include "core/SharedState.h"
#include "platform/ComPort.h"
#include "platform/Convert.h"
#include "protocol/RecordingTables.h"
#include "session/CommandSet.h"
#include "ui/widgets/ComboBoxEvents.h"

namespace zorv {

RecordingSettings::RecordingSettings(Form1Context& ctx, Widgets widgets, CommandSet& commands)
    : ctx_(ctx), ui_(widgets), commands_(commands) {}

void RecordingSettings::ComboBox1Change() {
    commands_.Send(cmd::Threshold, [this] { return ControlText(ui_.ComboBox1->currentText()); });
}

void RecordingSettings::Button9Click() {
    commands_.Send(cmd::ThresholdRaw, [this] { return ControlText(ui_.ComboBox1->currentText()); });
}

void RecordingSettings::ComboBox2Change() {
    if (!commands_.GuardPasses(cmd::Interval.guard)) return;
    ctx_.state.IntervalLabel = ui_.ComboBox2->currentText();
    const auto code = IntervalCodeOf(ctx_.state.IntervalLabel);
    if (!code) return;  // a text that names no interval has no code to send
    commands_.Send(cmd::Interval, [c = *code] { return std::string(1, c); });
}

void RecordingSettings::Button17Click() {
    SharedState& s = ctx_.state;
    ++s.IntervalIndex;
    if (s.IntervalIndex >= kMinuteIntervalCount || s.IntervalIndex < 0) s.IntervalIndex = 0;
    const char code = kIntervalCodes[s.IntervalIndex];
    commands_.Send(cmd::IntervalStep, [code] { return std::string(1, code); });
    ui_.ComboBox2->setEditText(IntervalText(s, s.IntervalIndex));
}

void RecordingSettings::ComboBox3Change() {
    commands_.Send(cmd::Sampling, [this] {
        // A picked item by its place in the list; a typed text by the label
        // it names ('0' for none).
        const int item = SelectedItemIndex(*ui_.ComboBox3);
        const QStringList items = SamplingSelectorItems();
        const QString label = item >= 0 && item < items.size() ? items[item] : ui_.ComboBox3->currentText();
        return std::string(1, SamplingCodeOf(label));
    });
}

void RecordingSettings::ComboBox5Change() {
    const QString text = ui_.ComboBox5->currentText();
    if (ctx_.session.LoggerReady()) {
        commands_.Send(cmd::Model, [&text] { return ControlText(text); });
        return;
    }
    ctx_.state.CountsPerG = CountsPerGOfModelNumber(StrToInt(text));
}

QString RecordingSettings::ModelText() const { return ui_.ComboBox5->currentText(); }

}  // namespace zorv
