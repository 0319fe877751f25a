#include "ui/data/MonitorControl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QPalette>
#include <algorithm>

#include "core/Listing.h"
#include "core/SharedState.h"
#include "data/MonitorSample.h"
#include "platform/TextCodec.h"
#include "platform/Timer.h"

namespace zorv {

MonitorControl::MonitorControl(Form1Context& ctx, Widgets widgets, ListingArea& listing,
                               std::function<void(bool)> showSettingsControls)
    : ctx_(ctx), ui_(widgets), listing_(listing), showSettingsControls_(std::move(showSettingsControls)) {}

void MonitorControl::Button10Click() {
    const LinkModes& modes = ctx_.session.Modes();
    if (modes.In(LinkMode::Monitor))
        Stop();
    else if (!modes.In(LinkMode::Capture))  // its ticks would close the port under a capture's stream
        Start();
}

void MonitorControl::Start() {
    ctx_.session.StopPolling();
    ctx_.session.Modes().Enter(LinkMode::Monitor);
    ui_.Button10->setText(QCoreApplication::translate("TForm1", "もどる"));
    ctx_.Memo1.Clear();
    ctx_.Memo1.Add("On monitoring");
    ShowSettingsControls(false);
    ctx_.session.PollEvery(kMonitorInterval);
}

void MonitorControl::Stop() {
    const Widgets& ui = ui_;
    ctx_.session.PollEvery(kAfterMonitorInterval);
    ctx_.session.Modes().Leave(LinkMode::Monitor);
    ctx_.session.Requests().RequestStatusRefresh();  // the next tick asks for the status
    ui.Button10->setText(QCoreApplication::translate("TForm1", "モニタ"));
    QPalette palette = ui.Button10->palette();
    palette.setColor(QPalette::ButtonText, QApplication::palette().color(QPalette::WindowText));
    ui.Button10->setPalette(palette);
    ctx_.Memo1.Clear();
    ShowSettingsControls(true);
}

// The settings controls and the monitor's own take turns; Button11 ("CSV
// read") first becomes reachable here.
void MonitorControl::ShowSettingsControls(bool visible) {
    const Widgets& ui = ui_;
    if (showSettingsControls_) showSettingsControls_(visible);
    QWidget* const monitor[] = {ui.Button22, ui.TrackBar1, ui.TrackBar2, ui.TrackBar3,
                                ui.Label1,   ui.Label2,    ui.Label3,    ui.Edit10};
    for (QWidget* w : monitor) w->setVisible(!visible);
    listing_.ShowListing(visible);
}

void MonitorControl::ParseMonitorSample() {
    SharedState& s = ctx_.state;
    const Widgets& ui = ui_;
    ctx_.session.SetMarker(LinkSession::Marker::MonitorStart);
    const MonitorReading reading = ParseMonitorBuffer(ctx_.session.Framing().Text());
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
