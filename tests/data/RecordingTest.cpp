// The recording: what the decoder makes of a record line as values, the
// line written back from them (the listing's bytes as the decoder always
// wrote them), a listing file read into samples and raw lines and written
// back byte for byte, and the graph and analysis file read from the values
// agreeing with the same lines read as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/Recording.h"
#include "data/AnalysisExport.h"
#include "data/CaptureFormat.h"
#include "data/ListingFile.h"
#include "data/RecordDecoder.h"
#include "graph/GraphData.h"

namespace zorv {
namespace {

// The order of the members is the order of the braces in the table below. The temperature is held
// in tenths of a degree, so 250 stands for 25.0.
struct Values {
    int year, month, day, hour, minute, second, hundredths, milli;
    int x, y, z, tenths, extra;
};

// One table serves two tests: record to values and line, and the line read back into values.
struct DecodeCase {
    const char* name;
    std::string record;
    int fast;
    Values v;
    std::uint8_t flags;  // Sample::Flag bits, kHasTemperature left out
    std::string line;
};

constexpr auto kH = Sample::kHasHundredths;
constexpr auto kE = Sample::kHasExtra;
constexpr auto kM = Sample::kHasMilliDigit;

const std::vector<DecodeCase>& DecodeCases() {
    // The tenths digit counts with its hex value although the line prints it as it came: 25
    // degrees and D make 250 + 13 = 263. Below zero the digit adds to the size: FD with 5 is -25,
    // 80 with 5 is -1275. FF without hundredths is plain 0 in tenths while its line still reads
    // -0.0, so the number alone does not tell the sign.
    static const std::vector<DecodeCase> cases = {
        {"16 characters",
         "1A2B3C4D05FB7F19",
         0,
         {2012, 1, 17, 11, 15, 4, 0, 0, 5, -5, 127, 250, 0},
         0,
         "2012/01/17 11:15:04.000,  5, -5,127, 25.0"},
        {"hundredths and a tenths digit D",
         "1A2B3C4D05FB7F190C",
         0,
         {2012, 1, 17, 11, 15, 4, 12, 0, 5, -5, 127, 263, 0},
         kH,
         "2012/01/17 11:15:04.120,  5, -5,127, 25.D"},
        {"FF is -0.t",
         "1A2B3C4505FB7FFF00",
         0,
         {2012, 1, 17, 11, 15, 4, 0, 0, 5, -5, 127, -5, 0},
         kH,
         "2012/01/17 11:15:04.000,  5, -5,127, -0.5"},
        {"FD is -2.t",
         "1A2B3C4505FB7FFD00",
         0,
         {2012, 1, 17, 11, 15, 4, 0, 0, 5, -5, 127, -25, 0},
         kH,
         "2012/01/17 11:15:04.000,  5, -5,127, -2.5"},
        {"80 is -127.t",
         "1A2B3C4505FB7F8000",
         0,
         {2012, 1, 17, 11, 15, 4, 0, 0, 5, -5, 127, -1275, 0},
         kH,
         "2012/01/17 11:15:04.000,  5, -5,127,-127.5"},
        {"FF without hundredths",
         "1A2B3C4505FB7FFF",
         0,
         {2012, 1, 17, 11, 15, 4, 0, 0, 5, -5, 127, 0, 0},
         0,
         "2012/01/17 11:15:04.000,  5, -5,127, -0.0"},
        {"extra field 0 is carried, not printed",
         "1A2B3C4D05FB7F190C00",
         0,
         {2012, 1, 17, 11, 15, 4, 12, 0, 5, -5, 127, 263, 0},
         kH | kE,
         "2012/01/17 11:15:04.120,  5, -5,127, 25.D"},
        {"extra field 5",
         "1A2B3C4D05FB7F190C05",
         0,
         {2012, 1, 17, 11, 15, 4, 12, 0, 5, -5, 127, 263, 5},
         kH | kE,
         "2012/01/17 11:15:04.120,  5, -5,127, 25.D, 5"},
        {"extra field FF",
         "1A2B3C4D05FB7F190CFF",
         0,
         {2012, 1, 17, 11, 15, 4, 12, 0, 5, -5, 127, 263, 255},
         kH | kE,
         "2012/01/17 11:15:04.120,  5, -5,127, 25.D,255"},
        {"millisecond digit in the fast modes",
         "1A2B3C4D05FB7F190C007",
         1,
         {2012, 1, 17, 11, 15, 4, 12, 7, 5, -5, 127, 263, 0},
         kH | kE | kM,
         "2012/01/17 11:15:04.127,  5, -5,127, 25.D"},
        {"millisecond digit ignored otherwise",
         "1A2B3C4D05FB7F190C007",
         0,
         {2012, 1, 17, 11, 15, 4, 12, 0, 5, -5, 127, 263, 0},
         kH | kE,
         "2012/01/17 11:15:04.120,  5, -5,127, 25.D"},
        {"fast mode without the digit",
         "1A2B3C4D05FB7F190C00",
         1,
         {2012, 1, 17, 11, 15, 4, 12, 0, 5, -5, 127, 263, 0},
         kH | kE,
         "2012/01/17 11:15:04.120,  5, -5,127, 25.D"},
        {"-128 takes four columns",
         "1A2B3C4D807F8019",
         0,
         {2012, 1, 17, 11, 15, 4, 0, 0, -128, 127, -128, 250, 0},
         0,
         "2012/01/17 11:15:04.000,-128,127,-128, 25.0"},
        {"hundredths of 250 print three digits",
         "1A2B3C4D05FB7F19FA",
         0,
         {2012, 1, 17, 11, 15, 4, 250, 0, 5, -5, 127, 263, 0},
         kH,
         "2012/01/17 11:15:04.2500,  5, -5,127, 25.D"},
        {"four characters",
         "ABCD",
         0,
         {2012, 10, 30, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         0,
         "2012/10/30 13:00:00.000,  0,  0,  0,  0.0"},
    };
    return cases;
}

TEST(Recording, TheDecoderGivesTheRecordsValuesAndItsLine) {
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        RecordDecoderState state;
        state.StartRun(2012);
        state.MonthBefore = state.DecodeMonth;
        const Sample s = DecodeRecord(c.record, state, c.fast);
        const Values got{s.year,       s.month,      s.day, s.hour, s.minute, s.second,
                         s.hundredths, s.milliDigit, s.x,   s.y,    s.z,      s.TemperatureTenths(),
                         s.extra};
        // Values has no comparison of its own, so both sides are laid out as int vectors, which
        // also print readably when they differ.
        EXPECT_EQ(std::vector<int>({got.year, got.month, got.day, got.hour, got.minute, got.second, got.hundredths,
                                    got.milli, got.x, got.y, got.z, got.tenths, got.extra}),
                  std::vector<int>({c.v.year, c.v.month, c.v.day, c.v.hour, c.v.minute, c.v.second, c.v.hundredths,
                                    c.v.milli, c.v.x, c.v.y, c.v.z, c.v.tenths, c.v.extra}));
        // A decoded sample carries kHasTemperature in all these cases, even with only four
        // characters of input, so the table leaves the bit out.
        EXPECT_EQ(s.flags, c.flags | Sample::kHasTemperature);
        Recording r;
        r.AddSample(s);
        EXPECT_EQ(r.Line(0), c.line);

        // The line written in place is the same.
        RecordDecoderState again;
        // The second decode needs a state of its own. With the first one, the same record would
        // come a second time without advancing and its line would be marked.
        again.StartRun(2012);
        RecordBuffer buffer;
        buffer.Assign(c.record);
        again.MonthBefore = again.DecodeMonth;
        DecodeRecordLine(buffer, again, c.fast);
        EXPECT_EQ(buffer.View(), c.line);
    }
}

TEST(Recording, AnIrregularRecordIsMarkedInItsValuesAndItsLine) {
    RecordDecoderState state;
    state.StartRun(2012);
    Recording r;
    // 2012/03/04 05:06:06, 06 again, 07, then 05; X 1, Y 2, Z 3, the byte C8.
    for (const char* record : {"30851860010203C8", "30851860010203C8", "30851870010203C8", "30851850010203C8"}) {
        state.MonthBefore = state.DecodeMonth;
        r.AddSample(DecodeRecord(record, state, 0));
    }
    // Each sample tells only about itself: the third record advances by a second and is regular
    // again, although the run has already seen an irregular one. That differs from the flag
    // DecodeRecordLine returns, which stays set until the next StartRun.
    const std::vector<bool> irregular{false, true, false, true};
    for (std::size_t i = 0; i < r.Count(); ++i) EXPECT_EQ(r.SampleAt(i)->Irregular(), irregular[i]) << i;
    EXPECT_EQ(r.Line(0), "2012/03/04 05:06:06.000,  1,  2,  3,-55.0");
    EXPECT_EQ(r.Line(1),
              "\x81"
              "012/03/04 05:06:06.000,  1,  2,  3,-55.0");
    EXPECT_EQ(r.Line(2), "2012/03/04 05:06:07.000,  1,  2,  3,-55.0");
    EXPECT_EQ(r.Line(3)[0], kIrregularMark);
    EXPECT_EQ(r.SampleAt(1)->year, 2012) << "the values keep the year the mark hides";
}

TEST(Recording, ARecordLineReadBackIsTheSameSample) {
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        RecordDecoderState state;
        state.StartRun(2012);
        state.MonthBefore = state.DecodeMonth;
        const Sample decoded = DecodeRecord(c.record, state, c.fast);
        Recording r;
        r.AddLine(c.line);
        ASSERT_EQ(r.Count(), 1u);
        EXPECT_EQ(r.Line(0), c.line);
        // FixedColumns decides which outcome to expect, since values such as hundredths of 250
        // need more room than their column has. The check above holds for both outcomes: whether
        // kept as values or as bytes, the line comes back unchanged.
        if (!r.FixedColumns(decoded)) {
            EXPECT_FALSE(r.IsSample(0)) << "a line of its own layout stays as its bytes";
            continue;
        }
        ASSERT_TRUE(r.IsSample(0));
        const Sample& s = *r.SampleAt(0);
        // The time is compared through Millisecond(), not field by field. A text ending in .120
        // cannot tell whether the last 0 was a millisecond digit in the record or was filled in,
        // and the same goes for an extra field of 0, which is not printed.
        EXPECT_EQ(std::vector<int>({s.year, s.month, s.day, s.hour, s.minute, s.second, s.Millisecond(), s.x, s.y, s.z,
                                    s.TemperatureTenths(), s.extra}),
                  std::vector<int>({decoded.year, decoded.month, decoded.day, decoded.hour, decoded.minute,
                                    decoded.second, decoded.Millisecond(), decoded.x, decoded.y, decoded.z,
                                    decoded.TemperatureTenths(), decoded.extra}));
    }
    // An irregular line hides the year's first digit: the record before lends it.
    Recording r;
    // The year 3012 shows that the missing digit is really taken from the line before: a fixed 2,
    // or the digit of the current century, would give 2012.
    r.AddLine("3012/03/04 05:06:06.000,  1,  2,  3,-55.0");
    r.AddLine(
        "\x81"
        "012/03/04 05:06:06.000,  1,  2,  3,-55.0");
    ASSERT_TRUE(r.IsSample(1));
    EXPECT_TRUE(r.SampleAt(1)->Irregular());
    EXPECT_EQ(r.SampleAt(1)->year, 3012);
    EXPECT_EQ(r.Line(1),
              "\x81"
              "012/03/04 05:06:06.000,  1,  2,  3,-55.0");
}

TEST(Recording, LinesThatAreNoRecordsKeepTheirBytes) {
    // Most of these miss the record layout by one detail. A line may be held as values only if
    // writing them gives the same bytes again. A fifth field of 0, for example, would vanish on
    // writing, and -0.5 would gain a leading blank.
    const std::vector<std::string> lines = {
        "Start Year=2012 @1G=10",
        "date time,x(G),y(G),z(G),temperature(C)",
        std::string(kIrregularMarkerLine),
        "OK",
        "",
        "End=>2026/12/13 23:13:20",
        "2012/1/17 11:15:04.000,  5, -5,127, 25.0",       // a month of one digit
        "2012/01/17 11:15:04.000,5,-5,127,25.0",          // edited: no columns
        "2012/01/17 11:15:04.000,  5, -5,127, 25.0, 0",   // a fifth field of 0 is never written
        "2012/01/17 11:15:04.000,  5, -5,127, 25.0 ",     // a trailing blank
        "2012/01/17 11:15:04.000,  5, -5,127, 25.0,  5",  // the fifth field too wide
        "2012/01/17 11:15:04.000,  5, -5,128, 25.0",      // beyond a byte
        "2012/01/17 11:15:04.000,  5, -5,127, 25.G",      // no hex digit
        "2012/01/17 11:15:04.000,  5, -5,127,128.0",      // beyond the temperature byte
        "2012/01/17 11:15:04.000,  5, -5,127,-0.5",       // "-0" takes three columns
        "0012/01/17 11:15:04.000,  5, -5,127, 25.0",      // a year is never written with zeros
        "\x81\x81\x81\x81",
        "12345/01/17 11:15:04.000,  5, -5,127, 25.0",
        "2026/12/13 23:07:100.000,-128,  0, 10,-1.5",  // a capture's row past 99 s
    };
    Recording r;
    for (const auto& line : lines) r.AddLine(line);
    ASSERT_EQ(r.Count(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_FALSE(r.IsSample(i)) << lines[i];
        EXPECT_EQ(r.RawAt(i), lines[i]);
        EXPECT_EQ(r.Line(i), lines[i]);
    }
    EXPECT_EQ(r.SampleCount(), 0u);
}

TEST(Recording, AFileReadAndWrittenAgainIsTheSameFile) {
    // The bodies mix samples with header, marker and edited lines, and cover a last line without
    // an end, an empty file, blank lines alone and a lone mark that has no year behind it.
    const std::vector<std::string> bodies = {
        "Start Year=2012 @1G=10\r\ndate time,x(G),y(G),z(G),temperature(C)\r\nOK\r\n"
        "2012/01/17 11:15:04.000,  5, -5,127, 25.0\r\n//\x81\xabIrregular Record //\r\n"
        "\x81"
        "012/01/17 11:15:04.000,  5, -5,127, 25.0\r\nedited,line\r\n",
        "2012/01/17 11:15:04.000,  5, -5,127, 25.0",  // no line end at the end
        "",
        "\r\n\r\n",
        "\x81\r\n\x81",
    };
    for (const std::string& bytes : bodies) {
        const LoadedListing loaded = ReadListingBytes(bytes);
        // finalLineEnd carries the one thing the lines cannot tell, whether the last of them was
        // ended. Without it a file cut off after its last record would gain a CR LF.
        EXPECT_EQ(ListingBytes(loaded.recording, loaded.finalLineEnd), bytes);
    }
    // LF and CR end lines too; writing ends every line with CR LF.
    const LoadedListing lf = ReadListingBytes("a\n2012/01/17 11:15:04.000,  5, -5,127, 25.0\rb");
    // Only the middle line is a record. It is found although LF stands before it and a lone CR
    // after it, so either character ends a line by itself.
    EXPECT_EQ(lf.recording.SampleCount(), 1u);
    EXPECT_EQ(ListingBytes(lf.recording, lf.finalLineEnd), "a\r\n2012/01/17 11:15:04.000,  5, -5,127, 25.0\r\nb");

    // The header tells the start year and the counts per G.
    const LoadedListing headed = ReadListingBytes("Start Year=2031 @1G=50\r\n");
    EXPECT_EQ(headed.recording.startYear, 2031);
    EXPECT_EQ(headed.recording.countsPerG, 50);
}

TEST(Recording, SamplesTellTheirTimeAndValues) {
    Recording r;
    r.countsPerG = 50;
    r.AddLine("2012/02/29 23:59:58.127,-25, 50,100, -2.5");
    r.AddLine("2012/00/17 11:15:04.000,  5, -5,127, 25.0");
    r.AddLine("1970/01/01 00:00:00.000,  5, -5,127, 25.0");
    ASSERT_EQ(r.SampleCount(), 3u);
    const Sample& s = r.Samples()[0];
    // The time is counted from 1970 as written, with no time zone applied: 1330560000000 is
    // 2012/03/01 00:00, and the sample lies 1873 ms before it, on the leap day.
    EXPECT_EQ(s.LocalMs(), std::optional<std::int64_t>(1330559998127));
    EXPECT_EQ(s.TemperatureTenths(), -25);
    // The whole degrees are cut towards zero, not rounded down: -2.5 gives -2.
    EXPECT_EQ(s.TemperatureWhole(), -2);
    // A count divided by countsPerG gives G: -25 / 50 = -0.5 and 100 / 50 = 2.
    EXPECT_DOUBLE_EQ(r.InG(s.x), -0.5);
    EXPECT_DOUBLE_EQ(r.InG(s.z), 2.0);
    EXPECT_EQ(r.Samples()[1].LocalMs(), std::nullopt) << "month 0 is no date";
    // Zero milliseconds is a valid time and must stay distinct from the empty result for a date
    // that does not exist.
    EXPECT_EQ(r.Samples()[2].LocalMs(), std::optional<std::int64_t>(0));

    RecordingSource source;
    source.kind = RecordingSource::Kind::Logger;
    source.model = "QRD-10";
    source.unit = "0012";
    EXPECT_EQ(source.Describe(), "QRD-10 0012");
    source.kind = RecordingSource::Kind::File;
    source.file = "run1.csv";
    EXPECT_EQ(source.Describe(), "file run1.csv");
}

TEST(Recording, AFullRecordStoreStaysCompact) {
    // As a download holds it: room made for the records and their markers.
    Recording r;
    // Room for 144042 lines, the two headers plus a record and a possible marker line each, and
    // for 72020 samples.
    r.Reserve(2 + 2 * 72020, 72020);
    r.AddRaw("Start Year=2012 @1G=10");
    r.AddRaw("date time,x(G),y(G),z(G),temperature(C)");
    RecordDecoderState state;
    state.StartRun(2012);
    for (int i = 0; i < 72020; ++i) {
        char record[24];
        // The word's fixed part is month 3, day 20, hour 8; the factor 16 moves the seconds to
        // their place above the four tenths bits. After 59 the seconds start again at 0, so the
        // record at i = 60 goes back in time and makes the run irregular early on.
        std::snprintf(record, sizeof record, "%08X0102030405", 0x32880000u + unsigned(i % 60) * 16u);
        state.MonthBefore = state.DecodeMonth;
        const Sample s = DecodeRecord(record, state, 0);
        if (state.IrregularFound) r.AddRaw(kIrregularMarkerLine);
        r.AddSample(s);
    }
    EXPECT_EQ(r.SampleCount(), 72020u);
    EXPECT_GT(r.Count(), 72020u + 70000u) << "the records repeat: most carry a marker line";
    // 3 MiB over 72020 records leaves about 43 bytes for a record together with its marker line,
    // less than two such lines take as plain text.
    EXPECT_LE(r.HeapBytes(), 3u * 1024 * 1024);
}

// ---- Values and text agree ---------------------------------------------------

// The same lines, every one as raw bytes: read by text alone.
Recording AsText(const Recording& r) {
    Recording text;
    // AddRaw stores the bytes without trying to read a sample from them, which AddLine would do.
    // Only the lines are handed over, not countsPerG.
    for (std::size_t i = 0; i < r.Count(); ++i) text.AddRaw(r.Line(i));
    return text;
}

void ExpectSameGraphAndExport(const Recording& values) {
    const Recording text = AsText(values);
    const AnalysisText a = AnalysisCsv(values), b = AnalysisCsv(text);
    EXPECT_EQ(a.bytes, b.bytes);
    EXPECT_EQ(a.problem, b.problem);

    const auto x = HandOverRecording(values), y = HandOverRecording(text);
    // Both forms must agree on whether there is anything to graph. A failed ASSERT leaves only
    // this function; the calling test goes on with its next recording.
    ASSERT_EQ(x.has_value(), y.has_value());
    if (!x) return;
    // make_unique value-initialises both sets in the same way, so elements that neither conversion
    // reaches do not make the comparison below fail.
    auto arraysA = std::make_unique<GraphArrays>(), arraysB = std::make_unique<GraphArrays>();
    const int total = int(x->lines.Count());
    const ConversionResult p = ConvertRecording(x->lines, total, kFirstRecordLine, *arraysA);
    const ConversionResult q = ConvertRecording(y->lines, total, kFirstRecordLine, *arraysB);
    EXPECT_EQ(p.firstConverted, q.firstConverted);
    EXPECT_EQ(p.lastConverted, q.lastConverted);
    EXPECT_EQ(p.backStepCount, q.backStepCount);
    EXPECT_EQ(p.dayOffset, q.dayOffset);
    EXPECT_EQ(p.firstTime, q.firstTime);
    EXPECT_EQ(p.lastTime, q.lastTime);
    EXPECT_EQ(p.notAnInteger, q.notAnInteger);
    EXPECT_EQ(p.medianStepMs, q.medianStepMs);
    // A recording can have more lines than the arrays hold, so the comparison stops at whichever
    // is smaller.
    const auto n = std::size_t(std::min(total, kGraphCapacity));
    for (const auto member : {&GraphArrays::SampleX, &GraphArrays::SampleY, &GraphArrays::SampleZ,
                              &GraphArrays::SampleTemp, &GraphArrays::SampleRh}) {
        const auto& u = (*arraysA).*member;
        const auto& v = (*arraysB).*member;
        EXPECT_TRUE(std::equal(u.begin(), u.begin() + std::ptrdiff_t(n), v.begin()));
    }
    EXPECT_TRUE(std::equal(arraysA->SampleTimeMs.begin(), arraysA->SampleTimeMs.begin() + std::ptrdiff_t(n),
                           arraysB->SampleTimeMs.begin()));
    // Labels are compared only within the converted range. The lower bound keeps a negative
    // firstConverted from becoming a huge index, and the loop does not run when lastConverted lies
    // below it.
    for (int i = std::max(p.firstConverted, 0); i <= p.lastConverted; ++i)
        EXPECT_EQ(arraysA->SampleLabel[std::size_t(i)].View(), arraysB->SampleLabel[std::size_t(i)].View()) << i;
}

TEST(Recording, TheGraphAndTheAnalysisFileReadTheValuesAsTheTextWouldBeRead) {
    // Decoded records of every kind, the odd ones included (years of one
    // and of five digits, hundredths past 99, digits that are no digits).
    std::mt19937 rng(29);
    std::uniform_int_distribution<int> byte(0, 255);
    // 2012 fills the year's four columns, 20 leaves two blanks in front, and 123456 pushes all
    // later columns two places to the right.
    for (const int year : {2012, 20, 123456}) {
        for (const int fast : {0, 1}) {
            Recording r;
            r.countsPerG = 10;
            r.AddRaw("Start Year=" + std::to_string(year) + " @1G=10");
            r.AddRaw("date time,x(G),y(G),z(G),temperature(C)");
            RecordDecoderState state;
            state.StartRun(year);
            for (int i = 0; i < 600; ++i) {
                char record[32];
                // Two records share each second, so their random hundredths decide whether the
                // later one advances; this mixes regular and irregular records. The minute moves
                // on every 120 records: i = 121 is minute 1, second 0.
                const int second = i / 2 % 60, minute = i / 120;
                const unsigned w = (3u << 28) | (4u << 21) | (5u << 16) | (unsigned(minute) << 10) |
                                   (unsigned(second) << 4) | unsigned(byte(rng) % 16);
                // Every seventh record may have hundredths up to 255, the others stay below 100.
                // Every fifth may have an extra field other than 0.
                std::snprintf(record, sizeof record, "%08X%02X%02X%02X%02X%02X%02X%X", w, byte(rng), byte(rng),
                              byte(rng), byte(rng), i % 7 == 0 ? byte(rng) : byte(rng) % 100,
                              i % 5 == 0 ? byte(rng) : 0, byte(rng) % 16);
                state.MonthBefore = state.DecodeMonth;
                // Every ninth record is cut to 16 characters and so has no hundredths, extra field
                // or millisecond digit.
                const Sample s = DecodeRecord(i % 9 == 0 ? std::string(record).substr(0, 16) : record, state, fast);
                // The marker line goes in before the sample it belongs to, and the flag has to be
                // read after the decode that may set it.
                if (state.IrregularFound) r.AddRaw(kIrregularMarkerLine);
                r.AddSample(s);
            }
            SCOPED_TRACE(year);
            ExpectSameGraphAndExport(r);
        }
    }

    // Record lines with one character changed, read as a file reads them.
    const std::string base = "2012/01/17 11:15:04.123,  5, -5,127, 25.3, 7";
    // The literal is split after \x81 because a hex escape takes in all hex digits that follow,
    // and A and F would become part of it.
    const std::string alphabet =
        " -0123456789./:,\x81"
        "AF";
    for (int round = 0; round < 40; ++round) {
        Recording r;
        r.AddRaw("Start Year=2012 @1G=5");
        r.AddRaw("date time,x(G),y(G),z(G),temperature(C)");
        for (int i = 0; i < 200; ++i) {
            std::string line = base;
            // The character drawn may be the one already there, so some lines remain intact
            // records.
            line[std::size_t(byte(rng)) % line.size()] = alphabet[std::size_t(byte(rng)) % alphabet.size()];
            // Every third line is cut to between 1 and its full 44 characters; the + 1 keeps it
            // from becoming empty.
            if (i % 3 == 0) line.resize(std::size_t(byte(rng)) % line.size() + 1);
            r.AddLine(line);
        }
        ExpectSameGraphAndExport(r);
    }
}

TEST(Recording, ACapturesRowsAreGraphedFromTheirValues) {
    auto rows = std::make_unique<CaptureRowArray>();
    // Row w carries its own number, low byte as X and high byte as Y, with Z fixed at 10. Over
    // 30000 rows X passes through all byte values, negative ones included. Element 0 is left
    // unfilled, since the rows start at 1.
    for (int w = 1; w <= 30000; ++w) {
        char row[16];
        std::snprintf(row, sizeof row, "S%02X%02X%02X", w & 0xFF, (w >> 8) & 0xFF, 10);
        (*rows)[std::size_t(w)].Assign(row);
    }
    // The temperature text is used as given: with a leading blank, without one, blank alone, and
    // -0.5, which a record line would write one column wider.
    for (const char* temperature : {" 23.0", "-5.2", " ", "-0.5"}) {
        Recording r;
        r.AddRaw("Start Time=2026/12/13 23:07:20 @1G=10");
        r.AddRaw("X=   -3 Y=    2 Z=   10  T(C) p=23.0");
        // 30001 is one past the last row filled, so the rows 1 to 30000 become samples.
        AppendCaptureLines(r, rows->data(), kCaptureRowCapacity, 30001, "2026/12/13 23:07:20", temperature);
        r.AddRaw("End=>2026/12/13 23:13:20");
        EXPECT_EQ(r.SampleCount(), 30000u);
        // Index 2 is the first row, behind the two raw lines. Its seconds count from the start of
        // the minute: the first row reads 00.005 although the start time ends in 20.
        EXPECT_EQ(r.Line(2), std::string("2026/12/13 23:07:00.005,  1,  0, 10,") + temperature);
        SCOPED_TRACE(temperature);
        ExpectSameGraphAndExport(r);  // the rows past 99 s stop the graph as their text does
    }
}

}  // namespace
}  // namespace zorv
