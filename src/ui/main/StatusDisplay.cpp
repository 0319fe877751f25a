/*
 * Turns one reply line into changes of the shared state and the main window's controls. HandleLine
 * tests a plain line for the firmware marker and has an '@' line read into a StatusEffect, which
 * Apply carries out. A value the line did not report is an empty optional, and Apply then leaves
 * its control and state as they were.
 */
#include "ui/main/StatusDisplay.h"

#include "core/SharedState.h"
#include "platform/Dialogs.h"
#include "protocol/RecordingTables.h"

namespace zorv {

StatusDisplay::StatusDisplay(Form1Context& ctx) : ctx_(ctx) {}

void StatusDisplay::HandleLine(std::string_view line) {
    SharedState& s = ctx_.state;
    const bool statusLine = !line.empty() && line[0] == '@';
    if (!statusLine && HasFirmwareMarker(line)) s.FirmwareUpdatable = 1;
    // The flag is not cleared here, so once it is set any later line, '@' lines included, shows
    // the buttons again.
    if (s.FirmwareUpdatable == 1) {
        ctx_.ui.Button37->show();
        ctx_.ui.Button38->show();
        ctx_.ui.Button39->show();
    }
    if (statusLine) Apply(ReadStatusLine(line, s.IntervalCodes));
}

void StatusDisplay::Apply(const StatusEffect& fx) {
    SharedState& s = ctx_.state;
    auto& ui = ctx_.ui;
    // The generic widget parameter lets one helper serve line edits and labels. Combo boxes need
    // setEditText and are therefore handled one by one.
    auto setText = [](auto* widget, const std::optional<QString>& text) {
        if (text) widget->setText(*text);
    };
    setText(ui.Edit1, fx.edit1);
    setText(ui.Edit2, fx.edit2);
    setText(ui.Edit6, fx.edit6);
    setText(ui.Edit7, fx.edit7);
    setText(ui.Edit8, fx.edit8);
    setText(ui.Edit11, fx.edit11);
    setText(ui.Edit14, fx.edit14);
    setText(ui.Edit15, fx.edit15);
    setText(ui.Edit16, fx.edit16);
    setText(ui.Edit17, fx.edit17);

    if (fx.modelCode) s.ModelCode = *fx.modelCode;
    if (fx.countsPerG) s.CountsPerG = *fx.countsPerG;
    if (fx.comboBox5) ui.ComboBox5->setEditText(*fx.comboBox5);
    setText(ui.Label33, fx.label33);

    if (fx.intervalIndex) {
        // The index is stored first, because the text shown is then looked up from the state and
        // that index.
        s.IntervalIndex = *fx.intervalIndex;
        ui.ComboBox2->setEditText(IntervalText(s, s.IntervalIndex));
    }
    if (fx.fastSampling) s.FastSampling = *fx.fastSampling;
    if (fx.comboBox3) ui.ComboBox3->setEditText(*fx.comboBox3);
    if (fx.comboBox1) ui.ComboBox1->setEditText(*fx.comboBox1);

    setText(ui.Label13, fx.label13);
    setText(ui.Label39, fx.label39);
    if (fx.countNotANumber) ctx_.dialogs.ShowError(NotAnIntegerMessage(*fx.countNotANumber));
    // The count is stored even when the message appears. A count of 300 gives the bar its end at
    // 300 and puts it at 0.
    if (fx.recordCount) {
        if (fx.negativeCount) ctx_.dialogs.ShowMessage(QStringLiteral("データ数不具合"));
        s.RecordCount = *fx.recordCount;
        ui.ProgressBar1->setMaximum(s.RecordCount);
        ui.ProgressBar1->setValue(0);
    }

    setText(ui.Label18, fx.label18);
    setText(ui.Label15, fx.label15);
    setText(ui.Label19, fx.label19);
    setText(ui.Label31, fx.label31);
    if (fx.comboBox4) ui.ComboBox4->setEditText(*fx.comboBox4);

    if (fx.thresholdDetect) {
        // A real change of the box runs its click handler (which answers the
        // logger with k0/k1); the copy follows the box afterwards.
        ui.CheckBox2->setFocus();
        ui.CheckBox2->setChecked(*fx.thresholdDetect);
        s.ThresholdDetectOn = *fx.thresholdDetect ? 1 : 0;
        ui.Edit12->setText(QString::number(s.ThresholdDetectOn));
    }
}

}  // namespace zorv
