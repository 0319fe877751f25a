#include "ui/settings/RecordingSettings.h"

#include <QComboBox>

#include "core/LoggerModel.h"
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
    LoggerValues& s = ctx_.model.Values();
    s.intervalLabel = ui_.ComboBox2->currentText();
    const auto code = IntervalCodeOf(s.intervalLabel);
    if (!code) return;  // a text that names no interval has no code to send
    ctx_.operations.SetInterval(*code);
}

void RecordingSettings::Button17Click() {
    LoggerValues& s = ctx_.model.Values();
    ++s.intervalIndex;
    if (s.intervalIndex >= kMinuteIntervalCount || s.intervalIndex < 0) s.intervalIndex = 0;
    const char code = kIntervalCodes[s.intervalIndex];
    commands_.Send(cmd::IntervalStep, [code] { return std::string(1, code); });
    ui_.ComboBox2->setEditText(IntervalText(s, s.intervalIndex));
}

void RecordingSettings::ComboBox3Change() {
    // A picked item by its place in the list; a typed text by the label it
    // names ('0' for none).
    const int item = SelectedItemIndex(*ui_.ComboBox3);
    const QStringList items = SamplingSelectorItems();
    const QString label = item >= 0 && item < items.size() ? items[item] : ui_.ComboBox3->currentText();
    ctx_.operations.SetSampling(SamplingCodeOf(label));
}

void RecordingSettings::ComboBox5Change() {
    const QString text = ui_.ComboBox5->currentText();
    if (ctx_.session.LoggerReady()) {
        commands_.Send(cmd::Model, [&text] { return ControlText(text); });
        return;
    }
    ctx_.model.Values().countsPerG = CountsPerGOfModelNumber(StrToInt(text));
}

QString RecordingSettings::ModelText() const { return ui_.ComboBox5->currentText(); }

}  // namespace zorv
