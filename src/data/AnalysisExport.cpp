#include "data/AnalysisExport.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "core/Listing.h"
#include "data/ListingFile.h"
#include "data/RecordDecoder.h"
#include "platform/PlatformError.h"

namespace zorv {
namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A whole number with an optional sign, blanks around it allowed.
std::optional<int> Whole(std::string_view field) {
    field = Trim(field);
    if (field.empty() || field.size() > 9) return std::nullopt;
    int value = 0;
    const char* begin = field.data() + (field.front() == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(begin, field.data() + field.size(), value);
    if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

// "-3.5", " 25.0": digits, a point and one tenth.
bool Temperature(std::string_view field, std::string_view& text) {
    text = Trim(field);
    std::string_view t = text;
    if (!t.empty() && t.front() == '-') t.remove_prefix(1);
    const std::size_t point = t.find('.');
    if (point == 0 || point == std::string_view::npos || t.size() != point + 2 || !Digit(t.back())) return false;
    for (std::size_t i = 0; i < point; ++i)
        if (!Digit(t[i])) return false;
    return true;
}

// "2026/03/04 05:06:00.000" (the first character may be the irregular
// mark in place of the year's first digit) as "2026-03-04T05:06:00.000".
bool IsoTime(std::string_view field, char yearDigit, std::string& out) {
    static constexpr std::string_view kShape = "0000/00/00 00:00:00.000";
    if (field.size() != kShape.size()) return false;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        if (i == 0 && field[0] == kIrregularMark) continue;
        if (kShape[i] == '0' ? !Digit(field[i]) : field[i] != kShape[i]) return false;
    }
    const std::size_t at = out.size();
    out.append(field);
    if (field[0] == kIrregularMark) out[at] = yearDigit;
    out[at + 4] = '-';
    out[at + 7] = '-';
    out[at + 10] = 'T';
    return true;
}

std::optional<int> CountsPerG(std::string_view header) {
    const std::size_t at = header.find("@1G=");
    if (header.rfind("Start Year=", 0) != 0 || at == std::string_view::npos) return std::nullopt;
    std::string_view digits = header.substr(at + 4);
    std::size_t n = 0;
    while (n < digits.size() && n < 6 && Digit(digits[n])) ++n;
    return Whole(digits.substr(0, n));
}

QString LineProblem(std::size_t index, std::string_view line) {
    const QString text =
        QString::fromLatin1(line.data(), static_cast<qsizetype>(std::min<std::size_t>(line.size(), 60)));
    return QCoreApplication::translate("AnalysisExport", "line %1 is not a record of a download: \"%2\"")
        .arg(index + 1)
        .arg(text);
}

}  // namespace

std::string CountsInG(int counts, int countsPerG) {
    // The fewest decimals that divide exactly, at most six (then rounded).
    std::int64_t scale = 1;
    int decimals = 0;
    while (decimals < 6 && (static_cast<std::int64_t>(counts) * scale) % countsPerG != 0) {
        scale *= 10;
        ++decimals;
    }
    const std::int64_t scaled = static_cast<std::int64_t>(counts) * scale;
    std::int64_t q = scaled / countsPerG;
    const std::int64_t r = scaled % countsPerG;
    if (2 * (r < 0 ? -r : r) >= countsPerG) q += scaled < 0 ? -1 : 1;  // half away from zero
    const bool negative = q < 0;
    std::string digits = std::to_string(negative ? -q : q);
    if (decimals > 0) {
        if (digits.size() <= static_cast<std::size_t>(decimals))
            digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
    }
    return negative ? "-" + digits : digits;
}

namespace {

// Two digits of a number below 100.
void Two(std::string& out, int v) {
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

// Whether the export reads the sample's values: a record in the download's
// layout whose line has the fixed columns, a four-digit year and a tenths
// digit. Its row is then the one its line would give.
bool ReadsValues(const Recording& r, const Sample& s) {
    return !s.Has(Sample::kCaptureLayout) && s.year >= 1000 && s.year <= 9999 && r.FixedColumns(s) &&
           s.tenthsDigit >= '0' && s.tenthsDigit <= '9';
}

// Whether the line has a fifth field after the time (a sixth comma-separated one).
bool HasFifthField(const Recording& r, std::size_t i, char* buffer) {
    if (const Sample* s = r.SampleAt(i); s && !s->Has(Sample::kCaptureLayout)) return s->extra != 0;
    const std::string_view line = r.LineView(i, buffer);
    return std::count(line.begin(), line.end(), ',') >= 5;
}

void SampleRow(const Sample& s, int cpg, bool rh, char& yearDigit, std::string& out) {
    // "2026-03-04T05:06:00.000"; an irregular record's year keeps the first
    // digit of the record before it, as its line hides its own.
    if (!s.Irregular()) yearDigit = static_cast<char>('0' + s.year / 1000);
    out += yearDigit;
    out += static_cast<char>('0' + s.year / 100 % 10);
    Two(out, s.year % 100);
    out += '-';
    Two(out, s.month);
    out += '-';
    Two(out, s.day);
    out += 'T';
    Two(out, s.hour);
    out += ':';
    Two(out, s.minute);
    out += ':';
    Two(out, s.second);
    out += '.';
    Two(out, s.hundredths);
    out += static_cast<char>('0' + s.milliDigit);
    for (const int counts : {int{s.x}, int{s.y}, int{s.z}}) {
        out += ',';
        out += CountsInG(counts, cpg);
    }
    out += ',';
    if (s.temperatureByte == -1) out += '-';
    out += std::to_string(s.TemperatureWhole());
    out += '.';
    out += s.tenthsDigit;
    if (rh) {
        out += ',';
        if (s.extra != 0) out += std::to_string(s.extra);
    }
    out += s.Irregular() ? ",1\r\n" : ",0\r\n";
}

// A line read by its text; false when it is no record line.
bool TextRow(std::string_view line, int cpg, bool rh, char& yearDigit, std::string& out) {
    std::array<std::string_view, 6> f{};
    std::size_t count = 0, start = 0;
    for (std::size_t p = 0; p <= line.size() && count < f.size(); ++p)
        if (p == line.size() || line[p] == ',') {
            f[count++] = line.substr(start, p - start);
            start = p + 1;
        }
    const bool complete = start > line.size();  // no text left after the last field
    std::string_view temperature;
    const auto x = Whole(f[1]), y = Whole(f[2]), z = Whole(f[3]);
    const std::optional<int> humidity = count == 6 ? Whole(f[5]) : std::optional<int>(0);
    if (!complete || count < 5 || !x || !y || !z || !humidity || !Temperature(f[4], temperature) ||
        !IsoTime(f[0], yearDigit, out))
        return false;
    const bool irregular = line[0] == kIrregularMark;
    if (!irregular) yearDigit = line[0];
    out += ',';
    out += CountsInG(*x, cpg);
    out += ',';
    out += CountsInG(*y, cpg);
    out += ',';
    out += CountsInG(*z, cpg);
    out += ',';
    out += temperature;
    if (rh) {
        out += ',';
        if (count == 6) out += std::to_string(*humidity);
    }
    out += irregular ? ",1\r\n" : ",0\r\n";
    return true;
}

}  // namespace

AnalysisText AnalysisCsv(const Recording& listing) {
    AnalysisText result;
    char buffer[Recording::kLineBuffer];
    const auto cpg = listing.Empty() ? std::nullopt : CountsPerG(listing.LineView(0, buffer));
    if (!cpg || *cpg <= 0) {
        result.problem = QCoreApplication::translate(
            "AnalysisExport",
            "the listing's first line gives no counts per G (\"Start Year=... @1G=n\" with n above 0)");
        return result;
    }
    bool rh = false;
    for (std::size_t i = 2; i < listing.Count() && !rh; ++i) rh = HasFifthField(listing, i, buffer);

    std::string& out = result.bytes;
    out.reserve(listing.Count() * 56 + 64);
    out += rh ? "time,x_g,y_g,z_g,temperature_c,rh,irregular\r\n" : "time,x_g,y_g,z_g,temperature_c,irregular\r\n";
    char yearDigit = '2';
    for (std::size_t i = 2; i < listing.Count(); ++i) {
        const Sample* s = listing.SampleAt(i);
        if (s && ReadsValues(listing, *s)) {
            SampleRow(*s, *cpg, rh, yearDigit, out);
            continue;
        }
        const std::string_view line = listing.LineView(i, buffer);
        // The listing repeats its marker before every record from the first
        // irregular one on; the record's own mark tells which one it is.
        if (line == kIrregularMarkerLine) continue;
        if (!TextRow(line, *cpg, rh, yearDigit, out)) {
            result.bytes.clear();
            result.problem = LineProblem(i, line);
            return result;
        }
    }
    return result;
}

AnalysisText AnalysisCsv(const std::vector<std::string>& listing) {
    Recording recording;
    for (const std::string& line : listing) recording.AddLine(line);
    return AnalysisCsv(recording);
}

void SaveAnalysisFile(const Listing& listing, const QString& path) {
    const AnalysisText text = AnalysisCsv(listing.Data());
    if (!text.problem.isEmpty()) throw PlatformError(text.problem.toStdString());
    SaveFileBytes(path, text.bytes);
}

}  // namespace zorv
