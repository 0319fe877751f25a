// The line at its rate: byte k of a busy stretch cannot have left before
// start + (k + 1) / rate. Bytes go out in chunks of about kChunk once their
// time has come; a late wake-up sends what the wire would have sent
// meanwhile, so the average rate is the line rate however the process is
// scheduled, and nothing is banked while the line is idle.
#pragma once

#include "CommandReader.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace vlogger {

class Pacer {
public:
    explicit Pacer(double bytesPerSecond) : rate_(bytesPerSecond) {}
    static constexpr double kChunk = 16;

    // `start` is when a new answer could first go on an idle line (it was
    // queued, or the command behind it had crossed): a late wake-up does not
    // delay the answer on the wire.
    void refill(Clock::time_point now, Clock::time_point start)
    {
        if (!busy_) {
            wireFree_ = std::min(start, now);
            busy_ = true;
        }
        now_ = now;
    }
    // How many bytes may go now (0 = wait).
    std::size_t allowance(std::size_t queued) const
    {
        const double sent = std::chrono::duration<double>(now_ - wireFree_).count() * rate_;
        const double need = std::min<double>(kChunk, static_cast<double>(queued));
        if (sent < need)
            return 0;
        return std::min<std::size_t>(queued, static_cast<std::size_t>(sent));
    }
    void spend(std::size_t n)
    {
        wireFree_ +=
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(static_cast<double>(n) / rate_));
    }
    // Everything queued has left: the line goes idle.
    void idle() { busy_ = false; }
    Clock::time_point readyAt(std::size_t queued, Clock::time_point start) const
    {
        const double need = std::min<double>(kChunk, static_cast<double>(queued));
        return (busy_ ? wireFree_ : start) +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(need / rate_));
    }

private:
    double rate_;
    bool busy_ = false;
    Clock::time_point wireFree_{};  // when the bytes sent so far have left the wire
    Clock::time_point now_{};
};

}  // namespace vlogger
