/*
 * Turns samples into the bytes of listing lines and such lines back into samples, and keeps a
 * listing as an ordered list of entries that point at a sample or at raw bytes. Writing has two
 * paths that must give the same bytes: table lookups at fixed offsets when every field of a record
 * fits its columns, and the bounded LineOut writer for wide fields and capture rows. The parser
 * accepts only text the writer would print, so whatever it refuses is stored as raw bytes and a
 * loaded listing saves unchanged. The widest line is kept up to date as entries are added, which
 * is why the shared capture texts have to be in place before capture rows are measured.
 */
#include "core/Recording.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zorv {
namespace {

// printf's "%<width>d" (blanks before the sign) and "%.<width>d" (zeros
// after it) into a fixed buffer, without a locale or a format parser.
// Writing stops at the buffer's end.
class LineOut {
public:
    // The buffer belongs to the caller and must outlive this object. No terminating zero is
    // written, so Length() is the only record of where the text ends.
    LineOut(char* out, std::size_t capacity) : out_(out), capacity_(capacity) {}

    // "%<width>d"
    void Int(long long v, int width) {
        // Asks for two free bytes even when one digit is written; with less room the general path
        // below checks each character. With width 2, 7 gives " 7" and 42 gives "42"; with width 1,
        // 7 gives "7".
        if (v >= 0 && v < 100 && width <= 2 && length_ + 2 <= capacity_) {  // the common case
            out_[length_] = v < 10 ? (width == 2 ? ' ' : static_cast<char>('0' + v)) : static_cast<char>('0' + v / 10);
            if (v >= 10 || width == 2) {
                out_[length_ + 1] = static_cast<char>('0' + v % 10);
                length_ += 2;
            } else {
                length_ += 1;
            }
            return;
        }
        char digits[24];
        const int n = Digits(v, digits);
        // The sign counts toward the width, as in printf: -5 at width 3 has one digit and a sign,
        // so one blank is written and the result is " -5".
        for (int i = n + (v < 0 ? 1 : 0); i < width; ++i) Char(' ');
        if (v < 0) Char('-');
        for (int i = n; i > 0;) Char(digits[--i]);
    }
    // "%.<width>d"
    void ZeroPadded(long long v, int width) {
        char digits[24];
        const int n = Digits(v, digits);
        // Here the sign does not count toward the width, unlike in Int: -5 at width 2 becomes
        // "-05".
        if (v < 0) Char('-');
        for (int i = n; i < width; ++i) Char('0');
        for (int i = n; i > 0;) Char(digits[--i]);
    }
    void Char(char c) {
        if (length_ < capacity_) out_[length_++] = c;
    }
    void Text(std::string_view t) {
        // length_ never passes capacity_, so the subtraction cannot wrap. A text that is too long
        // is cut and not refused.
        const std::size_t n = std::min(t.size(), capacity_ - length_);
        if (n) std::memcpy(out_ + length_, t.data(), n);
        length_ += n;
    }
    char* Data() { return out_; }
    std::size_t Length() const { return length_; }

private:
    // The magnitude's digits, lowest first.
    static int Digits(long long v, char* digits) {
        // Negating in unsigned arithmetic keeps the lowest long long valid; negating it as a
        // signed value would overflow.
        unsigned long long magnitude =
            v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        int n = 0;
        // The body runs at least once, so 0 yields the digit "0" and not an empty number. A 64-bit
        // magnitude has at most 20 digits, which fits the callers' 24 bytes.
        do {
            digits[n++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        return n;
    }

    char* out_;
    std::size_t capacity_;
    std::size_t length_ = 0;
};

// Two digits of every number below 100.
constexpr std::array<std::array<char, 2>, 100> kTwoDigits = [] {
    std::array<std::array<char, 2>, 100> table{};
    for (int v = 0; v < 100; ++v)
        table[std::size_t(v)] = {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
    return table;
}();

// "%3d" of every value of a signed byte (index v + 128): three characters,
// four from -100 down.
struct ThreeWide {
    std::array<char, 4> text;
    // The characters of text that count. Users copy all four bytes and advance by this, so a stray
    // fourth byte is overwritten by whatever follows the number.
    std::uint8_t size;
};
constexpr std::array<ThreeWide, 256> kThreeWide = [] {
    std::array<ThreeWide, 256> table{};
    for (int v = -128; v < 128; ++v) {
        ThreeWide& w = table[std::size_t(v + 128)];
        const int magnitude = v < 0 ? -v : v;
        char digits[3];
        int n = 0;
        int m = magnitude;
        do {
            digits[n++] = static_cast<char>('0' + m % 10);
            m /= 10;
        } while (m != 0);
        // At least three characters, more if digits and sign need them: 7 gives "  7", -12 gives
        // "-12", and -100 needs four.
        const int size = n + (v < 0 ? 1 : 0) < 3 ? 3 : n + (v < 0 ? 1 : 0);
        int at = 0;
        for (int i = n + (v < 0 ? 1 : 0); i < size; ++i) w.text[std::size_t(at++)] = ' ';
        if (v < 0) w.text[std::size_t(at++)] = '-';
        while (n > 0) w.text[std::size_t(at++)] = digits[--n];
        w.size = static_cast<std::uint8_t>(size);
    }
    return table;
}();

// Whether the record's line has its fields at the fixed places: the case
// the fast writer takes.
bool PlainRecord(const Sample& s) {
    // Only the year is signed, so the other fields need just an upper bound. These bounds also
    // keep every index into kTwoDigits inside the table. Calendar validity is not tested: a month
    // of 0 passes and prints as "00".
    return s.year >= 0 && s.year <= 9999 && s.month < 100 && s.day < 100 && s.hour < 100 && s.minute < 100 &&
           s.second < 100 && s.hundredths < 100 && s.milliDigit < 10;
}

// "yyyy/mm/dd hh:mm:" of a record whose PlainRecord holds.
void WritePlainPrefix(const Sample& s, char* p) {
    // Fills exactly 17 bytes. The year is padded with blanks while the other fields are padded
    // with zeros, so year 987 starts the line with " 987/".
    const int year = s.year;
    if (year >= 1000) {
        // 2024 splits into 20 and 24, each copied as a pair from the table.
        std::memcpy(p, kTwoDigits[std::size_t(year / 100)].data(), 2);
        std::memcpy(p + 2, kTwoDigits[std::size_t(year % 100)].data(), 2);
    } else {
        p[0] = ' ';
        if (year >= 100) {
            p[1] = static_cast<char>('0' + year / 100);
            std::memcpy(p + 2, kTwoDigits[std::size_t(year % 100)].data(), 2);
        } else if (year >= 10) {
            p[1] = ' ';
            std::memcpy(p + 2, kTwoDigits[std::size_t(year)].data(), 2);
        } else {
            p[1] = ' ';
            p[2] = ' ';
            p[3] = static_cast<char>('0' + year);
        }
    }
    p[4] = '/';
    std::memcpy(p + 5, kTwoDigits[s.month].data(), 2);
    p[7] = '/';
    std::memcpy(p + 8, kTwoDigits[s.day].data(), 2);
    p[10] = ' ';
    std::memcpy(p + 11, kTwoDigits[s.hour].data(), 2);
    p[13] = ':';
    std::memcpy(p + 14, kTwoDigits[s.minute].data(), 2);
    p[16] = ':';
}

// The record's line when PlainRecord holds; what WriteRecordLine writes.
// With `last`, the date and time up to the minute come from the line before
// when they are the same.
std::size_t WritePlainRecordLine(const Sample& s, char* out, LinePrefix* last) {
    char* p = out;
    // Year, month, day, hour and minute each get bits of their own, the year in the upper 32 and
    // the others eight each, so two keys are equal only when all five fields are.
    const std::uint64_t key = (std::uint64_t(std::uint32_t(s.year)) << 32) | (std::uint64_t(s.month) << 24) |
                              (std::uint64_t(s.day) << 16) | (std::uint64_t(s.hour) << 8) | s.minute;
    // The valid flag cannot be dropped: a record with all five fields 0 has the key 0, which is
    // also the key of a LinePrefix that holds no text yet.
    if (last && last->valid && last->key == key) {
        std::memcpy(p, last->text.data(), 17);
    } else {
        WritePlainPrefix(s, p);
        if (last) {
            // Saved before the irregular mark goes into out[0] at the end. Otherwise the mark
            // would be copied into later lines of the same minute that are not irregular.
            std::memcpy(last->text.data(), p, 17);
            last->key = key;
            last->valid = true;
        }
    }
    p[17] = kTwoDigits[s.second][0];
    p[18] = kTwoDigits[s.second][1];
    p[19] = '.';
    std::memcpy(p + 20, kTwoDigits[s.hundredths].data(), 2);
    p[22] = static_cast<char>('0' + s.milliDigit);
    p[23] = ',';
    p += 24;
    const auto three = [&p](int v) {
        // Adding 128 maps -128..127 to 0..255. All four bytes are copied whatever the size, so
        // something must be written after each number; a comma or the decimal point always is.
        const ThreeWide& w = kThreeWide[std::size_t(v + 128)];
        std::memcpy(p, w.text.data(), 4);
        p += w.size;
    };
    three(s.x);
    *p++ = ',';
    three(s.y);
    *p++ = ',';
    three(s.z);
    *p++ = ',';
    // The byte -1 stands for minus zero, so lower bytes are one below the whole part they print:
    // -3 prints " -2" and -128 prints "-127". Bytes from 0 up print as they are.
    const int t = s.temperatureByte;
    if (t == -1) {
        std::memcpy(p, " -0", 3);
        p += 3;
    } else {
        three(t <= -2 ? t + 1 : t);
    }
    *p++ = '.';
    *p++ = s.tenthsDigit;
    // The value decides, not the kHasExtra flag: an extra field received as 0 leaves no trace in
    // the line. 7 prints ", 7", 42 prints ",42" and 200 prints ",200".
    if (s.extra != 0) {
        *p++ = ',';
        if (s.extra >= 100) {
            *p++ = static_cast<char>('0' + s.extra / 100);
            std::memcpy(p, kTwoDigits[s.extra % 100].data(), 2);
        } else if (s.extra >= 10) {
            std::memcpy(p, kTwoDigits[s.extra].data(), 2);
        } else {
            p[0] = ' ';
            p[1] = static_cast<char>('0' + s.extra);
        }
        // Covers the last two characters; the hundreds digit has already moved p by one.
        p += 2;
    }
    // Replaces a character and adds none, so the length and all columns stay the same.
    if (s.Irregular()) out[0] = kIrregularMark;
    return static_cast<std::size_t>(p - out);
}

// The general form of WritePlainRecordLine, for fields that overflow their columns. A field too
// wide for its column pushes the rest to the right: hundredths of 120 take three characters. A
// change to the layout has to be made in both writers, and in SampleLineLength and ParseSampleLine
// too.
void WriteRecordLine(LineOut& out, const Sample& s) {
    // "%4d/%2d/%2d %2d:%2d:%2d.%2d%1d,%3d,%3d,%3d,%3d.%c[,%2d]", with " -0"
    // for the byte FF and the whole part T + 1 below it.
    out.Int(s.year, 4);
    out.Char('/');
    // A value under ten gets a leading blank here; the loop at the end turns it into '0' by its
    // position in the line.
    out.Int(s.month, 2);
    out.Char('/');
    out.Int(s.day, 2);
    out.Char(' ');
    out.Int(s.hour, 2);
    out.Char(':');
    out.Int(s.minute, 2);
    out.Char(':');
    out.Int(s.second, 2);
    out.Char('.');
    out.Int(s.hundredths, 2);
    // One character up to 9, but two for 10 to 15, which moves the comma after it.
    out.Int(s.milliDigit, 1);
    out.Char(',');
    out.Int(s.x, 3);
    out.Char(',');
    out.Int(s.y, 3);
    out.Char(',');
    out.Int(s.z, 3);
    out.Char(',');
    const int t = s.temperatureByte;
    if (t == -1) {
        out.Text(" -0");
    } else {
        out.Int(t <= -2 ? t + 1 : t, 3);
    }
    out.Char('.');
    out.Char(s.tenthsDigit);
    if (s.extra != 0) {
        out.Char(',');
        out.Int(s.extra, 2);
    }
    if (s.Irregular()) out.Data()[0] = kIrregularMark;
    // Two digits for month, day, hour, minute, second and hundredths.
    for (std::size_t pos : {5u, 8u, 11u, 14u, 17u, 20u})
        if (pos < out.Length() && out.Data()[pos] == ' ') out.Data()[pos] = '0';
}

void WriteCaptureLine(LineOut& out, std::string_view head, long long elapsedMs, int x, int y, int z,
                      std::string_view temperature) {
    // The head supplies everything up to the colon before the seconds; a shorter head is written
    // as it is and moves the columns left.
    out.Text(head.substr(0, 17));
    // Seconds are not carried into minutes, because the head's minute is fixed for the whole
    // capture: 75250 ms prints as "75.250".
    out.ZeroPadded(elapsedMs / 1000, 2);  // "%.2d"
    out.Char('.');
    out.ZeroPadded(elapsedMs % 1000, 3);  // "%.3d"
    for (const int value : {x, y, z}) {
        out.Char(',');
        out.Int(value, 3);  // "%3d"
    }
    out.Char(',');
    out.Text(temperature);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for a character that is no hex digit; callers rely on the negative value to refuse it
// or to replace it with 0.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsLeapYear(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, since it indexes the table; LocalMs tests it before calling.
int DaysInMonth(std::int64_t year, int month) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Days from 1970-01-01 to the date (the proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Counts years from March, so that January and February belong to the year before and a leap
    // day falls at the very end of a year.
    y -= m <= 2 ? 1 : 0;
    // Rounds down for negative years too, which plain division would not: -1 gives era -1, and yoe
    // then stays within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // The days before the month in a year that starts in March: March gives 0, April (153 + 2) / 5
    // = 31.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the year becomes 1969, era is 4, yoe 369 and doy 306, so doe is 135080. 4 *
    // 146097 + 135080 is 719468, and the result is 0.
    return era * 146097 + doe - 719468;
}

}  // namespace

// ---- Sample -----------------------------------------------------------------

int Sample::TemperatureWhole() const {
    const int t = temperatureByte;
    return t == -1 ? 0 : t <= -2 ? t + 1 : t;
}

int Sample::TemperatureTenths() const {
    // A digit of 'A' to 'F' counts as 10 to 15 tenths, and a character that is no hex digit counts
    // as 0.
    const int digit = std::max(HexDigitValue(tenthsDigit), 0);
    const int t = temperatureByte;
    // The tenths point away from zero on the negative side. With the digit 5, byte -1 gives -5
    // (-0.5) and byte -3 gives (-3 + 1) * 10 - 5 = -25 (-2.5).
    if (t == -1) return -digit;
    if (t <= -2) return (t + 1) * 10 - digit;
    return t * 10 + digit;
}

std::optional<std::int64_t> Sample::LocalMs() const {
    const bool capture = Has(kCaptureLayout);
    // The month is tested before the day, because DaysInMonth needs a valid month. A capture row
    // may exceed 59 seconds, as it counts them from its start minute.
    if (year < 0 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || hundredths > 99 || milliDigit > 9 || (!capture && second > 59))
        return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, month, day);
    // A capture row's large second count simply carries over: 75 seconds after 10:00 comes out as
    // 10:01:15. The sum is 64-bit from the days on, so it does not overflow.
    return ((days * 24 + hour) * 60 + minute) * 60000 + std::int64_t{second} * 1000 + Millisecond();
}

// ---- RecordingSource ----------------------------------------------------------

std::string RecordingSource::Describe() const {
    switch (kind) {
        case Kind::Logger:
        case Kind::Capture:
            // Joins model and unit with a blank only when both are present; with neither, the
            // result is empty.
            return unit.empty() ? model : model.empty() ? unit : model + " " + unit;
        case Kind::File:
            return "file " + file;
        case Kind::None:
            break;
    }
    return {};
}

// ---- Writing and reading a line -------------------------------------------------

std::size_t RenderSampleLine(const Sample& s, const CaptureTexts& capture, char* out) {
    // Without a LinePrefix the date is formatted anew, so the call keeps no state between lines.
    if (!s.Has(Sample::kCaptureLayout) && PlainRecord(s)) return WritePlainRecordLine(s, out, nullptr);
    LineOut line(out, Recording::kLineBuffer);
    if (s.Has(Sample::kCaptureLayout)) {
        // Seconds and milliseconds are joined here and split again by the writer: second 75,
        // hundredths 25 and digit 3 give 75253 and print as "75.253". The limit on the temperature
        // text keeps the whole row within kLineBuffer.
        WriteCaptureLine(line, capture.head, std::int64_t{s.second} * 1000 + s.Millisecond(), s.x, s.y, s.z,
                         std::string_view(capture.temperature).substr(0, kMaxCaptureTemperature));
    } else {
        WriteRecordLine(line, s);
    }
    return line.Length();
}

std::size_t LineWriter::Write(const Sample& s, char* out) {
    // Lines that take the other path leave last_ untouched. It stays usable, since each plain
    // record compares its own key before reusing the text.
    if (!s.Has(Sample::kCaptureLayout) && PlainRecord(s)) return WritePlainRecordLine(s, out, &last_);
    return RenderSampleLine(s, recording_.Capture(), out);
}

std::string RenderCaptureLine(std::string_view head, long long elapsedMs, int x, int y, int z,
                              std::string_view temperature) {
    // The spare 96 bytes hold the seconds, milliseconds, three counts and separators even at their
    // longest. Unlike RenderSampleLine, this does not shorten the temperature text.
    std::string text(head.size() + temperature.size() + 96, '\0');
    LineOut line(text.data(), text.size());
    WriteCaptureLine(line, head, elapsedMs, x, y, z, temperature);
    // The string was filled with zero bytes to its full size, so it has to be cut to what was
    // written.
    text.resize(line.Length());
    return text;
}

namespace {

// A digit's value; 10 or more for any other byte.
inline unsigned DigitAt(const char* p) { return static_cast<unsigned>(static_cast<unsigned char>(*p) - '0'); }

// "%3d" or "%2d" as written: blanks, an optional '-', one to four digits.
bool PaddedAt(const char*& p, const char* end, int& value, bool& negative) {
    while (p < end && *p == ' ') ++p;
    // The sign is reported separately because "-0" has the value 0, and callers must tell it from
    // "0".
    negative = p < end && *p == '-';
    if (negative) ++p;
    int n = 0;
    value = 0;
    while (p < end && n < 5 && DigitAt(p) <= 9) {
        value = value * 10 + static_cast<int>(DigitAt(p));
        ++p;
        ++n;
    }
    if (negative) value = -value;
    // The loop reads up to five digits so that a number of five or more is noticed and refused;
    // stopping there also keeps value from overflowing. p has moved even when this returns false.
    return n > 0 && n < 5;
}

// "%3d" of a value from -128 to 127 exactly as the writer writes it: "  d",
// " -d", " dd", "-dd", "1dd", "-1dd"; with `minusZero`, " -0" too (the
// temperature byte FF).
bool ThreeAt(const char*& p, const char* end, int& value, bool& negative, bool minusZero = false) {
    // The four-character form is tried first. "-12," fails here, since a comma is no digit, and is
    // read below as the three characters "-12".
    if (end - p >= 4 && p[0] == '-' && p[1] == '1' && DigitAt(p + 2) <= 9 && DigitAt(p + 3) <= 9) {
        const int v = 100 + static_cast<int>(DigitAt(p + 2) * 10 + DigitAt(p + 3));
        // "-128" is the lowest value that fits the signed byte; "-129" is refused.
        if (v > 128) return false;
        negative = true;
        value = -v;
        p += 4;
        return true;
    }
    if (end - p < 3 || DigitAt(p + 2) > 9) return false;
    const int last = static_cast<int>(DigitAt(p + 2));
    int v = 0;
    negative = false;
    if (p[0] == '1' && DigitAt(p + 1) <= 9) {
        v = 100 + static_cast<int>(DigitAt(p + 1)) * 10 + last;
        if (v > 127) return false;
    } else if (p[0] == '-' && DigitAt(p + 1) >= 1 && DigitAt(p + 1) <= 9) {
        // The digit after the sign must not be 0: "-05" is refused because the writer prints "
        // -5".
        negative = true;
        v = static_cast<int>(DigitAt(p + 1)) * 10 + last;
    } else if (p[0] == ' ' && DigitAt(p + 1) >= 1 && DigitAt(p + 1) <= 9) {
        v = static_cast<int>(DigitAt(p + 1)) * 10 + last;
    } else if (p[0] == ' ' && p[1] == '-' && (last != 0 || minusZero)) {
        negative = true;
        v = last;
    } else if (p[0] == ' ' && p[1] == ' ') {
        v = last;
    } else {
        return false;
    }
    // For " -0" the value is 0 and only the negative flag carries the sign.
    value = negative ? -v : v;
    p += 3;
    return true;
}

}  // namespace

std::optional<Sample> ParseSampleLine(std::string_view line, int yearDigit) {
    // The shortest record line: the time, three "%3d," and "%3d.t".
    if (line.size() < 41 || line.size() > 64) return std::nullopt;
    // The length test above already puts the fixed places within the line, so the reads up to
    // place 23 need no check against end.
    const char* p = line.data();
    const char* const end = p + line.size();
    if (p[4] != '/' || p[7] != '/' || p[10] != ' ' || p[13] != ':' || p[16] != ':' || p[19] != '.' || p[23] != ',')
        return std::nullopt;
    // Only digits are required, not a sensible date: month 45 is accepted, because it is written
    // back as the same two characters.
    const bool digits = DigitAt(p + 5) <= 9 && DigitAt(p + 6) <= 9 && DigitAt(p + 8) <= 9 && DigitAt(p + 9) <= 9 &&
                        DigitAt(p + 11) <= 9 && DigitAt(p + 12) <= 9 && DigitAt(p + 14) <= 9 && DigitAt(p + 15) <= 9 &&
                        DigitAt(p + 17) <= 9 && DigitAt(p + 18) <= 9 && DigitAt(p + 20) <= 9 && DigitAt(p + 21) <= 9 &&
                        DigitAt(p + 22) <= 9;
    if (!digits) return std::nullopt;
    const auto two = [p](int i) { return static_cast<int>(DigitAt(p + i) * 10 + DigitAt(p + i + 1)); };
    Sample s;
    // The year, "%4d"; an irregular record's mark hides its first digit.
    // "%4d" writes no leading zeros; under the mark three digits are the
    // last three of a year of four.
    const bool irregular = p[0] == kIrregularMark;
    // An irregular line's first byte is the mark, so the year is read from the second one.
    int from = irregular ? 1 : 0;
    const bool threeDigits = irregular && DigitAt(p + 1) <= 9 && DigitAt(p + 2) <= 9 && DigitAt(p + 3) <= 9;
    if (!threeDigits) {
        while (from < 4 && p[from] == ' ') ++from;
        if (from == 4 || (p[from] == '0' && from < 3)) return std::nullopt;
    }
    // A year with fewer digits has its blanks skipped by now: " 987" starts at 1. "0987" was
    // refused, as the writer would print a blank there, while "   0" is a valid year 0.
    for (int i = from; i < 4; ++i) {
        if (DigitAt(p + i) > 9) return std::nullopt;
        s.year = s.year * 10 + static_cast<int>(DigitAt(p + i));
    }
    // The mark followed by "024" with yearDigit 2 gives 24 + 2000 = 2024. A yearDigit outside 1 to
    // 9 is replaced by 2. A wrong guess changes the year but not the bytes written back, since the
    // mark covers that digit again.
    if (threeDigits) s.year += (yearDigit >= 1 && yearDigit <= 9 ? yearDigit : 2) * 1000;
    s.month = static_cast<std::uint8_t>(two(5));
    s.day = static_cast<std::uint8_t>(two(8));
    s.hour = static_cast<std::uint8_t>(two(11));
    s.minute = static_cast<std::uint8_t>(two(14));
    s.second = static_cast<std::uint16_t>(two(17));
    s.hundredths = static_cast<std::uint8_t>(two(20));
    s.milliDigit = static_cast<std::uint8_t>(DigitAt(p + 22));
    // The text shows digits in these places whether or not the record carried the fields, so the
    // flags are set for every line read.
    s.flags = static_cast<std::uint8_t>(Sample::kHasHundredths | Sample::kHasMilliDigit | Sample::kHasTemperature |
                                        (irregular ? Sample::kIrregular : 0));

    p += 24;
    int v;
    bool negative;
    std::int8_t* axes[] = {&s.x, &s.y, &s.z};
    for (std::int8_t* axis : axes) {
        // The order of the tests matters: p is compared with end before the comma is read, and the
        // last test also steps past it.
        if (!ThreeAt(p, end, v, negative) || v < -128 || v > 127 || p == end || *p++ != ',') return std::nullopt;
        *axis = static_cast<std::int8_t>(v);
    }
    // " -0" is the byte FF; a whole part W below it is the byte W - 1.
    if (!ThreeAt(p, end, v, negative, true) || p == end || *p++ != '.') return std::nullopt;
    // Undoes the writer's shift: "-2" becomes the byte -3, and " -0", with value 0 and negative
    // set, becomes -1.
    const int byte = negative ? v - 1 : v;
    // A whole part of "-128" would need the byte -129 and is refused; the writer prints nothing
    // below -127.
    if (byte < -128 || byte > 127 || p == end) return std::nullopt;
    s.temperatureByte = static_cast<std::int8_t>(byte);
    s.tenthsDigit = *p++;
    // The character is stored as it stands and only tested here, so upper and lower case hex
    // digits both survive a round trip.
    if (HexDigitValue(s.tenthsDigit) < 0) return std::nullopt;
    if (p < end && *p == ',') {
        // "%2d" of 1 to 255: " d", "dd", "ddd", no leading zero.
        ++p;
        // The extra field ends the line, so the number of bytes left decides which form it can
        // have.
        const auto n = end - p;
        if (n == 2 && p[0] == ' ' && DigitAt(p + 1) >= 1 && DigitAt(p + 1) <= 9) {
            v = static_cast<int>(DigitAt(p + 1));
        } else if ((n == 2 || n == 3) && DigitAt(p) >= 1 && DigitAt(p) <= 9 && DigitAt(p + 1) <= 9 &&
                   (n == 2 || DigitAt(p + 2) <= 9)) {
            v = static_cast<int>(DigitAt(p) * 10 + DigitAt(p + 1));
            if (n == 3) v = v * 10 + static_cast<int>(DigitAt(p + 2));
            if (v > 255) return std::nullopt;
        } else {
            // This also refuses a written 0, because the writer leaves the field out when it is 0.
            return std::nullopt;
        }
        p = end;
        s.extra = static_cast<std::uint8_t>(v);
        s.Set(Sample::kHasExtra, true);
    }
    // Bytes left over mean the line would not be written back in full, so it is no record line.
    if (p != end) return std::nullopt;
    return s;
}

bool ParseTemperatureText(std::string_view text, Sample& s) {
    const char* p = text.data();
    const char* const end = p + text.size();
    int whole;
    bool negative;
    // More lenient than ParseSampleLine, as any number of blanks may come first: both " 25.3" and
    // "-0.5" are read. The latter gives whole 0 with negative set, and so the byte -1.
    if (!PaddedAt(p, end, whole, negative) || p == end || *p++ != '.') return false;
    // Exactly one decimal digit must follow the point and end the text; hex digits are not taken
    // here.
    if (p == end || DigitAt(p) > 9 || p + 1 != end) return false;
    const int byte = negative ? whole - 1 : whole;
    if (byte < -128 || byte > 127) return false;
    // s is first changed here, so a text that is refused leaves the sample as it was.
    s.temperatureByte = static_cast<std::int8_t>(byte);
    s.tenthsDigit = *p;
    s.Set(Sample::kHasTemperature, true);
    return true;
}

// ---- Recording --------------------------------------------------------------------

const Sample* Recording::SampleAt(std::size_t entry) const {
    // The entry must be below Count(). The pointer leads into samples_ and is good only until
    // samples are added or cleared.
    const std::uint32_t e = entries_[entry];
    return (e & kRawBit) ? nullptr : &samples_[e];
}

std::string_view Recording::RawAt(std::size_t entry) const {
    const std::uint32_t e = entries_[entry];
    // An empty result can also be an empty raw line; IsSample tells the two apart.
    if (!(e & kRawBit)) return {};
    const std::uint32_t i = e & ~kRawBit;
    const std::uint32_t begin = i == 0 ? 0 : rawEnds_[i - 1];
    return std::string_view(rawBytes_).substr(begin, rawEnds_[i] - begin);
}

std::string_view Recording::LineView(std::size_t entry, char* buffer) const {
    // A sample's view points into the caller's buffer and lasts until that is reused; a raw line's
    // view points into rawBytes_ and leaves the buffer untouched.
    if (const Sample* s = SampleAt(entry)) return {buffer, RenderSampleLine(*s, capture_, buffer)};
    return RawAt(entry);
}

void Recording::AppendLine(std::size_t entry, std::string& out) const {
    char buffer[kLineBuffer];
    out.append(LineView(entry, buffer));
}

std::string Recording::Line(std::size_t entry) const {
    char buffer[kLineBuffer];
    return std::string(LineView(entry, buffer));
}

std::size_t Recording::SampleLineLength(const Sample& s) const {
    // Lines without fixed places are rendered just to be measured; the rest are added up without
    // writing them.
    if (s.Has(Sample::kCaptureLayout) || !PlainRecord(s)) {
        char buffer[kLineBuffer];
        return RenderSampleLine(s, capture_, buffer);
    }
    const auto three = [](int v) -> std::size_t { return kThreeWide[std::size_t(v + 128)].size; };
    const int t = s.temperatureByte;
    // Must agree with WritePlainRecordLine. For x 5, y -12, z -100, byte 25 and no extra field: 24
    // + 3 + 1 + 3 + 1 + 4 + 1 + 3 + 2 = 42, the last 2 being the point and the tenths digit.
    return 24 + three(s.x) + 1 + three(s.y) + 1 + three(s.z) + 1 + (t == -1 ? 3 : three(t <= -2 ? t + 1 : t)) + 2 +
           (s.extra == 0     ? 0
            : s.extra >= 100 ? 4
                             : 3);
}

std::size_t Recording::LineLength(std::size_t entry) const {
    if (const Sample* s = SampleAt(entry)) return SampleLineLength(*s);
    return RawAt(entry).size();
}

void Recording::SetCapture(CaptureTexts texts) {
    capture_ = std::move(texts);
    if (capture_.head.size() > 17) capture_.head.resize(17);
    static constexpr std::string_view kShape = "0000/00/00 00:00:";
    captureHeadFixed_ = capture_.head.size() == kShape.size();
    // A '0' in the shape stands for any digit, other characters must match exactly, and the first
    // mismatch ends the loop.
    for (std::size_t i = 0; captureHeadFixed_ && i < kShape.size(); ++i)
        captureHeadFixed_ = kShape[i] == '0' ? IsDigit(capture_.head[i]) : capture_.head[i] == kShape[i];
    // The capture's rows are written with the new texts.
    widest_ = 0;
    // Measures every entry anew, since shorter texts can make the widest line narrower. The cost
    // grows with the size of the listing.
    for (std::size_t i = 0; i < Count(); ++i) widest_ = std::max(widest_, LineLength(i));
}

bool Recording::FixedColumns(const Sample& s) const {
    // A capture row reaches 100 seconds after its start minute and then takes three digits, which
    // moves everything behind them.
    if (s.hundredths > 99 || s.milliDigit > 9 || s.second > 99) return false;
    if (s.Has(Sample::kCaptureLayout)) return captureHeadFixed_;
    return s.year >= 0 && s.year <= 9999 && s.month <= 99 && s.day <= 99 && s.hour <= 99 && s.minute <= 99;
}

void Recording::AddSample(const Sample& s) {
    // The size before the push is the index the new sample will get, so this line has to come
    // first.
    entries_.push_back(static_cast<std::uint32_t>(samples_.size()));
    samples_.push_back(s);
    widest_ = std::max(widest_, SampleLineLength(s));
}

bool Recording::SameAsLastRaw(std::string_view bytes) const {
    if (rawEnds_.empty()) return false;
    const std::size_t last = rawEnds_.size() - 1;
    const std::uint32_t begin = last == 0 ? 0 : rawEnds_[last - 1];
    // The last raw line reaches to the end of rawBytes_, so its end need not be looked up.
    return std::string_view(rawBytes_).substr(begin) == bytes;
}

void Recording::AddRaw(std::string_view bytes) {
    // The marker lines repeat before every record: one copy serves them all.
    if (!SameAsLastRaw(bytes)) {
        // The bytes go in before the end is recorded, since the new size is that end.
        rawBytes_.append(bytes);
        rawEnds_.push_back(static_cast<std::uint32_t>(rawBytes_.size()));
    }
    // Points at the last raw line, whether it was just added or is being reused. Samples may lie
    // between the repeats, as only raw lines are compared.
    entries_.push_back(kRawBit | static_cast<std::uint32_t>(rawEnds_.size() - 1));
    widest_ = std::max(widest_, bytes.size());
}

void Recording::AddLine(std::string_view bytes) {
    int yearDigit = 2;
    if (!samples_.empty()) {
        const std::int32_t y = samples_.back().year;
        // After a sample of 1998 the hidden digit is taken as 1, so the mark and "998" read as
        // 1998.
        if (y >= 1000 && y <= 9999) yearDigit = y / 1000;
    }
    // The reader takes only what the writer writes: a line it reads is
    // written back to the same bytes.
    if (const std::optional<Sample> s = ParseSampleLine(bytes, yearDigit)) {
        entries_.push_back(static_cast<std::uint32_t>(samples_.size()));
        samples_.push_back(*s);
        // The line's own length will do, as the sample is written back to the same number of
        // bytes.
        widest_ = std::max(widest_, bytes.size());
        return;
    }
    AddRaw(bytes);
}

void Recording::Append(const Recording& more) {
    const bool hasCapture = std::any_of(more.samples_.begin(), more.samples_.end(),
                                        [](const Sample& s) { return s.Has(Sample::kCaptureLayout); });
    // Done before the samples are added, so that AddSample measures capture rows with the texts
    // they will be written with. Capture rows already here take on the new texts as well.
    if (hasCapture) SetCapture(more.capture_);
    if (more.source.kind != RecordingSource::Kind::None) {
        countsPerG = more.countsPerG;
        startYear = more.startYear;
        source = more.source;
    }
    entries_.reserve(entries_.size() + more.entries_.size());
    samples_.reserve(samples_.size() + more.samples_.size());
    for (std::size_t i = 0; i < more.Count(); ++i) {
        if (const Sample* s = more.SampleAt(i)) {
            AddSample(*s);
        } else {
            // Going through AddRaw gives the bytes a place in this recording's own storage and
            // merges repeats again.
            AddRaw(more.RawAt(i));
        }
    }
}

// Resets the public fields, the capture texts and the widest line too, not just the entries.
void Recording::Clear() { *this = Recording{}; }

void Recording::Reserve(std::size_t entries, std::size_t samples) {
    entries_.reserve(entries);
    samples_.reserve(samples);
}

Recording Recording::Slice(std::size_t first, std::size_t count) const {
    Recording part;
    part.countsPerG = countsPerG;
    part.startYear = startYear;
    part.source = source;
    part.SetCapture(capture_);
    // Limiting count first lets a caller pass a huge value for "the rest" without the sum
    // wrapping. With 10 entries, first 8 and count 5, the end is 10 and two entries are copied; a
    // first at or past the end gives no entries.
    const std::size_t end = std::min(Count(), first + std::min(count, Count()));
    for (std::size_t i = first; i < end; ++i) {
        if (const Sample* s = SampleAt(i)) {
            part.AddSample(*s);
        } else {
            part.AddRaw(RawAt(i));
        }
    }
    return part;
}

std::size_t Recording::HeapBytes() const {
    // Counts reserved capacity and not just what is in use. A rawBytes_ capacity of 15 or less
    // adds nothing, and the strings in source are left out.
    return entries_.capacity() * sizeof(std::uint32_t) + samples_.capacity() * sizeof(Sample) +
           rawEnds_.capacity() * sizeof(std::uint32_t) + (rawBytes_.capacity() > 15 ? rawBytes_.capacity() + 1 : 0) +
           capture_.head.capacity() + capture_.temperature.capacity();
}

}  // namespace zorv
