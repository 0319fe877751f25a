#include "ui/data/MonitorControl.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>

#include "core/Listing.h"
#include "core/SharedState.h"
#include "data/MonitorSample.h"
#include "platform/TextCodec.h"
#include "platform/Timer.h"

namespace zorv {

MonitorControl::MonitorControl(Form1Context& ctx) : ctx_(ctx) {}

void MonitorControl::Button10Click() {
    if (ctx_.state.MonitorMode != 0)
        Stop();
    else if (ctx_.state.CaptureRow == 0)  // its ticks would close the port under a capture's stream
        Start();
}

void MonitorControl::Start() {
    SharedState& s = ctx_.state;
    ctx_.session.StopPolling();
    s.MonitorMode = 1;
    ctx_.ui.Button10->setText(QStringLiteral("もどる"));
    ctx_.Memo1.Clear();
    ctx_.Memo1.Add("On monitoring");
    ShowSettingsControls(false);
    ctx_.session.PollEvery(kMonitorInterval);
}

void MonitorControl::Stop() {
    SharedState& s = ctx_.state;
    auto& ui = ctx_.ui;
    ctx_.session.PollEvery(kAfterMonitorInterval);
    s.MonitorMode = 0;
    s.StatusRefreshDue = 1;  // the next tick asks for the status
    ui.Button10->setText(QStringLiteral("モニタ"));
    QPalette palette = ui.Button10->palette();
    palette.setColor(QPalette::ButtonText, QApplication::palette().color(QPalette::WindowText));
    ui.Button10->setPalette(palette);
    ctx_.Memo1.Clear();
    ShowSettingsControls(true);
}

// The settings controls and the monitor's own take turns; Button11 ("CSV
// read") first becomes reachable here.
void MonitorControl::ShowSettingsControls(bool visible) {
    auto& ui = ctx_.ui;
    QWidget* const settings[] = {ui.ComboBox1, ui.ComboBox2, ui.ComboBox3, ui.ComboBox4, ui.ComboBox5, ui.Button30,
                                 ui.CheckBox2, ui.Label19,   ui.Button4,   ui.Button3,   ui.Button6,   ui.Button9,
                                 ui.Button2,   ui.Button11,  ui.Button12,  ui.Button17};
    QWidget* const monitor[] = {ui.Button22, ui.TrackBar1, ui.TrackBar2, ui.TrackBar3,
                                ui.Label1,   ui.Label2,    ui.Label3,    ui.Edit10};
    for (QWidget* w : settings) w->setVisible(visible);
    for (QWidget* w : monitor) w->setVisible(!visible);
    ui.Memo1->setVisible(visible);
}

void MonitorControl::ParseMonitorSample() {
    SharedState& s = ctx_.state;
    auto& ui = ctx_.ui;
    ctx_.session.SetMarker(LinkSession::Marker::MonitorStart);
    const auto length = static_cast<std::size_t>(
        std::clamp<std::int32_t>(s.LineLength, 0, static_cast<std::int32_t>(decltype(s.LineBuffer)::kCapacity)));
    const MonitorReading reading = ParseMonitorBuffer(std::string_view(s.LineBuffer.data(), length));
    if (reading.temperature) {
        s.MonitorTemperature = FromCp932(*reading.temperature);
        ui.Edit10->setText(s.MonitorTemperature + QStringLiteral("C"));
    }
    auto show = [](const MonitorAxis& axis, QLabel* label, QSlider* bar) {
        if (axis.text) label->setText(FromCp932(*axis.text));
        if (axis.value) bar->setValue(MonitorBarPosition(*axis.value));
    };
    show(reading.x, ui.Label11, ui.TrackBar1);
    show(reading.y, ui.Label27, ui.TrackBar2);
    show(reading.z, ui.Label32, ui.TrackBar3);
    ctx_.session.SetMarker(LinkSession::Marker::MonitorEnd);
}

}  // namespace zorv
