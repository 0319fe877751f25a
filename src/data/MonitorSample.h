#pragma once
// The live monitor's reading of the logger's answer to "n". The receive
// buffer is not emptied between the lines of one answer, so it holds every
// line since the last '#', run together; each new line rescans all of it.
// At each 'p' the temperature is the text from two places on to the end of
// the buffer; at each 'X', 'Y', 'Z' the axis shows the five characters from
// two places on and the whole number read there (blanks skipped, then at
// most five characters of sign and digits). A later field wins; a number that
// cannot be read keeps what an earlier one gave.
#include <optional>
#include <string>
#include <string_view>

namespace zorv {

struct MonitorAxis {
    std::optional<std::string> text;  // the five characters, when the letter was seen
    std::optional<int> value;         // the number, when one could be read
};

struct MonitorReading {
    std::optional<std::string> temperature;
    MonitorAxis x, y, z;
};

MonitorReading ParseMonitorBuffer(std::string_view buffer);

// The track bar's position for a reading: the value + 20 within the bar's 0..40.
int MonitorBarPosition(int value);

}  // namespace zorv
