#pragma once
// The logger's answers cut into what the link acts on: LF-ended lines, the
// '#' that ends an answer and the ENQ that asks for an ACK at once.
//
// Bytes come in pieces of any size; the line under way is kept across them,
// so every way of cutting the same bytes gives the same things in the same
// order. CR is ignored; NUL (line noise), '!' and '?' (the logger's marks)
// are dropped without ending anything. A line keeps its first 127
// characters; the rest up to its LF is dropped, so the next line still
// starts at a line start.
//
// A completed line stays as the text under way until the reader drops it:
// the live monitor leaves it, so the next line of the answer follows it in
// the same text. '#' leaves the text as it is; the next answer goes on with
// it, or the exchange ends and shows what was left unfinished.
//
// Pure: no port, no Qt objects, nothing allocated.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "protocol/Commands.h"

namespace zorv {

class Framer {
public:
    static constexpr std::size_t kLineCapacity = 127;  // characters of one line

    enum class Framed : std::uint8_t {
        Nothing,    // every byte was taken and none ended anything
        Line,       // an LF: Text() is the line, without its end
        AnswerEnd,  // a '#'
        Enq,        // the logger asks for an ACK
    };

    // Takes the bytes up to and including the first one that ends something
    // and says what it ended; `bytes` keeps the rest.
    Framed Take(std::string_view& bytes) {
        std::size_t i = 0;
        const std::size_t n = bytes.size();
        Framed framed = Framed::Nothing;
        while (i < n && framed == Framed::Nothing) {
            const char c = bytes[i++];
            switch (c) {
                case '\n':
                    framed = Framed::Line;
                    break;
                case '#':
                    framed = Framed::AnswerEnd;
                    break;
                case kEnq:
                    framed = Framed::Enq;
                    break;
                case '\r':
                case '!':
                case '?':
                case '\0':
                    break;
                default:
                    if (length_ < kLineCapacity) line_[length_++] = c;
                    break;
            }
        }
        bytes.remove_prefix(i);
        return framed;
    }

    // The text under way: after a Line, the line (and, when lines were not
    // dropped, the lines before it run together).
    std::string_view Text() const { return {line_.data(), length_}; }

    // Drops the text under way: the next byte starts a new line.
    void Drop() { length_ = 0; }

private:
    std::array<char, kLineCapacity> line_{};
    std::size_t length_ = 0;
};

}  // namespace zorv
