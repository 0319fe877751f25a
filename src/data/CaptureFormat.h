#pragma once
// The online capture's arithmetic, free of widgets: the seconds a typed text
// asks for, the X, Y, Z of one received row, the temperature text taken from
// the logger's reading line, and the listing line of each row.
//
// A row is one sample of the logger's 5 ms stream as received, without its
// CR: one character that is not interpreted, then X, Y and Z as two hex
// digits each (upper or lower case), two's complement.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/FixedBuffer.h"
#include "core/Recording.h"

namespace zorv {

// The capture's rows as received: at most 72,020, each up to 19 characters
// and a NUL.
inline constexpr int kCaptureRowCapacity = 72020;
inline constexpr int kCaptureRowBytes = 20;
using CaptureRow20 = FixedBuffer<kCaptureRowBytes>;
using CaptureRowArray = std::array<CaptureRow20, kCaptureRowCapacity>;

inline constexpr int kCaptureRowsPerSecond = 200;  // one sample every 5 ms
inline constexpr int kCaptureMinSeconds = 5;
inline constexpr int kCaptureMaxSeconds = 360;
inline constexpr int kCaptureDefaultSeconds = 10;              // a text that is not a number
inline constexpr int kCaptureRowChars = kCaptureRowBytes - 1;  // without the NUL

// A whole number (blanks around it and a sign allowed) raised to 5 and
// lowered to 360; 10 for a text that is not a whole number.
int CaptureSeconds(std::string_view typed);

struct CaptureSample {
    int x = 0;
    int y = 0;
    int z = 0;
};

// X, Y, Z of a row; a digit that is missing or not hex counts as 0.
CaptureSample DecodeCaptureRow(std::string_view row);

// Five characters from position 32 of the reading line (fewer when the line
// is shorter); unless the first is '-', a blank followed by the first four.
std::string CaptureTemperatureText(std::string_view readingLine);

// The listing line of row `row` (from 1): the first 17 characters of the start
// text (up to the colon before the seconds), the elapsed seconds (at least two
// digits, not carried into the minutes) and milliseconds, X, Y, Z at least
// three wide, and the temperature text:
// "2012/01/17 11:15:01.015,  5, -5,127, 25.3" for row 203.
std::string CaptureLine(std::string_view startText, int row, const CaptureSample& sample, std::string_view temperature);

// Appends the samples of rows 1 to rowsWanted - 1 (rows beyond the store
// are never read) in the capture's layout; `out` takes the start text and
// the temperature text their lines share. `progress`, when given, hears the row number every
// `progressStep` rows and at the end.
void AppendCaptureLines(Recording& out, const CaptureRow20* rows, int rowCapacity, int rowsWanted,
                        std::string_view startText, std::string_view temperature,
                        const std::function<void(int)>& progress = {}, int progressStep = 1000);

}  // namespace zorv
