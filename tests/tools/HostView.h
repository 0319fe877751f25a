// Test helper: reads the virtual logger's answer lines the way the host
// reads them (positions counted from 0; e = first '=' at or after position 1,
// s = first blank at or after position 1). Written for the tests only, so a
// position mistake in the logger shows up as a wrong field here.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hostview {

// Splits an answer at LF; a CR before the LF is dropped. The text after the
// last LF (normally "#") is returned in tail.
inline std::vector<std::string> lines(std::string_view answer, std::string* tail = nullptr)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : answer) {
        if (c == '\n') {
            if (!cur.empty() && cur.back() == '\r')
                cur.pop_back();
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (tail)
        *tail = cur;
    return out;
}

inline std::size_t eqPos(const std::string& l) { return l.find('=', 1); }
inline std::size_t spPos(const std::string& l) { return l.find(' ', 1); }

// Character at p, or '\0' beyond the end.
inline char at(const std::string& l, std::size_t p) { return p < l.size() ? l[p] : '\0'; }
inline std::string from(const std::string& l, std::size_t p) { return p < l.size() ? l.substr(p) : std::string(); }

// Field k (0..2) of the three-field "@A"/"@F" layout: sign at b+2+6k, digits at b+5+6k, b+6+6k.
inline std::string threeField(const std::string& l, int k)
{
    const std::size_t b = spPos(l) + 1;
    const std::size_t o = static_cast<std::size_t>(6 * k);
    return std::string{at(l, b + 2 + o), at(l, b + 5 + o), at(l, b + 6 + o)};
}
inline char variant(const std::string& l) { return at(l, spPos(l) + 1); }

// "@M": text from e+4 up to the end of the digit run that starts at e+2.
inline std::string unitNumber(const std::string& l)
{
    const std::size_t e = eqPos(l);
    std::size_t end = e + 2;
    while (end < l.size() && l[end] >= '0' && l[end] <= '9')
        ++end;
    return e + 4 <= end ? l.substr(e + 4, end - (e + 4)) : std::string("<run too short>");
}

// "@C": count text and the text after it.
inline std::pair<std::string, std::string> recordCount(const std::string& l)
{
    std::size_t p = eqPos(l) + 1;
    while (p < l.size() && l[p] == ' ')
        ++p;
    const std::size_t end = l.find(' ', p);
    std::string count = l.substr(p, end == std::string::npos ? std::string::npos : end - p);
    std::size_t q = end == std::string::npos ? l.size() : end + 1;
    while (q < l.size() && l[q] == ' ')
        ++q;
    return {count, from(l, q)};
}

// The firmware-capability marker of a non-"@" line: the first "70" starting
// at a position from 10 to 49 is followed by "13".
inline bool firmwareMarker(const std::string& l)
{
    if (l.empty() || l[0] == '@')
        return false;
    for (std::size_t p = 10; p <= 49 && p + 1 < l.size(); ++p) {
        if (l[p] == '7' && l[p + 1] == '0')
            return l.compare(p + 2, 2, "13") == 0;
    }
    return false;
}

// The "@" lines of an answer by key letter (all lines of each key, in order).
inline std::multimap<char, std::string> statusLines(std::string_view answer)
{
    std::multimap<char, std::string> out;
    for (const std::string& l : lines(answer))
        if (l.size() >= 2 && l[0] == '@')
            out.emplace(l[1], l);
    return out;
}

inline std::string only(const std::multimap<char, std::string>& m, char key)
{
    const auto r = m.equal_range(key);
    if (r.first == r.second || std::next(r.first) != r.second)
        return "<missing or repeated @" + std::string(1, key) + ">";
    return r.first->second;
}

}  // namespace hostview
