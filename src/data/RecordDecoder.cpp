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

// printf's "%<width>d", without a locale and without a format parser.
class LineWriter {
public:
    void Int(std::int32_t v, int width) {
        if (v >= 0 && v < 100 && width <= 2 && length_ + 2 <= out_.size()) {  // the common case
            out_[length_] = v < 10 ? (width == 2 ? ' ' : static_cast<char>('0' + v)) : static_cast<char>('0' + v / 10);
            if (v >= 10 || width == 2) {
                out_[length_ + 1] = static_cast<char>('0' + v % 10);
                length_ += 2;
            } else {
                length_ += 1;
            }
            return;
        }
        char digits[12];
        int n = 0;
        std::uint32_t magnitude = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
        do {
            digits[n++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (v < 0) digits[n++] = '-';
        for (int i = n; i < width; ++i) Char(' ');
        while (n > 0) Char(digits[--n]);
    }
    void Char(char c) {
        if (length_ < out_.size()) out_[length_++] = c;
    }
    void Text(std::string_view t) {
        for (char c : t) Char(c);
    }
    char* Data() { return out_.data(); }
    std::size_t Length() const { return length_; }

private:
    // Wider than the longest listing line (about 80 characters at the
    // extremes of every field).
    std::array<char, 160> out_;
    std::size_t length_ = 0;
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

bool DecodeRecordLine(RecordBuffer& line, RecordDecoderState& s, std::int32_t fastSampling) {
    // The listing line replaces the record in the same buffer: read from a copy.
    std::array<char, RecordBuffer::kCapacity> copy;
    const std::string_view view = line.View();
    const std::size_t n = view.size() < copy.size() ? view.size() : copy.size();
    std::memcpy(copy.data(), view.data(), n);
    const RecordDigits rec(std::string_view(copy.data(), n));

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
    const auto day = static_cast<std::int32_t>((w >> 21) & 0x1F);
    const auto hour = static_cast<std::int32_t>((w >> 16) & 0x1F);
    const auto minute = static_cast<std::int32_t>((w >> 10) & 0x3F);
    const auto second = static_cast<std::int32_t>((w >> 4) & 0x3F);

    // A month that goes back starts the next year.
    if (s.DecodeMonth < s.MonthBefore && s.DecodeYear < kYearLimit) ++s.DecodeYear;

    // Acceleration and temperature.
    const int x = rec.SignedByte(8);
    const int y = rec.SignedByte(10);
    const int z = rec.SignedByte(12);
    const int t = rec.SignedByte(14);

    // The optional fields.
    const bool hasHundredths = rec.Has(16);
    const int hundredths = hasHundredths ? rec.Byte(16) : 0;
    const char tenths = hasHundredths ? rec.DigitChar(7) : '0';
    const int extra = rec.Has(18) ? rec.Byte(18) : 0;

    // Ordering keys.
    s.PreviousTimeKey = s.TimeKey;
    s.PreviousDateKey = s.DateKey;
    s.DateKey = s.YearBits * 10'000 + s.DecodeMonth * 100 + day;
    s.TimeKey = hour * 10'000'000 + minute * 100'000 + second * 1'000 + hundredths * 10 + s.MilliDigit;

    // "%4d/%2d/%2d %2d:%2d:%2d.%2d%1d,%3d,%3d,%3d,%3d.%c[,%2d]", with
    // " -0.%c" for the byte FF and the whole part T + 1 below it.
    LineWriter out;
    out.Int(s.DecodeYear, 4);
    out.Char('/');
    out.Int(s.DecodeMonth, 2);
    out.Char('/');
    out.Int(day, 2);
    out.Char(' ');
    out.Int(hour, 2);
    out.Char(':');
    out.Int(minute, 2);
    out.Char(':');
    out.Int(second, 2);
    out.Char('.');
    out.Int(hundredths, 2);
    out.Int(s.MilliDigit, 1);
    out.Char(',');
    out.Int(x, 3);
    out.Char(',');
    out.Int(y, 3);
    out.Char(',');
    out.Int(z, 3);
    out.Char(',');
    if (t == -1) {
        out.Text(" -0");
    } else {
        out.Int(t <= -2 ? t + 1 : t, 3);
    }
    out.Char('.');
    out.Char(tenths);
    if (extra != 0) {
        out.Char(',');
        out.Int(extra, 2);
    }

    // A record whose date and time do not advance.
    if (s.PreviousTimeKey != 0 && s.PreviousTimeKey >= s.TimeKey && s.PreviousDateKey >= s.DateKey &&
        (s.DateKey != 0 || s.PreviousMonth == s.DecodeMonth)) {
        s.IrregularFound = 1;
        out.Data()[0] = kIrregularMark;
    }
    // Hundredths the logger cannot have counted.
    if (hundredths >= 100) s.IrregularFound = 1;

    // Two digits for month, day, hour, minute, second and hundredths.
    for (std::size_t pos : {5u, 8u, 11u, 14u, 17u, 20u})
        if (pos < out.Length() && out.Data()[pos] == ' ') out.Data()[pos] = '0';

    line.Assign(std::string_view(out.Data(), out.Length()));
    return s.IrregularFound != 0;
}

}  // namespace zorv
