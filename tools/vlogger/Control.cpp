/*
 * Decodes hex digits and backslash escapes, splits a line into a verb and the rest, and cuts a
 * byte stream into lines. Only LineCollector keeps state between calls, so a line may arrive in
 * pieces.
 */
#include "Control.h"

namespace vlogger {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash at the very end has no letter after it and is kept as it is.
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const char e = text[++i];
        switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '0': out += '\0'; break;
        case '\\': out += '\\'; break;
        case 'x': {
            // -1 means that no digit was found, in which case the text stays as written. One digit
            // is enough: "\x4G" gives the byte 4 and then 'G'.
            int v = -1;
            std::size_t j = i + 1;
            for (int k = 0; k < 2 && j < text.size() && hexDigit(text[j]) >= 0; ++k, ++j)
                v = (v < 0 ? 0 : v * 16) + hexDigit(text[j]);
            if (v < 0) {
                out += "\\x";
            } else {
                out += static_cast<char>(v);
                // The for loop adds one, so i stops on the last digit used.
                i = j - 1;
            }
            break;
        }
        default: out += '\\'; out += e;
        }
    }
    return out;
}

ControlLine splitControlLine(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    ControlLine out;
    // Without a blank, sp is npos and the whole line becomes the verb.
    const auto sp = line.find_first_of(" \t");
    out.verb = std::string(line.substr(0, sp));
    if (sp != std::string_view::npos) {
        std::string_view rest = line.substr(sp + 1);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        out.rest = std::string(rest);
    }
    return out;
}

void LineCollector::feed(std::string_view bytes, std::vector<std::string>& lines)
{
    for (char c : bytes) {
        if (c == '\n') {
            // The newline after an overlong line produces no entry; it just ends the dropping.
            if (!overlong_)
                lines.push_back(std::move(partial_));
            partial_.clear();
            overlong_ = false;
        } else if (!overlong_) {
            // A line of exactly maxLine_ bytes is kept; one byte more discards it up to its
            // newline.
            if (partial_.size() >= maxLine_) {
                overlong_ = true;
                partial_.clear();
            } else {
                partial_ += c;
            }
        }
    }
}

}  // namespace vlogger
