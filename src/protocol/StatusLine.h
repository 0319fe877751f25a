#pragma once
// The logger's status lines ("@" + key letter) and the firmware-capability
// marker, read into the changes they make. Plain logic: the main window
// applies a StatusEffect to its controls and the shared state.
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
    // "@A", "@F", "@L": detection options and adjustment values
    std::optional<QString> edit1, edit2, edit6, edit7, edit8, edit11;
    std::optional<QString> edit14, edit15, edit16, edit17;
    // "@G", "@g": model code and model text
    std::optional<int> modelCode;
    std::optional<QString> label33;
    // "@g" (model 5), "@T": model selector and counts per G
    std::optional<QString> comboBox5;
    std::optional<int> countsPerG;
    // "@R": interval
    std::optional<int> intervalIndex;  // also sets ComboBox2 to IntervalText(index)
    // "@I": sampling period
    std::optional<QString> comboBox3;
    std::optional<int> fastSampling;
    // "@D", "@d": threshold
    std::optional<QString> comboBox1;
    // "@C": record count
    std::optional<QString> label13, label39;
    std::optional<int> recordCount;          // already made positive
    bool negativeCount = false;              // show "データ数不具合"
    std::optional<QString> countNotANumber;  // the count text, when it is not an integer
    // "@M", "@Y", "@B", "@w", "@s"
    std::optional<QString> label18, label15, label19, label31, comboBox4;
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
