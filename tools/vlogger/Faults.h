#pragma once
// Faults of the line a test can ask for on the control channel: an answer
// that leaves in pieces of random size with random pauses between them, as
// from a logger that stalls now and then.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlogger {

// The line rate of control line "baud N": 300 to 4,000,000.
std::optional<long> parseLineRate(std::string_view text);

class PauseJitter {
public:
    using Clock = std::chrono::steady_clock;

    // "jitter <max_ms> [seed]": pauses of 0..max_ms between pieces of 1..64
    // bytes; "jitter 0" (or "jitter off") ends the mode. False on a bad line.
    bool configure(std::string_view args, std::string& error);
    bool on() const { return maxMs_ > 0; }
    int maxMs() const { return maxMs_; }

    // The size of the next piece, at most `queued` (and at least 1 when
    // something is queued).
    std::size_t nextPiece(std::size_t queued);
    // The pause after a piece.
    Clock::duration nextPause();

private:
    std::uint32_t next();  // xorshift32: the same seed, the same pauses
    int maxMs_ = 0;
    std::uint32_t state_ = 2463534242u;
};

}  // namespace vlogger
