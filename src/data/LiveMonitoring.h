#pragma once
// Live monitoring: while it runs, the logger is asked for a reading every
// 300 ms, and each answer line is read into the three axes' values (counts)
// and the temperature, reported to the front end as they come. Stopping it
// has the next poll tick ask for the status. A session that polls on its own
// (the window's) asks at its ticks; one that does not (the command-line
// tool's) is asked at this class's own 300 ms ticks.
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

#include "data/MonitorSample.h"
#include "session/ReceiveHooks.h"

namespace zorv {

class LinkSession;

// One answer line's reading, as far as the answer has come: every field the
// logger has sent so far (a later one wins).
struct LiveReading {
    std::optional<QString> temperature;  // the logger's text, e.g. "25.3"
    MonitorAxis x, y, z;                 // the five characters shown and the counts
};

class LiveMonitoring : public LiveMonitor {
public:
    explicit LiveMonitoring(LinkSession& session);

    // Starts or stops it (the poll tick stops it when the logger is gone).
    void ToggleMonitoring() override;
    void ParseMonitorSample() override;

    // False, doing nothing, while a capture holds the link.
    bool Start();
    void Stop();
    bool Running() const;

    std::function<void(const LiveReading&)> OnReading;
    std::function<void(bool running)> OnRunningChanged;

    static constexpr int kMonitorInterval = 300;
    static constexpr int kAfterMonitorInterval = 1000;

private:
    LinkSession& session_;
    QTimer ownTicks_;  // when the session does not poll
};

}  // namespace zorv
