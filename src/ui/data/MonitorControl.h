#pragma once
// Live monitor ("モニタ" / "もどる"): while on, the poll tick asks the logger
// for a reading every 300 ms and each answer line is read here into the
// three track bars (X, Y, Z; -20..20 around their middle), their value
// labels and the temperature box. Switching it off brings the settings
// controls back and has the next tick ask for the status.
#include "ui/main/Form1Context.h"
#include "session/ReceiveHooks.h"

namespace zorv {

class MonitorControl : public LiveMonitor {
public:
    explicit MonitorControl(Form1Context& ctx);

    void Button10Click() override;
    void ParseMonitorSample() override;

    static constexpr int kMonitorInterval = 300;
    static constexpr int kAfterMonitorInterval = 1000;

private:
    void Start();
    void Stop();
    void ShowSettingsControls(bool visible);

    Form1Context& ctx_;
};

}  // namespace zorv
