/*
 * Switches a session into and out of monitor mode and reports the readings. Start clears the
 * document and has a reading asked for at each tick; ParseMonitorSample parses the session's
 * received text and hands the result to OnReading; Stop sets the slower poll interval. Whether it
 * runs is read from the session's mode, with no flag kept here.
 */
#include "data/LiveMonitoring.h"

#include "core/Listing.h"
#include "platform/TextCodec.h"
#include "session/LinkSession.h"

namespace zorv {

LiveMonitoring::LiveMonitoring(LinkSession& session) : session_(session) {
    ownTicks_.setInterval(kMonitorInterval);
    QObject::connect(&ownTicks_, &QTimer::timeout, [this] { session_.RequestNextReading(); });
}

bool LiveMonitoring::Running() const { return session_.Modes().In(LinkMode::Monitor); }

void LiveMonitoring::ToggleMonitoring() {
    if (Running())
        Stop();
    else
        Start();
}

bool LiveMonitoring::Start() {
    // A tick would close the port under a capture's stream.
    if (Running() || session_.Modes().In(LinkMode::Capture)) return false;
    session_.StopPolling();
    session_.Modes().Enter(LinkMode::Monitor);
    session_.Document().Clear();
    session_.Document().Add("On monitoring");
    if (OnRunningChanged) OnRunningChanged(true);
    session_.PollEvery(kMonitorInterval);
    // Still not polling after PollEvery means the session has no ticks of its own: the first
    // request goes out at once, as ownTicks_ fires only after 300 ms.
    if (!session_.Polling()) {
        session_.RequestNextReading();
        ownTicks_.start();
    }
    return true;
}

void LiveMonitoring::Stop() {
    ownTicks_.stop();
    session_.PollEvery(kAfterMonitorInterval);
    session_.Modes().Leave(LinkMode::Monitor);
    session_.Requests().RequestStatusRefresh();  // the next tick asks for the status
    session_.Document().Clear();
    if (OnRunningChanged) OnRunningChanged(false);
}

void LiveMonitoring::ParseMonitorSample() {
    session_.SetMarker(LinkSession::Marker::MonitorStart);
    const MonitorReading parsed = ParseMonitorBuffer(session_.Framing().Text());
    LiveReading reading{std::nullopt, parsed.x, parsed.y, parsed.z};
    if (parsed.temperature) reading.temperature = FromCp932(*parsed.temperature);
    if (OnReading) OnReading(reading);
    session_.SetMarker(LinkSession::Marker::MonitorEnd);
}

}  // namespace zorv
