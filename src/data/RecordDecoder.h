#pragma once
// Record lines and their decoding. The logger sends each record of its
// recording as a line of upper-case hex digits:
//
//   chars 0-7   packed date and time, one 32-bit big-endian word:
//               month (31-28), year field (27-26, wraps 3 -> 0), day (25-21),
//               hour (20-16), minute (15-10), second (9-4), tenths of the
//               temperature (3-0)
//   chars 8-13  X, Y, Z acceleration, one signed byte each, in counts
//   chars 14-15 temperature, whole part, signed byte (FF: -0.t, FD: -2.t)
//   chars 16-17 hundredths of a second (optional)
//   chars 18-19 extra field (optional)
//   char  20    millisecond digit (optional; read only in the millisecond
//               sampling modes)
//
// DecodeRecord turns one record line into one sample (its listing line is
// '2012/01/17 11:15:04.000,  5, -5,127, 25.0', written by RenderSampleLine),
// and checks that the records' time stamps advance: a record whose date and
// time are not later than the one before is marked irregular, and its line
// starts with the byte 0x81 instead of the year's first digit.
//
// Lines the logger never sends are still decoded without reading outside
// the line: missing digits (a line shorter than the layout) and characters
// that are not hex digits read as 0.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/FixedBuffer.h"
#include "core/Recording.h"

namespace zorv {

using RecordBuffer = FixedBuffer<128>;

// The decoder's running state for one decode run; names as the download's
// decode loop uses them.
struct RecordDecoderState {
    std::int32_t DecodeYear = 0;   // year printed in listing lines
    std::int32_t DecodeMonth = 0;  // month of the record decoded last
    std::int32_t MonthBefore = 0;  // the caller copies DecodeMonth here before each call
    std::int32_t PreviousMonth = 0;
    std::int32_t YearBits = 0;  // year field of the last record, plus YearWrap
    std::int32_t PreviousYearBits = 0;
    std::int32_t YearWrap = 0;         // 4 once the year field went from 3 to 0
    std::int32_t TimeKey = 0;          // hour*10^7 + minute*10^5 + second*10^3 + hundredths*10 + ms digit
    std::int32_t PreviousTimeKey = 0;  // 0: no previous record to compare with
    std::int32_t DateKey = 0;          // YearBits*10^4 + month*100 + day
    std::int32_t PreviousDateKey = 0;
    std::int32_t IrregularFound = 0;  // some record of this run was irregular
    std::int32_t MilliDigit = 0;

    // A new decode run printing `year` for the first records.
    void StartRun(std::int32_t year);
};

// Decodes one record line (its first 127 characters) into its sample.
// `fastSampling` (1 in the millisecond modes) enables the millisecond digit.
// The run's IrregularFound is set from the first irregular record on.
Sample DecodeRecord(std::string_view record, RecordDecoderState& state, std::int32_t fastSampling);

// Decodes the NUL-terminated record line in `line` into its listing line, in
// place. `fastSampling` (1 in the millisecond modes) enables the millisecond
// digit. Returns the run's IrregularFound: true for every record from the
// first irregular one on.
bool DecodeRecordLine(RecordBuffer& line, RecordDecoderState& state, std::int32_t fastSampling);

// The year a decode run starts from: the whole number at the start of the
// start-year text ("2012" -> 2012, "20XX" -> 20, "" -> 0). Bounded, never
// overflows.
std::int32_t LeadingYear(std::string_view text);

}  // namespace zorv
