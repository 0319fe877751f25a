// The logger's recording as a download sends it: one line of upper-case hex
// digits per record, each ended by CR LF. What the records hold comes from
// the scenario (Scenario.h); the shape of the lines (how many characters,
// which temperatures, an irregular time stamp) is set from the control
// channel so that a test can ask for every layout the host reads.
#pragma once

#include "Scenario.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vlogger {

struct RecordingShape {
    // What the logger went through while it recorded, and the seed of its
    // generator: the same scenario and seed give the same records.
    Scenario scenario = Scenario::Transport;
    std::uint32_t seed = 1;
    // Characters a record: 16 (no hundredths), 18 (hundredths), 20 (and the
    // extra field), 21 (and the millisecond digit).
    int layout = 18;
    // Temperatures around 0 °C, with the bytes FD, FE, FF... of values below
    // zero: a refrigerated load (the test pattern: -3.5 to 3.5).
    bool cold = false;
    // One irregular record: "repeat" gives record `irregularAt` the time of
    // the record before it, "back" one step earlier still.
    enum class Irregular { None, Repeat, Back } irregular = Irregular::None;
    int irregularAt = 0;

    static bool validLayout(int layout) { return layout == 16 || layout == 18 || layout == 20 || layout == 21; }
    // "none", "repeat:N", "back:N" (N >= 1).
    bool setIrregular(std::string_view text);
    std::string irregularText() const;
};

// Milliseconds between records: the sampling period in the millisecond
// modes ('A'-'F'), otherwise the recording interval.
int recordStepMs(char sampling, int intervalSeconds);

// `count` record lines, the first at `startMs` (milliseconds since
// 1970-01-01 00:00:00 on the logger's clock), `stepMs` apart, for a model
// of `countsPerG` counts per 1 G.
std::string recordingLines(const RecordingShape& shape, std::int64_t startMs, int stepMs, int count, int countsPerG);

}  // namespace vlogger
