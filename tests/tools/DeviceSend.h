#pragma once
// Drives the virtual logger's device model as the host would: a command text
// through the command reader into the device, the device's answer back.
#include "CommandReader.h"
#include "Device.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace vlogger::test {

inline const Clock::time_point t0 = Clock::time_point() + std::chrono::hours(1);

inline std::string send(Device& d, std::string_view text, Clock::time_point now = t0) {
    using namespace std::chrono_literals;
    CommandReader reader(20ms);
    std::vector<Token> tokens;
    reader.feed(text, now, tokens);
    reader.expire(now + 1s, tokens);
    std::string out;
    for (const Token& t : tokens) out += d.handle(t, now);
    return out;
}

}  // namespace vlogger::test
