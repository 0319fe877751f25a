#pragma once
// A recording as values: the logger's samples with their date and time,
// X, Y, Z counts, temperature and the optional fields as they came, and the
// lines of a listing that are no samples (headers, the irregular-record
// marker lines, a short line the logger sent before its records, a
// capture's closing line, anything a hand-edited file holds), kept as their
// bytes. The listing is a sequence of entries, each a sample or raw bytes;
// a sample's line is written from its values (RenderSampleLine), so the
// listing shows and saves exactly the bytes the decoder has always written.
//
// Samples are packed (20 bytes each): a full record store of 72,020 samples
// costs about 1.7 MB with its entries.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

// The byte that replaces the year's first digit of an irregular record.
inline constexpr char kIrregularMark = '\x81';
// The line the listing shows before every record from the first irregular
// one on: "//↓Irregular Record //" in Shift-JIS.
inline constexpr std::string_view kIrregularMarkerLine = "//\x81\xabIrregular Record //";

// One sample. Fields hold what the logger sent, also where it is no valid
// date (a month of 0, a day of 31 in April): the listing prints them so.
struct Sample {
    enum Flag : std::uint8_t {
        kHasHundredths = 1,    // the record carried its hundredths (and the tenths digit)
        kHasExtra = 2,         // the record carried its extra field
        kHasMilliDigit = 4,    // the millisecond digit was read (millisecond modes)
        kIrregular = 8,        // its time does not advance on the record before (the 0x81 mark)
        kCaptureLayout = 16,   // an online capture's row: written in the capture's layout
        kHasTemperature = 32,  // the temperature is known (always for a record)
    };

    std::int32_t year = 0;        // the year the listing prints
    std::uint8_t month = 0;       // 0-15 as received
    std::uint8_t day = 0;         // 0-31
    std::uint8_t hour = 0;        // 0-31
    std::uint8_t minute = 0;      // 0-63
    std::uint16_t second = 0;     // 0-63; a capture row: seconds since its start minute
    std::uint8_t hundredths = 0;  // 0-255 as received (0 when absent)
    std::uint8_t milliDigit = 0;  // 0-15 (0 when absent)
    std::int8_t x = 0;            // counts
    std::int8_t y = 0;
    std::int8_t z = 0;
    std::int8_t temperatureByte = 0;  // the whole part as sent: FF prints -0, FD prints -2
    std::uint8_t extra = 0;           // 0-255 (0 when absent; the listing prints it when not 0)
    char tenthsDigit = '0';           // the tenths digit as sent (a hex digit)
    std::uint8_t flags = 0;

    bool Has(Flag f) const { return (flags & f) != 0; }
    void Set(Flag f, bool on) { flags = static_cast<std::uint8_t>(on ? flags | f : flags & ~f); }
    bool Irregular() const { return Has(kIrregular); }

    // Whole degrees as the listing prints them (the tenth dropped, toward 0).
    int TemperatureWhole() const;
    // Temperature in tenths of a degree: 25.3 -> 253, -0.5 -> -5, -2.5 -> -25.
    int TemperatureTenths() const;
    // The milliseconds the listing prints after the second: hundredths
    // followed by the millisecond digit.
    int Millisecond() const { return hundredths * 10 + milliDigit; }
    // Milliseconds since 1970-01-01 00:00 on the logger's clock (no time
    // zone); nothing when the fields are no valid date and time.
    std::optional<std::int64_t> LocalMs() const;
};
static_assert(sizeof(Sample) == 20, "a sample stays packed");

// Where a recording came from.
struct RecordingSource {
    enum class Kind : std::uint8_t { None, Logger, Capture, File };
    Kind kind = Kind::None;
    std::string model;  // the logger's model text
    std::string unit;   // its unit number
    std::string file;   // the file it was loaded from

    // "QRD-1 0012", "file run1.csv", "" (UTF-8).
    std::string Describe() const;
};

// What an online capture's lines share: the start text (up to the colon
// before the seconds) and the temperature text read before it began.
struct CaptureTexts {
    std::string head;         // at most 17 bytes
    std::string temperature;  // as the capture writes it, e.g. " 25.3"
};
// The longest temperature text a capture sample's line is written with.
inline constexpr std::size_t kMaxCaptureTemperature = 100;

class Recording {
public:
    // What the samples mean.
    std::int32_t countsPerG = 0;  // counts per 1 G; 0: not known
    std::int32_t startYear = 0;   // the year a download started from
    RecordingSource source;

    // ---- Entries: the listing's lines in order -----------------------------
    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    bool IsSample(std::size_t entry) const { return (entries_[entry] & kRawBit) == 0; }
    // The entry's sample; nullptr for raw bytes.
    const Sample* SampleAt(std::size_t entry) const;
    // The entry's bytes when it is raw; empty for a sample.
    std::string_view RawAt(std::size_t entry) const;
    // The entry's line: a sample's rendered line, raw bytes as they are.
    void AppendLine(std::size_t entry, std::string& out) const;
    std::string Line(std::size_t entry) const;
    // The line in `buffer` when it must be rendered (at least kLineBuffer
    // bytes), or the raw bytes in place.
    static constexpr std::size_t kLineBuffer = 160;
    std::string_view LineView(std::size_t entry, char* buffer) const;
    std::size_t LineLength(std::size_t entry) const;
    // The length of the longest line.
    std::size_t WidestLine() const { return widest_; }

    // ---- Samples ----------------------------------------------------------
    const std::vector<Sample>& Samples() const { return samples_; }
    std::size_t SampleCount() const { return samples_.size(); }
    // A count in g.
    double InG(int counts) const { return countsPerG > 0 ? double(counts) / countsPerG : 0.0; }
    // The capture's shared texts, for samples in the capture layout.
    const CaptureTexts& Capture() const { return capture_; }
    void SetCapture(CaptureTexts texts);
    // Whether the sample's line has the fixed columns of a listing line: the
    // day, hours, minutes, seconds and milliseconds at places 8, 11, 14, 17
    // and 20 as two, two, two, two and three digits, the first comma at 23.
    bool FixedColumns(const Sample& s) const;

    // ---- Building ---------------------------------------------------------
    void AddSample(const Sample& s);
    void AddRaw(std::string_view bytes);
    // A line of a listing file: a sample when it reads as a record line that
    // writes back to exactly these bytes, else raw bytes.
    void AddLine(std::string_view bytes);
    // Every entry of `more` after these; its capture texts come along when
    // it has capture samples, and its description (counts per G, start
    // year, source) when it names a source.
    void Append(const Recording& more);
    void Clear();
    void Reserve(std::size_t entries, std::size_t samples);
    // Entries first .. first + count - 1 (as far as there are).
    Recording Slice(std::size_t first, std::size_t count) const;

    // Heap bytes held (for measuring).
    std::size_t HeapBytes() const;

private:
    static constexpr std::uint32_t kRawBit = 0x8000'0000u;
    bool SameAsLastRaw(std::string_view bytes) const;
    std::size_t SampleLineLength(const Sample& s) const;

    std::vector<std::uint32_t> entries_;  // sample index, or kRawBit | raw index
    std::vector<Sample> samples_;
    std::string rawBytes_;                // every raw line's bytes, end to end
    std::vector<std::uint32_t> rawEnds_;  // where each raw line ends in rawBytes_
    CaptureTexts capture_;
    bool captureHeadFixed_ = false;  // the head is "dddd/dd/dd dd:dd:"
    std::size_t widest_ = 0;
};

// ---- The one writer of a sample's line ----------------------------------

// A record's listing line:
//   "%4d/%2d/%2d %2d:%2d:%2d.%2d%1d,%3d,%3d,%3d,%3d.%c[,%2d]"
// with " -0" for the whole part of the byte FF and T + 1 below it, the extra
// field only when not 0, the mark 0x81 in place of the year's first digit
// of an irregular record, and blanks at 5, 8, 11, 14, 17 and 20 made '0'.
// An online capture's row: the head, the elapsed seconds ("%.2d") and
// milliseconds ("%.3d"), X, Y, Z ("%3d") and the temperature text.
// Writes into `out` (at least Recording::kLineBuffer bytes); returns the length.
std::size_t RenderSampleLine(const Sample& s, const CaptureTexts& capture, char* out);

// The date and time up to the minute of the line written last.
struct LinePrefix {
    std::uint64_t key = 0;
    std::array<char, 17> text{};
    bool valid = false;
};

// Writes the lines of a recording's samples one after another, as
// RenderSampleLine writes them (the date and time up to the minute are
// taken from the line before when they are the same).
class LineWriter {
public:
    explicit LineWriter(const Recording& recording) : recording_(recording) {}
    std::size_t Write(const Sample& s, char* out);

private:
    const Recording& recording_;
    LinePrefix last_;
};

// A capture row's line from its parts (`elapsedMs` since the head's minute).
std::string RenderCaptureLine(std::string_view head, long long elapsedMs, int x, int y, int z,
                              std::string_view temperature);

// A listing line read back into a sample (the download's layout, a year of
// at most four digits, hundredths below 100); nothing when it is no record
// line as RenderSampleLine writes one, so that a sample read is written
// back to exactly its bytes. `yearDigit` stands for the year's first digit
// that an irregular record's mark hides.
std::optional<Sample> ParseSampleLine(std::string_view line, int yearDigit = 2);

// A temperature text as a capture shows it (" 25.3", "-0.5") as the
// whole-part byte and tenths digit of a sample; nothing for another text.
bool ParseTemperatureText(std::string_view text, Sample& s);

}  // namespace zorv
