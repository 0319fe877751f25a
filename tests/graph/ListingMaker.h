#pragma once
// Listings as the main window holds them after a download: two header lines,
// then one line per sample ("2012/01/17 11:15:04.000,  5, -5,127, 25.0").
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zorv::test {

struct Sample {
    std::int64_t ms;  // since midnight of 2012/01/17
    int x, y, z;
    int temp10;  // temperature in tenths of a degree
    int rh = 0;  // fifth field; 0 leaves it out
};

inline std::string ListingLine(const Sample& s) {
    const std::int64_t dayMs = 86400000;
    const int day = 17 + int(s.ms / dayMs);
    const std::int64_t t = s.ms % dayMs;
    char tempText[16];
    const int whole = s.temp10 / 10, tenths = std::abs(s.temp10 % 10);
    if (s.temp10 < 0 && whole == 0)
        std::snprintf(tempText, sizeof tempText, " -0.%d", tenths);
    else
        std::snprintf(tempText, sizeof tempText, "%3d.%d", whole, tenths);
    char line[96];
    int n = std::snprintf(line, sizeof line, "2012/01/%02d %02d:%02d:%02d.%03d,%3d,%3d,%3d,%s", day, int(t / 3600000),
                          int(t / 60000 % 60), int(t / 1000 % 60), int(t % 1000), s.x, s.y, s.z, tempText);
    if (s.rh != 0) std::snprintf(line + n, sizeof line - std::size_t(n), ",%2d", s.rh);
    return line;
}

inline std::vector<std::string> MakeListing(const std::vector<Sample>& samples, int countsPerG = 10) {
    std::vector<std::string> lines{"Start Year=2012 @1G=" + std::to_string(countsPerG),
                                   "date time,x(G),y(G),z(G),temperature(C)"};
    for (const auto& s : samples) lines.push_back(ListingLine(s));
    return lines;
}

// n samples, `stepMs` apart from 11:00:00, with X = i % 50, Y = -(i % 30),
// Z = 10 and 25.0 degrees.
inline std::vector<Sample> Ramp(int n, std::int64_t stepMs, std::int64_t startMs = 11 * 3600000LL) {
    std::vector<Sample> out;
    out.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) out.push_back({startMs + i * stepMs, i % 50, -(i % 30), 10, 250});
    return out;
}

}  // namespace zorv::test
