#pragma once
// Small hand-made recordings for the shock analysis's tests: samples at
// given offsets from 2026-03-04 05:00:00.000 with their counts and
// temperature.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Recording.h"

namespace zorv::testing {

struct At {
    std::int64_t ms;  // from the recording's first instant
    int x = 0, y = 0, z = 0;
    int tenths = 250;
    bool irregular = false;
};

inline constexpr std::int64_t kBaseMs = 1772600400000;  // 2026-03-04 05:00:00.000

inline Sample SampleAt(const At& a) {
    Sample s;
    s.year = 2026;
    s.month = 3;
    const std::int64_t ms = a.ms + 5 * 3600000LL;
    s.day = static_cast<std::uint8_t>(4 + ms / 86400000);
    const std::int64_t inDay = ms % 86400000;
    s.hour = static_cast<std::uint8_t>(inDay / 3600000);
    s.minute = static_cast<std::uint8_t>(inDay / 60000 % 60);
    s.second = static_cast<std::uint16_t>(inDay / 1000 % 60);
    s.hundredths = static_cast<std::uint8_t>(inDay % 1000 / 10);
    s.milliDigit = static_cast<std::uint8_t>(inDay % 10);
    s.x = static_cast<std::int8_t>(a.x);
    s.y = static_cast<std::int8_t>(a.y);
    s.z = static_cast<std::int8_t>(a.z);
    if (a.tenths >= 0) {
        s.temperatureByte = static_cast<std::int8_t>(a.tenths / 10);
        s.tenthsDigit = static_cast<char>('0' + a.tenths % 10);
    } else {
        const int whole = -a.tenths / 10;
        s.temperatureByte = static_cast<std::int8_t>(whole == 0 ? -1 : -(whole + 1));
        s.tenthsDigit = static_cast<char>('0' + -a.tenths % 10);
    }
    s.flags = Sample::kHasHundredths | Sample::kHasMilliDigit | Sample::kHasTemperature;
    s.Set(Sample::kIrregular, a.irregular);
    return s;
}

inline Recording MakeRecording(const std::vector<At>& samples, int countsPerG = 10) {
    Recording r;
    r.countsPerG = countsPerG;
    r.startYear = 2026;
    r.AddRaw("Start Year=2026 @1G=" + std::to_string(countsPerG));
    r.AddRaw("Date Time,X,Y,Z,T");
    for (const At& a : samples) {
        if (a.irregular) r.AddRaw(kIrregularMarkerLine);
        r.AddSample(SampleAt(a));
    }
    return r;
}

// Samples `stepMs` apart from 0, one per value triple.
inline std::vector<At> Steady(std::int64_t stepMs, const std::vector<std::array<int, 3>>& xyz) {
    std::vector<At> out;
    for (std::size_t i = 0; i < xyz.size(); ++i)
        out.push_back({static_cast<std::int64_t>(i) * stepMs, xyz[i][0], xyz[i][1], xyz[i][2]});
    return out;
}

// A long recording as a transport leaves it: `count` samples 125 ms apart
// (8 Hz), gravity on Z with a little noise, a shock of a few samples every
// 50 seconds (up to about 10 g on a rotating axis, either sign), a pause of
// ten minutes in the middle and a slow temperature swing.
inline Recording TransportRecording(std::size_t count, int countsPerG = 10) {
    std::vector<At> samples;
    samples.reserve(count);
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        noise = noise * 1103515245u + 12345u;
        const int n = static_cast<int>((noise >> 16) % 5) - 2;
        At a{static_cast<std::int64_t>(i) * 125 + (i >= count / 2 ? 600000 : 0), n, -n, countsPerG + n};
        const std::size_t phase = i % 400;
        if (phase < 4) {
            const int size = static_cast<int>(15 + (i / 400) % 90) * (phase == 1   ? 1
                                                                      : phase == 2 ? -1
                                                                                   : 0) +
                             (phase == 0 || phase == 3 ? 25 : 0);
            const int axis = static_cast<int>((i / 400) % 3);
            (axis == 0 ? a.x : axis == 1 ? a.y : a.z) = std::clamp(size, -127, 127);
        }
        a.tenths = 200 + static_cast<int>((i / 600) % 80) - 40;
        samples.push_back(a);
    }
    return MakeRecording(samples, countsPerG);
}

}  // namespace zorv::testing
