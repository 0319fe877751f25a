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
inline std::vector<std::string> lines(std::string_view answer, std::string* tail = nullptr) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : answer) {
        if (c == '\n') {
            if (!cur.empty() && cur.back() == '\r') cur.pop_back();
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (tail) *tail = cur;
    return out;
}

inline std::size_t eqPos(const std::string& l) { return l.find('=', 1); }
inline std::size_t spPos(const std::string& l) { return l.find(' ', 1); }

// Character at p, or '\0' beyond the end.
inline char at(const std::string& l, std::size_t p) { return p < l.size() ? l[p] : '\0'; }
inline std::string from(const std::string& l, std::size_t p) { return p < l.size() ? l.substr(p) : std::string(); }

// Field k (0..2) of the three-field "@A"/"@F" layout: sign at b+2+6k, digits at b+5+6k, b+6+6k.
inline std::string threeField(const std::string& l, int k) {
    const std::size_t b = spPos(l) + 1;
    const std::size_t o = static_cast<std::size_t>(6 * k);
    return std::string{at(l, b + 2 + o), at(l, b + 5 + o), at(l, b + 6 + o)};
}
inline char variant(const std::string& l) { return at(l, spPos(l) + 1); }

// "@M": text from e+4 up to the end of the digit run that starts at e+2.
inline std::string unitNumber(const std::string& l) {
    const std::size_t e = eqPos(l);
    std::size_t end = e + 2;
    while (end < l.size() && l[end] >= '0' && l[end] <= '9') ++end;
    return e + 4 <= end ? l.substr(e + 4, end - (e + 4)) : std::string("<run too short>");
}

// "@C": count text and the text after it.
inline std::pair<std::string, std::string> recordCount(const std::string& l) {
    std::size_t p = eqPos(l) + 1;
    while (p < l.size() && l[p] == ' ') ++p;
    const std::size_t end = l.find(' ', p);
    std::string count = l.substr(p, end == std::string::npos ? std::string::npos : end - p);
    std::size_t q = end == std::string::npos ? l.size() : end + 1;
    while (q < l.size() && l[q] == ' ') ++q;
    return {count, from(l, q)};
}

// The firmware-capability marker of a non-"@" line: the first "70" starting
// at a position from 10 to 49 is followed by "13".
inline bool firmwareMarker(const std::string& l) {
    if (l.empty() || l[0] == '@') return false;
    for (std::size_t p = 10; p <= 49 && p + 1 < l.size(); ++p) {
        if (l[p] == '7' && l[p + 1] == '0') return l.compare(p + 2, 2, "13") == 0;
    }
    return false;
}

// A record line, field by field as the host reads it (layout 16 to 21).
struct Record {
    int month = 0, yearBits = 0, day = 0, hour = 0, minute = 0, second = 0;
    int x = 0, y = 0, z = 0;  // counts
    int tenths = 0;           // the temperature in tenths of a degree
    int hundredths = 0;       // of the second (layouts 18 and up)
    int msDigit = 0;          // layout 21
};

inline int hexField(const std::string& l, std::size_t at, std::size_t n) {
    return at + n <= l.size() ? static_cast<int>(std::stoul(l.substr(at, n), nullptr, 16)) : 0;
}

inline Record record(const std::string& l) {
    const auto w = static_cast<unsigned>(hexField(l, 0, 8));
    auto signedByte = [&](std::size_t at) { return static_cast<int>(static_cast<signed char>(hexField(l, at, 2))); };
    Record r;
    r.month = static_cast<int>(w >> 28);
    r.yearBits = static_cast<int>((w >> 26) & 3);
    r.day = static_cast<int>((w >> 21) & 31);
    r.hour = static_cast<int>((w >> 16) & 31);
    r.minute = static_cast<int>((w >> 10) & 63);
    r.second = static_cast<int>((w >> 4) & 63);
    r.x = signedByte(8);
    r.y = signedByte(10);
    r.z = signedByte(12);
    // A whole part below zero stands for -(w + 1): -0.5 comes as FF and 5.
    const int whole = signedByte(14);
    const int t = static_cast<int>(w & 15);
    r.tenths = whole >= 0 ? whole * 10 + t : -((-whole - 1) * 10 + t);
    r.hundredths = hexField(l, 16, 2);
    r.msDigit = l.size() > 20 ? l[20] - '0' : 0;
    return r;
}

// The "@" lines of an answer by key letter (all lines of each key, in order).
inline std::multimap<char, std::string> statusLines(std::string_view answer) {
    std::multimap<char, std::string> out;
    for (const std::string& l : lines(answer))
        if (l.size() >= 2 && l[0] == '@') out.emplace(l[1], l);
    return out;
}

inline std::string only(const std::multimap<char, std::string>& m, char key) {
    const auto r = m.equal_range(key);
    if (r.first == r.second || std::next(r.first) != r.second)
        return "<missing or repeated @" + std::string(1, key) + ">";
    return r.first->second;
}

}  // namespace hostview
