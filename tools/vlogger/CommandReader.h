// The virtual logger's command reader: splits the host's byte stream into
// commands. The host writes its commands without any terminator, so the
// reader knows the length (or the shape of the argument) of every command
// from its first letters. Arguments of variable length end at the first byte
// that cannot belong to them or after a short idle gap.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlogger {

using Clock = std::chrono::steady_clock;

struct Token {
    enum class Kind {
        Command,     // a complete command: head + arg
        Unknown,     // a byte that starts no command
        Incomplete,  // a command whose argument was cut short or malformed
    };
    Kind kind = Kind::Command;
    std::string head;  // the command letters, e.g. "Ox", "s", "10", "\x06"
    std::string arg;   // the argument as received (may be empty)

    std::string raw() const { return head + arg; }
    // One readable line for the transcript log: printable bytes as they are,
    // ACK as <ACK>, ETX as <ETX>, other control bytes as <0xNN>, the one-blank
    // command (stop the capture stream) as <SP>; unknown bytes
    // as <unknown ...>, cut-short commands as <incomplete ...>.
    std::string logText() const;
};

// Readable form of bytes: printable ASCII unchanged, <ACK>, <ETX>, <ENQ>, <0xNN>.
std::string escapeBytes(std::string_view bytes);

class CommandReader {
public:
    explicit CommandReader(std::chrono::milliseconds idleGap = std::chrono::milliseconds(20));

    // Feeds received bytes; completed tokens are appended to out.
    void feed(std::string_view bytes, Clock::time_point now, std::vector<Token>& out);
    // Completes (or abandons) a pending command whose idle gap has passed.
    void expire(Clock::time_point now, std::vector<Token>& out);
    // When expire() has something to do, if a command is pending.
    std::optional<Clock::time_point> deadline() const;
    bool pending() const { return state_ != State::Idle; }

    // Longest argument kept; longer input is cut into a new token.
    static constexpr std::size_t kMaxArg = 600;

private:
    enum class State { Idle, Head, Arg };
    enum class ArgRule {
        None,          // no argument
        Fixed,         // exactly len bytes of the class
        Variable,      // minLen..maxLen bytes of the class, ends at a foreign byte or idle
        SignedDigits,  // optional '-' then 1..10 digits, ends at a non-digit or idle
        HexRecord,     // Intel HEX record after ':'; length from its byte count
        Exact,         // exactly the bytes of `exact`
    };
    enum class CharClass { Any, Digit, Hex, Reservation, Printable };

    struct Rule {
        ArgRule rule = ArgRule::None;
        CharClass cls = CharClass::Printable;
        std::size_t minLen = 0;
        std::size_t maxLen = 0;
        std::string exact;
    };

    void step(char c, std::vector<Token>& out);
    bool startHead(char c, std::vector<Token>& out);
    void setRule(const Rule& r, std::vector<Token>& out);
    bool acceptsArg(char c) const;
    bool argComplete() const;
    bool argAcceptable() const;  // what we hold may be completed at idle
    void emit(Token::Kind kind, std::vector<Token>& out);
    static bool inClass(CharClass cls, char c);

    std::chrono::milliseconds idleGap_;
    State state_ = State::Idle;
    std::string head_;
    std::string arg_;
    Rule rule_;
    Clock::time_point lastByte_{};
};

}  // namespace vlogger
