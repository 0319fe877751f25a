/*
 * Cuts a byte stream into tokens with a three-state machine: Idle waits for a first byte, Head for
 * the second byte of a two-byte head, and Arg collects bytes under the rule that the head
 * selected. feed() passes each byte to step(), and emit() hands out a token and returns to Idle. A
 * byte that does not fit closes the pending token and is then read again as the start of the next.
 * Commands without a definite end also need the caller to run expire() at the time deadline()
 * gives.
 */
#include "CommandReader.h"

#include <cstdio>

namespace vlogger {

std::string escapeBytes(std::string_view bytes)
{
    std::string out;
    // Reading as unsigned keeps bytes from 0x80 up positive, so 0xFF prints as <0xFF> and not
    // sign-extended.
    for (unsigned char c : bytes) {
        if (c == 0x06) {
            out += "<ACK>";
        } else if (c == 0x03) {
            out += "<ETX>";
        } else if (c == 0x05) {
            out += "<ENQ>";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "<0x%02X>", c);
            out += buf;
        }
    }
    return out;
}

std::string Token::logText() const
{
    switch (kind) {
    case Kind::Command: return head == " " ? "<SP>" : escapeBytes(raw());
    case Kind::Unknown: return "<unknown " + escapeBytes(raw()) + ">";
    case Kind::Incomplete: return "<incomplete " + escapeBytes(raw()) + ">";
    }
    return {};
}

CommandReader::CommandReader(std::chrono::milliseconds idleGap) : idleGap_(idleGap) {}

void CommandReader::feed(std::string_view bytes, Clock::time_point now, std::vector<Token>& out)
{
    for (char c : bytes)
        step(c, out);
    // One time stamp covers the whole chunk, and a call without bytes also restarts the idle gap.
    lastByte_ = now;
}

void CommandReader::expire(Clock::time_point now, std::vector<Token>& out)
{
    // A gap of exactly idleGap_ counts as passed, which agrees with the instant deadline()
    // returns.
    if (state_ == State::Idle || now - lastByte_ < idleGap_)
        return;
    // After the gap "d5" is a command, since one digit is enough, while "Ox-" has no digit and a
    // lone "O" no second letter; both become Incomplete.
    if (state_ == State::Arg && argAcceptable())
        emit(Token::Kind::Command, out);
    else
        emit(Token::Kind::Incomplete, out);
}

std::optional<Clock::time_point> CommandReader::deadline() const
{
    if (state_ == State::Idle)
        return std::nullopt;
    return lastByte_ + idleGap_;
}

bool CommandReader::inClass(CharClass cls, char c)
{
    const auto u = static_cast<unsigned char>(c);
    switch (cls) {
    case CharClass::Any: return true;
    case CharClass::Digit: return c >= '0' && c <= '9';
    case CharClass::Hex: return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    case CharClass::Reservation: return (c >= '0' && c <= '9') || c == '/' || c == ' ' || c == ':';
    case CharClass::Printable: return u >= 0x20 && u < 0x7F;
    }
    return false;
}

void CommandReader::emit(Token::Kind kind, std::vector<Token>& out)
{
    Token t;
    t.kind = kind;
    t.head = std::move(head_);
    t.arg = std::move(arg_);
    out.push_back(std::move(t));
    // A moved-from string has an unspecified value, so both are cleared before the next command.
    head_.clear();
    arg_.clear();
    state_ = State::Idle;
    rule_ = Rule{};
}

void CommandReader::setRule(const Rule& r, std::vector<Token>& out)
{
    // A command without an argument is emitted at once, which resets the rule again. Other rules
    // wait in Arg, even ';' whose argument may be empty.
    rule_ = r;
    if (r.rule == ArgRule::None)
        emit(Token::Kind::Command, out);
    else
        state_ = State::Arg;
}

// Starts a command with its first byte. Returns false when the byte starts
// nothing (it has then been emitted as unknown).
bool CommandReader::startHead(char c, std::vector<Token>& out)
{
    head_.assign(1, c);
    arg_.clear();
    switch (c) {
    // Single-byte commands.
    case 'e':
    case 'p':
    case 'm':
    case 'n':
    case 't':
    case 'f':
    case 'o':
    case 'Z':
    case 'W':
    case 'C':
    case 'D':
    case 'G':
    case 'x':
    case ' ':
    case '#':
    case '\x06': setRule(Rule{}, out); return true;
    case 's':  // clock "yyyy/mm/dd hh:mm:ss"
        setRule({ArgRule::Fixed, CharClass::Printable, 19, 19, {}}, out);
        return true;
    case 'l':  // reservation "mm/dd hh:mm" (field texts of up to 3 characters)
        setRule({ArgRule::Variable, CharClass::Reservation, 1, 18, {}}, out);
        return true;
    case 'd':  // threshold, normally two digits
        setRule({ArgRule::Variable, CharClass::Digit, 1, 2, {}}, out);
        return true;
    case 'i':
    case 'j':
    case 'k':
    case 'z':
    case 'b':
    case 'q': setRule({ArgRule::Fixed, CharClass::Printable, 1, 1, {}}, out); return true;
    case 'N':
    case 'w': setRule({ArgRule::Fixed, CharClass::Digit, 2, 2, {}}, out); return true;
    case 'L': setRule({ArgRule::SignedDigits, CharClass::Digit, 1, 11, {}}, out); return true;
    case 'h': setRule({ArgRule::Exact, CharClass::Any, 3, 3, "AAA"}, out); return true;
    case '\x03':  // loader preparation ETX ACK ETX ACK ETX
        setRule({ArgRule::Exact, CharClass::Any, 4, 4, "\x06\x03\x06\x03"}, out);
        return true;
    // 520 is the longest possible argument, 10 + 2 * 255 digits; the actual end comes from
    // argComplete(), which reads the byte count.
    case ':': setRule({ArgRule::HexRecord, CharClass::Hex, 2, 520, {}}, out); return true;
    case ';': setRule({ArgRule::Variable, CharClass::Printable, 0, 64, {}}, out); return true;
    // Two-byte heads.
    case 'O':
    case 'F':
    case 'V':
    case 'v':
    case '0':
    case '1':
    case '2':
    // Whether the second byte fits is decided in step().
    case '5': state_ = State::Head; return true;
    default: emit(Token::Kind::Unknown, out); return false;
    }
}

bool CommandReader::acceptsArg(char c) const
{
    const std::size_t n = arg_.size();
    switch (rule_.rule) {
    case ArgRule::None: return false;
    case ArgRule::Fixed:
    case ArgRule::Variable: return n < rule_.maxLen && inClass(rule_.cls, c);
    case ArgRule::SignedDigits:
        if (n >= rule_.maxLen)
            return false;
        return (c >= '0' && c <= '9') || (c == '-' && n == 0);
    case ArgRule::HexRecord: {
        if (!inClass(CharClass::Hex, c))
            return false;
        // The length is unknown until the two digits of the byte count are there.
        return n < 2 || !argComplete();
    }
    case ArgRule::Exact: return n < rule_.exact.size() && rule_.exact[n] == c;
    }
    return false;
}

bool CommandReader::argComplete() const
{
    const std::size_t n = arg_.size();
    switch (rule_.rule) {
    case ArgRule::None: return true;
    case ArgRule::Fixed:
    case ArgRule::Variable:
    case ArgRule::SignedDigits: return n >= rule_.maxLen;
    case ArgRule::HexRecord: {
        if (n < 2)
            return false;
        // acceptsArg() lets only hex digits in, so std::stoi() finds a number here.
        const int count = std::stoi(arg_.substr(0, 2), nullptr, 16);
        // The ten fixed digits are count 2, address 4, type 2 and checksum 2. A count of "10"
        // means 16 data bytes, so the argument is complete at 42 digits.
        return n >= 10 + 2 * static_cast<std::size_t>(count);
    }
    case ArgRule::Exact: return n == rule_.exact.size();
    }
    return true;
}

bool CommandReader::argAcceptable() const
{
    // Looser than argComplete(): a variable argument may stop short of its maximum once it has
    // minLen bytes, and a signed one once it has a digit. The other rules must be complete.
    switch (rule_.rule) {
    case ArgRule::Variable: return arg_.size() >= rule_.minLen;
    case ArgRule::SignedDigits: return arg_.find_first_of("0123456789") != std::string::npos;
    default: return argComplete();
    }
}

void CommandReader::step(char c, std::vector<Token>& out)
{
    switch (state_) {
    case State::Idle: startHead(c, out); return;
    case State::Head: {
        const char first = head_[0];
        bool ok = false;
        // The default rule takes no argument, so "Vp", "vp" and the two-digit heads complete on
        // their second byte.
        Rule r;
        if (first == 'O' && std::string_view("xyzXYZ").find(c) != std::string_view::npos) {
            ok = true;
            r = {ArgRule::SignedDigits, CharClass::Digit, 1, 11, {}};
        } else if (first == 'F' && (c == 'X' || c == 'Y' || c == 'Z')) {
            ok = true;
            r = {ArgRule::Variable, CharClass::Printable, 0, 16, {}};
        } else if ((first == 'V' || first == 'v') && c == 'p') {
            ok = true;
        } else if (first >= '0' && first <= '9' && c >= '0' && c <= '9') {
            ok = true;  // a model: "10", "20", "50", "00", "02"
        }
        if (ok) {
            head_ += c;
            setRule(r, out);
        } else {
            emit(Token::Kind::Incomplete, out);
            // emit() has gone back to Idle, so the repeated call lands in startHead() and goes no
            // deeper.
            step(c, out);
        }
        return;
    }
    case State::Arg:
        if (acceptsArg(c)) {
            arg_ += c;
            // Reaching the full length emits at once, without waiting for a foreign byte or the
            // idle gap: "d50" is done at the 0.
            if (argComplete())
                emit(Token::Kind::Command, out);
        } else {
            // In "d5m" the 'm' is no digit, so "d5" is emitted as a command and 'm' then becomes
            // one of its own.
            emit(argAcceptable() ? Token::Kind::Command : Token::Kind::Incomplete, out);
            step(c, out);  // the byte starts the next command
        }
        return;
    }
}

}  // namespace vlogger
