/*
 * Turns generated samples into the text of a download and parses the setting that spoils one time
 * stamp. recordingLines() gets the values from recordSamples() at regular times, then stamps and
 * packs each record in the layout asked for. An irregular record therefore differs in its time,
 * not in its readings.
 */
#include "Recording.h"

#include "Device.h"

#include <charconv>
#include <cstdio>

namespace vlogger {

// Changes the shape only when the whole text is valid, so a refused setting leaves the old one in
// force. "repeat:3x", "back:0" and a number too large for int are refused.
bool RecordingShape::setIrregular(std::string_view text)
{
    if (text == "none") {
        irregular = Irregular::None;
        irregularAt = 0;
        return true;
    }
    const auto colon = text.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view kind = text.substr(0, colon);
    const std::string_view at = text.substr(colon + 1);
    int n = 0;
    const auto [end, ec] = std::from_chars(at.data(), at.data() + at.size(), n);
    if (ec != std::errc() || end != at.data() + at.size() || n < 1)
        return false;
    if (kind == "repeat")
        irregular = Irregular::Repeat;
    else if (kind == "back")
        irregular = Irregular::Back;
    else
        return false;
    irregularAt = n;
    return true;
}

// Gives the text that setIrregular() reads back to the same setting.
std::string RecordingShape::irregularText() const
{
    switch (irregular) {
    case Irregular::Repeat: return "repeat:" + std::to_string(irregularAt);
    case Irregular::Back: return "back:" + std::to_string(irregularAt);
    default: return "none";
    }
}

// An interval of zero or less counts as 600 s, giving 600000 ms.
int recordStepMs(char sampling, int intervalSeconds)
{
    switch (sampling) {
    case 'A':
    case 'D': return 5;
    case 'B':
    case 'E': return 2;
    case 'C':
    case 'F': return 1;
    default: return (intervalSeconds > 0 ? intervalSeconds : 600) * 1000;
    }
}

std::string recordingLines(const RecordingShape& shape, std::int64_t startMs, int stepMs, int count, int countsPerG)
{
    const SampleSetup setup{shape.scenario, shape.seed, shape.cold, countsPerG, stepMs};
    const std::vector<RecordSample> samples = recordSamples(setup, count, startMs);
    std::string out;
    out.reserve(samples.size() * static_cast<std::size_t>(shape.layout + 2));
    for (int i = 0; i < static_cast<int>(samples.size()); ++i) {
        const RecordSample& r = samples[static_cast<std::size_t>(i)];
        std::int64_t index = i;
        // Records count from 0: "repeat:3" gives record 3 the time of record 2, "back:3" that of
        // record 1. Later records keep their regular times.
        if (i == shape.irregularAt && shape.irregular == RecordingShape::Irregular::Repeat)
            index = i - 1;
        if (i == shape.irregularAt && shape.irregular == RecordingShape::Irregular::Back)
            index = i - 2;
        const std::int64_t ms = startMs + index * stepMs;
        // Rounds down before 1970 as well: -1 ms becomes second -1 with 999 ms, where plain
        // division would give second 0.
        const CivilTime t = CivilTime::fromSeconds(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
        const int msOfSecond = static_cast<int>(((ms % 1000) + 1000) % 1000);

        // -w.t is sent as the whole part -(w + 1) with the tenths of its
        // magnitude: -0.5 as FF and 5, -2.5 as FD and 5.
        const int magnitude = r.tenths < 0 ? -r.tenths : r.tenths;
        const int tenths = magnitude % 10;
        const int whole = r.tenths >= 0 ? r.tenths / 10 : -(magnitude / 10 + 1);
        // The year keeps just its last two bits. 2024-03-05 14:07:09 with 5 tenths packs to
        // 30AE1C95.
        const std::uint32_t w = (static_cast<std::uint32_t>(t.month) << 28) |
                                (static_cast<std::uint32_t>(t.year & 3) << 26) |
                                (static_cast<std::uint32_t>(t.day) << 21) | (static_cast<std::uint32_t>(t.hour) << 16) |
                                (static_cast<std::uint32_t>(t.minute) << 10) |
                                (static_cast<std::uint32_t>(t.second) << 4) | static_cast<std::uint32_t>(tenths);
        char buf[40];
        // The cast to eight bits comes first, so -3 prints as FD and not as FFFFFFFD.
        int n = std::snprintf(buf, sizeof buf, "%08X%02X%02X%02X%02X", static_cast<unsigned>(w),
                              static_cast<unsigned>(static_cast<std::uint8_t>(r.x)),
                              static_cast<unsigned>(static_cast<std::uint8_t>(r.y)),
                              static_cast<unsigned>(static_cast<std::uint8_t>(r.z)),
                              static_cast<unsigned>(static_cast<std::uint8_t>(whole)));
        // Hundredths go out in hex, the last millisecond digit in decimal: 437 ms gives 2B here
        // and 7 at the end of layout 21.
        if (shape.layout >= 18)
            n += std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), "%02X",
                               static_cast<unsigned>(msOfSecond / 10));
        if (shape.layout >= 20)
            n += std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), "%02X", static_cast<unsigned>(i % 3));
        if (shape.layout >= 21)
            n += std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), "%d", msOfSecond % 10);
        out.append(buf, static_cast<std::size_t>(n));
        out += "\r\n";
    }
    return out;
}

}  // namespace vlogger
