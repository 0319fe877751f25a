#pragma once
// What the link is doing, which decides who takes the logger's bytes.
//
// A feature enters its mode when it starts and leaves it when it ends. Modes
// can be held together (the connect action while monitoring runs, a download
// started from the monitor's window); the one that takes the bytes is then
// the first held of: capture, firmware, connecting, monitoring, download.
// Nothing held is the normal reply handling.
#include <cstdint>

namespace zorv {

enum class LinkMode : std::uint8_t {
    Normal,      // answers in lines: the listing and the status
    Connecting,  // no answer to the probe yet: the logger's next data is its answer
    Download,    // the lines of an answer are the records of a download
    Monitor,     // the lines of an answer are live readings
    Capture,     // the 5 ms sample stream
    Firmware,    // the firmware loader's answers
};

class LinkModes {
public:
    // The mode that takes the bytes now.
    LinkMode Current() const {
        for (const LinkMode mode :
             {LinkMode::Capture, LinkMode::Firmware, LinkMode::Connecting, LinkMode::Monitor, LinkMode::Download})
            if (In(mode)) return mode;
        return LinkMode::Normal;
    }
    // Whether `mode` is held, whichever takes the bytes; Normal when none is.
    bool In(LinkMode mode) const { return mode == LinkMode::Normal ? held_ == 0 : (held_ & Bit(mode)) != 0; }
    void Enter(LinkMode mode) { held_ = static_cast<std::uint8_t>(held_ | Bit(mode)); }
    void Leave(LinkMode mode) { held_ = static_cast<std::uint8_t>(held_ & ~Bit(mode)); }

private:
    static constexpr std::uint8_t Bit(LinkMode mode) {
        return mode == LinkMode::Normal ? 0 : static_cast<std::uint8_t>(1u << static_cast<unsigned>(mode));
    }
    std::uint8_t held_ = Bit(LinkMode::Connecting);  // until the logger first answers
};

}  // namespace zorv
