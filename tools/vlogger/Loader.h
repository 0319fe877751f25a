// The logger's loader during a firmware transfer: counts the lines the host
// sends after "e" (records ':' and the comment ';'), keeps them as received,
// and plays the faults a test asks for: a refused line ('!'), a loader that
// stops answering, or a logger that dies in the middle of the transfer.
#pragma once

#include "CommandReader.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vlogger {

class Loader {
public:
    // "e": a new transfer starts; the count of lines starts again at 0.
    void begin();
    // A record of the transfer as received, with the answer its check gave
    // ('.' or '!'); returns what the loader answers.
    std::string record(const std::string& raw, std::string answer);
    // The comment line after the image; answered with '.', and a moment later
    // one more '.': the host sends the image's last, empty line as nothing
    // and finishes with the next answer it gets.
    std::string comment(const std::string& raw, Clock::time_point now);
    // Any other command: the pending finishing answer is off.
    void other() { finishAt_.reset(); }

    std::string tick(Clock::time_point now);
    std::optional<Clock::time_point> nextTick() const { return finishAt_; }

    // The lines received since the last call, each followed by '\n'.
    std::string takeReceived();
    // The logger has died (the program ends).
    bool died() const { return died_; }
    long lines() const { return index_; }

    // Faults, by the line's number in the transfer (from 0): "3,17" refuses
    // lines 3 and 17 ("" none); stall from line n on (-1: never); die at
    // line n (-1: never).
    bool setRefuse(std::string_view list);
    std::string refuseText() const;
    int stallAt = -1;
    int dieAt = -1;

    // The finishing answer follows the comment's answer after this gap.
    static constexpr std::chrono::milliseconds kFinishGap{20};

private:
    // The answer for the next line, or nothing when the loader is silent.
    std::optional<std::string> next(const std::string& raw, std::string answer);

    long index_ = 0;
    std::set<long> refuse_;
    bool died_ = false;
    std::string received_;
    std::optional<Clock::time_point> finishAt_;
};

}  // namespace vlogger
