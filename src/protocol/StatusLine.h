#pragma once
// The logger's status lines ("@" + key letter) and the firmware-capability
// marker, read into the changes they make. Plain logic: the status handling
// applies a StatusEffect to the logger's model.
//
// Positions are counted from 0; e is the first "=" at or after position 1,
// s the first space at or after position 1. A line that lacks the character
// its key needs, or is too short for a position the key reads, changes
// nothing (the logger's lines always carry them).
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace zorv {

struct StatusEffect {
    // "@A": the detection options (hazard level, gravity, endless; 100 Hz,
    // display value, DF value); "@L": the L value; "@F": the X/Y/Z adjustments
    std::optional<QString> hazard, gravity, endless, hz100, displayValue, dfValue;
    std::optional<QString> lValue, adjustX, adjustY, adjustZ;
    // "@G", "@g": model code and model text
    std::optional<int> modelCode;
    std::optional<QString> firmwareText;
    // "@g" (model 5), "@T": model selector and counts per G
    std::optional<QString> model;
    std::optional<int> countsPerG;
    // "@R": interval
    std::optional<int> intervalIndex;  // the interval's label is IntervalText(index)
    // "@I": sampling period
    std::optional<QString> sampling;
    std::optional<int> fastSampling;
    // "@D", "@d": threshold
    std::optional<QString> threshold;
    // "@C": record count
    std::optional<QString> recordCountText, recordCapacity;
    std::optional<int> recordCount;          // already made positive
    bool negativeCount = false;              // show "データ数不具合"
    std::optional<QString> countNotANumber;  // the count text, when it is not an integer
    // "@M" unit number, "@Y" start year, "@B" "BZ-ON"/"BZ-OFF", "@w" the
    // start setting's wait, "@s" the run state
    std::optional<QString> unitNumber, startYear, buzzer, wait, runState;
    // "@W": threshold-exceeded detection, checked or not
    std::optional<bool> thresholdDetect;

    bool Empty() const;
};

// The effect of one status line (position 0 is "@"); empty for other lines,
// unknown keys and malformed lines.
StatusEffect ReadStatusLine(std::string_view line);

// A non-"@" line carries the firmware-capability marker when its first "70"
// starting at a position from 10 to 49 is directly followed by "13".
bool HasFirmwareMarker(std::string_view line);

}  // namespace zorv
