#pragma once
// Live monitor ("モニタ" / "もどる"): while on, the poll tick asks the logger
// for a reading every 300 ms and each answer line is read here into the
// three track bars (X, Y, Z; -20..20 around their middle), their value
// labels and the temperature box. Switching it off brings the settings
// controls back and has the next tick ask for the status.
#include <functional>

#include "ui/main/Form1Context.h"
#include "ui/main/SharedParts.h"
#include "session/ReceiveHooks.h"

class QPushButton;
class QSlider;
class QLabel;
class QLineEdit;

namespace zorv {

class MonitorControl : public LiveMonitor {
public:
    // The monitor's own controls; the settings controls that give way to them
    // belong to other panels and are shown and hidden by the window.
    struct Widgets {
        QPushButton* Button10;  // "モニタ" / "もどる"
        QPushButton* Button22;  // "やりなおし"
        QSlider *TrackBar1, *TrackBar2, *TrackBar3;
        QLabel *Label1, *Label2, *Label3;      // "Xaxis", "Yaxis", "Zaxis"
        QLabel *Label11, *Label27, *Label32;   // the axis values
        QLineEdit* Edit10;                     // the temperature
    };

    MonitorControl(Form1Context& ctx, Widgets widgets, ListingArea& listing,
                   std::function<void(bool)> showSettingsControls);

    void Button10Click() override;
    void ParseMonitorSample() override;

    static constexpr int kMonitorInterval = 300;
    static constexpr int kAfterMonitorInterval = 1000;

private:
    void Start();
    void Stop();
    void ShowSettingsControls(bool visible);

    Form1Context& ctx_;
    Widgets ui_;
    ListingArea& listing_;
    std::function<void(bool)> showSettingsControls_;
};

}  // namespace zorv
