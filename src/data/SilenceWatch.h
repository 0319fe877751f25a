#pragma once
// The end of a wait on a logger that has gone quiet. Started when a long
// answer begins and told of every arrival, it runs `onSilence` (as an event
// handler) once nothing has come for the limit, and stops. Checks a few
// times per limit from a timer, so the window keeps repainting meanwhile.
#include <QTimer>
#include <chrono>
#include <functional>

#include "platform/Dialogs.h"

namespace zorv {

class SilenceWatch {
public:
    SilenceWatch(Dialogs& dialogs, std::chrono::milliseconds limit, std::function<void()> onSilence);

    void SetLimit(std::chrono::milliseconds limit);
    void Start();  // counts from now
    void Heard() { last_ = std::chrono::steady_clock::now(); }
    void Stop() { timer_.stop(); }

private:
    std::chrono::milliseconds limit_;
    std::chrono::steady_clock::time_point last_{};
    QTimer timer_;
};

}  // namespace zorv
