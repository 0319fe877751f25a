/*
 * Reads the recording selectors and passes their values to the operations object. Threshold and
 * model go as text, while interval and sampling are first turned into a code. The interval label,
 * the interval index and the counts per G are also written to the model's shared values here.
 */
#include "ui/settings/RecordingSettings.h"

#include <QComboBox>

#include "core/LoggerModel.h"
#include "platform/Convert.h"
#include "protocol/RecordingTables.h"
#include "ui/widgets/ComboBoxEvents.h"

namespace zorv {

RecordingSettings::RecordingSettings(Form1Context& ctx, Widgets widgets) : ctx_(ctx), ui_(widgets) {}

void RecordingSettings::ComboBox1Change() {
    ctx_.operations.SetAsTyped(Setting::Threshold, ui_.ComboBox1->currentText());
}

void RecordingSettings::Button9Click() { ctx_.operations.SendThresholdAlone(ui_.ComboBox1->currentText()); }

void RecordingSettings::ComboBox2Change() {
    // Checked before the label is stored, so a refused change leaves the model's label alone.
    if (!ctx_.operations.Accepts(Setting::Interval)) return;
    LoggerValues& s = ctx_.model.Values();
    s.intervalLabel = ui_.ComboBox2->currentText();
    const auto code = IntervalCodeOf(s.intervalLabel);
    if (!code) return;  // a text that names no interval has no code to send
    ctx_.operations.SetInterval(*code);
}

void RecordingSettings::Button17Click() {
    LoggerValues& s = ctx_.model.Values();
    ++s.intervalIndex;
    // Stepping past the last minute interval starts again at 0, which also keeps the index valid
    // for kIntervalCodes.
    if (s.intervalIndex >= kMinuteIntervalCount || s.intervalIndex < 0) s.intervalIndex = 0;
    const char code = kIntervalCodes[s.intervalIndex];
    ctx_.operations.StepInterval(code);
    ui_.ComboBox2->setEditText(IntervalText(s, s.intervalIndex));
}

void RecordingSettings::ComboBox3Change() {
    // A picked item by its place in the list; a typed text by the label it
    // names ('0' for none).
    const int item = SelectedItemIndex(*ui_.ComboBox3);
    const QStringList items = SamplingSelectorItems();
    // Item 2 takes items[2]; item -1 takes the text in the box.
    const QString label = item >= 0 && item < items.size() ? items[item] : ui_.ComboBox3->currentText();
    ctx_.operations.SetSampling(SamplingCodeOf(label));
}

void RecordingSettings::ComboBox5Change() {
    const QString text = ui_.ComboBox5->currentText();
    if (ctx_.session.LoggerReady()) {
        ctx_.operations.SetAsTyped(Setting::Model, text);
        return;
    }
    // With no logger ready, the chosen model still sets the scale, and no command goes out.
    ctx_.model.Values().countsPerG = CountsPerGOfModelNumber(StrToInt(text));
}

QString RecordingSettings::ModelText() const { return ui_.ComboBox5->currentText(); }

}  // namespace zorv
