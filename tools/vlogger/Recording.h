// The logger's recording as a download sends it: one line of upper-case hex
// digits per record, each ended by CR LF. The shape of the lines (how many
// characters, which temperatures, an irregular time stamp) is set from the
// control channel so that a test can ask for every layout the host reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlogger {

struct CivilTime;

struct RecordingShape {
    // Characters a record: 16 (no hundredths), 18 (hundredths), 20 (and the
    // extra field), 21 (and the millisecond digit).
    int layout = 18;
    // Temperatures around 0 °C, from -3.5 to 3.5 (the bytes FD, FE, FF...),
    // instead of the default 20.0 to 29.9.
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

// `count` record lines from `start`, `stepMs` apart; Z is `oneG` counts.
std::string recordingLines(const RecordingShape& shape, const CivilTime& start, int stepMs, int count, int oneG);

}  // namespace vlogger
