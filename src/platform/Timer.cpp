/*
 * Wraps a precise QTimer that calls OnTimer, if set, at each timeout; interval_ must start at 0
 * because SetInterval compares against it before starting anything.
 */
#include "platform/Timer.h"

namespace zorv {

Timer::Timer(int intervalMs, QObject* parent) : QObject(parent), interval_(0) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (OnTimer) OnTimer();
    });
    SetInterval(intervalMs);
}

void Timer::SetInterval(int ms) {
    if (ms < 0) ms = 0;
    if (ms == interval_) return;
    interval_ = ms;
    if (ms == 0)
        timer_.stop();
    else
        timer_.start(ms);
}

}  // namespace zorv
