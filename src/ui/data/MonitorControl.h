#pragma once
// The live monitor's controls ("モニタ" / "もどる"): the three track bars (X,
// Y, Z; -20..20 around their middle), their value labels and the temperature
// box show the core's readings; switching it on hides the settings controls
// and the listing, switching it off brings them back.
#include <functional>

#include "operations/LoggerOperations.h"
#include "ui/main/SharedParts.h"

class QPushButton;
class QSlider;
class QLabel;
class QLineEdit;

namespace zorv {

class MonitorControl {
public:
    // The monitor's own controls; the settings controls that give way to them
    // belong to other panels and are shown and hidden by the window.
    struct Widgets {
        QPushButton* Button10;  // "モニタ" / "もどる"
        QPushButton* Button22;  // "やりなおし"
        QSlider *TrackBar1, *TrackBar2, *TrackBar3;
        QLabel *Label1, *Label2, *Label3;     // "Xaxis", "Yaxis", "Zaxis"
        QLabel *Label11, *Label27, *Label32;  // the axis values
        QLineEdit* Edit10;                    // the temperature
    };

    MonitorControl(LoggerOperations& operations, Widgets widgets, ListingArea& listing,
                   std::function<void(bool)> showSettingsControls);
    ~MonitorControl();
    MonitorControl(const MonitorControl&) = delete;
    MonitorControl& operator=(const MonitorControl&) = delete;

    void Button10Click() { operations_.ToggleMonitoring(); }

private:
    void ShowRunning(bool running);
    void ShowReading(const LiveReading& reading);
    void ShowSettingsControls(bool visible);

    LoggerOperations& operations_;
    Widgets ui_;
    ListingArea& listing_;
    std::function<void(bool)> showSettingsControls_;
    QMetaObject::Connection running_, reading_;
};

}  // namespace zorv
