// Helpers of the virtual logger's control channel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vlogger {

// The value of a hexadecimal digit (either case), -1 for any other character.
int hexDigit(char c);

// Interprets the C-style escapes of a control "send" text: \n \r \t \0 \\ and
// \xH or \xHH. An unknown escape stays as written (backslash included).
std::string unescape(std::string_view text);

// Splits a control line into its verb and the rest (leading blanks removed,
// trailing CR/blanks removed from the rest).
struct ControlLine {
    std::string verb;
    std::string rest;
};
ControlLine splitControlLine(std::string_view line);

// Collects newline-terminated lines from a byte stream, keeping at most
// maxLine bytes of an unfinished line; a longer line is dropped whole.
class LineCollector {
public:
    explicit LineCollector(std::size_t maxLine = 4096) : maxLine_(maxLine) {}
    void feed(std::string_view bytes, std::vector<std::string>& lines);

private:
    std::size_t maxLine_;
    std::string partial_;
    bool overlong_ = false;
};

}  // namespace vlogger
