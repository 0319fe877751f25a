/*
 * A repeating timer compares the time since the last arrival with the limit, on a clock that
 * changes of the system time do not move.
 */
#include "data/SilenceWatch.h"

#include <algorithm>

#include "core/Handlers.h"

namespace zorv {

SilenceWatch::SilenceWatch(Dialogs& dialogs, std::chrono::milliseconds limit, std::function<void()> onSilence)
    : limit_(limit) {
    SetLimit(limit);
    QObject::connect(&timer_, &QTimer::timeout, [this, &dialogs, onSilence = std::move(onSilence)] {
        if (std::chrono::steady_clock::now() - last_ < limit_) return;
        // Stopped before the callback, or later ticks could run it again while its message box is
        // open.
        timer_.stop();
        RunHandler(dialogs, onSilence);
    });
}

void SilenceWatch::SetLimit(std::chrono::milliseconds limit) {
    limit_ = limit;
    // A 10 s limit gives 2.5 s, cut to 500 ms.
    timer_.setInterval(std::clamp<std::chrono::milliseconds>(limit / 4, std::chrono::milliseconds(10),
                                                             std::chrono::milliseconds(500)));
}

void SilenceWatch::Start() {
    Heard();
    timer_.start();
}

}  // namespace zorv
