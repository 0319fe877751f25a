/*
 * Parses the arguments of a line rate and a jitter setting, and draws random piece sizes and
 * pauses from the latter. Sizes and pauses share one generator state, so a seed repeats its
 * pattern only when the calls come in the same order. A rejected line leaves the settings as they
 * were.
 */
#include "Faults.h"

#include <algorithm>
#include <charconv>

namespace vlogger {

namespace {
bool parseNumber(std::string_view s, long long& out)
{
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The number must fill the whole text: "12x" stops at the x and fails, and so does an empty
    // text.
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::optional<long> parseLineRate(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    long long n = 0;
    if (!parseNumber(text, n) || n < 300 || n > 4000000)
        return std::nullopt;
    return static_cast<long>(n);
}

bool PauseJitter::configure(std::string_view args, std::string& error)
{
    while (!args.empty() && args.front() == ' ')
        args.remove_prefix(1);
    const std::size_t blank = args.find(' ');
    const std::string_view first = args.substr(0, blank);
    std::string_view rest = blank == std::string_view::npos ? std::string_view() : args.substr(blank + 1);
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    if (first == "off") {
        maxMs_ = 0;
        return true;
    }
    long long ms = 0, seed = 0;
    if (!parseNumber(first, ms) || ms < 0 || ms > 10000) {
        error = "jitter <max_ms 0-10000> [seed]";
        return false;
    }
    if (!rest.empty()) {
        // Zero is refused because the xorshift state would then stay zero for good.
        if (!parseNumber(rest, seed) || seed <= 0 || seed > 0xffffffffLL) {
            error = "jitter: bad seed";
            return false;
        }
        state_ = static_cast<std::uint32_t>(seed);
    }
    maxMs_ = static_cast<int>(ms);
    return true;
}

std::uint32_t PauseJitter::next()
{
    std::uint32_t x = state_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return state_ = x;
}

std::size_t PauseJitter::nextPiece(std::size_t queued)
{
    if (queued == 0)
        return 0;
    // An empty queue returned above without a draw, so it does not shift the sequence.
    return std::min<std::size_t>(queued, 1 + next() % 64);
}

PauseJitter::Clock::duration PauseJitter::nextPause()
{
    if (maxMs_ <= 0)
        return Clock::duration::zero();
    // The + 1 makes the maximum reachable: 5 ms gives 0 to 5000 microseconds.
    return std::chrono::microseconds(next() % (static_cast<std::uint32_t>(maxMs_) * 1000u + 1u));
}

}  // namespace vlogger
