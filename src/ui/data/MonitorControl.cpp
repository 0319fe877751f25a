/*
 * Keeps the monitor's widgets in step with the logger operations. Button10 only asks for a toggle;
 * the display changes when monitoringChanged arrives, so the caption and the visible controls
 * follow the reported state and not the click. ShowRunning swaps the two sets of controls, while
 * ShowReading fills in whichever values a reading carries.
 */
#include "ui/data/MonitorControl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSlider>

#include "data/MonitorSample.h"
#include "platform/TextCodec.h"

namespace zorv {

MonitorControl::MonitorControl(LoggerOperations& operations, Widgets widgets, ListingArea& listing,
                               std::function<void(bool)> showSettingsControls)
    : operations_(operations), ui_(widgets), listing_(listing), showSettingsControls_(std::move(showSettingsControls)) {
    // Both connections capture this without a receiver object, so their handles are kept for the
    // destructor to cut.
    running_ = QObject::connect(&operations_, &LoggerOperations::monitoringChanged,
                                [this](bool running) { ShowRunning(running); });
    reading_ = QObject::connect(&operations_, &LoggerOperations::readingArrived,
                                [this](const LiveReading& reading) { ShowReading(reading); });
}

MonitorControl::~MonitorControl() {
    QObject::disconnect(running_);
    QObject::disconnect(reading_);
}

void MonitorControl::ShowRunning(bool running) {
    const Widgets& ui = ui_;
    if (running) {
        ui.Button10->setText(QCoreApplication::translate("TForm1", "もどる"));
        ShowSettingsControls(false);
        return;
    }
    ui.Button10->setText(QCoreApplication::translate("TForm1", "モニタ"));
    // The palette is copied, changed and set back so that only the text colour returns to the
    // application's; the other roles stay.
    QPalette palette = ui.Button10->palette();
    palette.setColor(QPalette::ButtonText, QApplication::palette().color(QPalette::WindowText));
    ui.Button10->setPalette(palette);
    ShowSettingsControls(true);
}

// The settings controls and the monitor's own take turns; Button11 ("CSV
// read") first becomes reachable here.
void MonitorControl::ShowSettingsControls(bool visible) {
    const Widgets& ui = ui_;
    if (showSettingsControls_) showSettingsControls_(visible);
    // The value labels Label11, Label27 and Label32 are not in this list, so their visibility is
    // not touched here.
    QWidget* const monitor[] = {ui.Button22, ui.TrackBar1, ui.TrackBar2, ui.TrackBar3,
                                ui.Label1,   ui.Label2,    ui.Label3,    ui.Edit10};
    for (QWidget* w : monitor) w->setVisible(!visible);
    listing_.ShowListing(visible);
}

void MonitorControl::ShowReading(const LiveReading& reading) {
    const Widgets& ui = ui_;
    // Each part of a reading is optional; a missing one leaves the earlier text or bar position
    // standing.
    if (reading.temperature) ui.Edit10->setText(*reading.temperature + QStringLiteral("C"));
    auto show = [](const MonitorAxis& axis, QLabel* label, QSlider* bar) {
        if (axis.text) label->setText(FromCp932(*axis.text));
        if (axis.value) bar->setValue(MonitorBarPosition(*axis.value));
    };
    show(reading.x, ui.Label11, ui.TrackBar1);
    show(reading.y, ui.Label27, ui.TrackBar2);
    show(reading.z, ui.Label32, ui.TrackBar3);
}

}  // namespace zorv
