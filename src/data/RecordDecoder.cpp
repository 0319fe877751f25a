#include "data/RecordDecoder.h"

#include <array>
#include <cstring>

namespace zorv {
namespace {

// Years are read from the logger's text; keep them far from overflow.
constexpr std::int32_t kYearLimit = 999'999'999;

// The value of every byte as a hex digit, -1 for the bytes that are none.
constexpr std::array<signed char, 256> kHexValues = [] {
    std::array<signed char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[static_cast<std::size_t>(c)] = static_cast<signed char>(c >= '0' && c <= '9'   ? c - '0'
                                                                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                                                             : -1);
    }
    return table;
}();

constexpr int HexValue(char c) { return kHexValues[static_cast<unsigned char>(c)]; }

// Reads the record's digits; a position past the end or a character that is
// not a hex digit reads as 0.
class RecordDigits {
public:
    explicit RecordDigits(std::string_view record) : record_(record) {}

    bool Has(std::size_t i) const { return i < record_.size(); }
    int Digit(std::size_t i) const {
        if (!Has(i)) return 0;
        const int v = HexValue(record_[i]);
        return v < 0 ? 0 : v;
    }
    int Byte(std::size_t i) const { return Digit(i) * 16 + Digit(i + 1); }
    int SignedByte(std::size_t i) const {
        const int b = Byte(i);
        return b >= 128 ? b - 256 : b;
    }
    // The character itself when it is a hex digit, '0' otherwise.
    char DigitChar(std::size_t i) const { return Has(i) && HexValue(record_[i]) >= 0 ? record_[i] : '0'; }

private:
    std::string_view record_;
};

}  // namespace

void RecordDecoderState::StartRun(std::int32_t year) {
    *this = RecordDecoderState{};
    DecodeYear = year < 0 ? 0 : (year > kYearLimit ? kYearLimit : year);
}

std::int32_t LeadingYear(std::string_view text) {
    std::int32_t year = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        year = year >= kYearLimit / 10 ? kYearLimit : year * 10 + (c - '0');
    }
    return year;
}

Sample DecodeRecord(std::string_view record, RecordDecoderState& s, std::int32_t fastSampling) {
    const RecordDigits rec(record.substr(0, RecordBuffer::kCapacity));

    // The packed date and time.
    const std::uint32_t w = (static_cast<std::uint32_t>(rec.Byte(0)) << 24) |
                            (static_cast<std::uint32_t>(rec.Byte(2)) << 16) |
                            (static_cast<std::uint32_t>(rec.Byte(4)) << 8) | static_cast<std::uint32_t>(rec.Byte(6));

    // The millisecond digit, only in the millisecond sampling modes.
    s.MilliDigit = fastSampling ? rec.Digit(20) : 0;

    // Year field and its wrap from 3 to 0.
    s.PreviousMonth = s.DecodeMonth;
    s.PreviousYearBits = s.YearBits;
    s.YearBits = static_cast<std::int32_t>((w >> 26) & 0x3);
    if (s.YearBits == 0 && s.PreviousYearBits == 3) s.YearWrap = 4;
    s.YearBits |= s.YearWrap;

    // Month, day and time of day.
    s.DecodeMonth = static_cast<std::int32_t>(w >> 28);
    Sample out;
    out.month = static_cast<std::uint8_t>(s.DecodeMonth);
    out.day = static_cast<std::uint8_t>((w >> 21) & 0x1F);
    out.hour = static_cast<std::uint8_t>((w >> 16) & 0x1F);
    out.minute = static_cast<std::uint8_t>((w >> 10) & 0x3F);
    out.second = static_cast<std::uint16_t>((w >> 4) & 0x3F);

    // A month that goes back starts the next year.
    if (s.DecodeMonth < s.MonthBefore && s.DecodeYear < kYearLimit) ++s.DecodeYear;
    out.year = s.DecodeYear;

    // Acceleration and temperature.
    out.x = static_cast<std::int8_t>(rec.SignedByte(8));
    out.y = static_cast<std::int8_t>(rec.SignedByte(10));
    out.z = static_cast<std::int8_t>(rec.SignedByte(12));
    out.temperatureByte = static_cast<std::int8_t>(rec.SignedByte(14));
    out.Set(Sample::kHasTemperature, true);

    // The optional fields.
    const bool hasHundredths = rec.Has(16);
    out.Set(Sample::kHasHundredths, hasHundredths);
    out.hundredths = static_cast<std::uint8_t>(hasHundredths ? rec.Byte(16) : 0);
    out.tenthsDigit = hasHundredths ? rec.DigitChar(7) : '0';
    out.Set(Sample::kHasExtra, rec.Has(18));
    out.extra = static_cast<std::uint8_t>(rec.Has(18) ? rec.Byte(18) : 0);
    out.Set(Sample::kHasMilliDigit, fastSampling && rec.Has(20));
    out.milliDigit = static_cast<std::uint8_t>(s.MilliDigit);

    // Ordering keys.
    s.PreviousTimeKey = s.TimeKey;
    s.PreviousDateKey = s.DateKey;
    s.DateKey = s.YearBits * 10'000 + s.DecodeMonth * 100 + out.day;
    s.TimeKey = out.hour * 10'000'000 + out.minute * 100'000 + out.second * 1'000 + out.hundredths * 10 + s.MilliDigit;

    // A record whose date and time do not advance.
    if (s.PreviousTimeKey != 0 && s.PreviousTimeKey >= s.TimeKey && s.PreviousDateKey >= s.DateKey &&
        (s.DateKey != 0 || s.PreviousMonth == s.DecodeMonth)) {
        s.IrregularFound = 1;
        out.Set(Sample::kIrregular, true);
    }
    // Hundredths the logger cannot have counted.
    if (out.hundredths >= 100) s.IrregularFound = 1;
    return out;
}

bool DecodeRecordLine(RecordBuffer& line, RecordDecoderState& s, std::int32_t fastSampling) {
    const Sample sample = DecodeRecord(line.View(), s, fastSampling);
    char out[Recording::kLineBuffer];
    line.Assign(std::string_view(out, RenderSampleLine(sample, CaptureTexts{}, out)));
    return s.IrregularFound != 0;
}

}  // namespace zorv
