// The analysis file of a download, checked against values worked out from
// the logger's own records rather than from the listing's text.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Listing.h"
#include "data/AnalysisExport.h"
#include "data/ListingFile.h"
#include "data/RecordDecoder.h"
#include "platform/PlatformError.h"

namespace zorv {
namespace {

// One measurement as a test states it. The tenths belong to the temperature, not to the time, and
// carry no sign of their own: tempByte decides it, so 0xFF with 5 tenths is -0.5.
struct Record {
    int second, tenths;
    int x, y, z;   // counts
    int tempByte;  // the whole part as the logger sends it (FF: -0.t, FD: -2.t)
};

// The record line the logger sends: 2026/03/04 05:06:<second>.
std::string RecordLine(const Record& r) {
    // Packs the time into 32 bits: month 3 from bit 28, day 4 from bit 21, hour 5 from bit 16,
    // minute 6 from bit 10, the second from bit 4 and the temperature's tenths in the lowest four
    // bits. A second above 63 or tenths above 15 would spill into the field above.
    const std::uint32_t word = (3u << 28) | (2u << 26) | (4u << 21) | (5u << 16) | (6u << 10) |
                               (static_cast<std::uint32_t>(r.second) << 4) | static_cast<std::uint32_t>(r.tenths);
    char line[32];
    // The masks keep each count to two hex digits in two's complement, so -7 becomes F9 and -128
    // becomes 80. Without them a negative int would print as eight digits and shift every field
    // after it.
    std::snprintf(line, sizeof line, "%08X%02X%02X%02X%02X00", word, r.x & 0xFF, r.y & 0xFF, r.z & 0xFF, r.tempByte);
    return line;
}

// The listing a download makes of the records, through the download's decoder.
std::vector<std::string> Listing(const std::vector<Record>& records, int countsPerG) {
    std::vector<std::string> lines{"Start Year=2026 @1G=" + std::to_string(countsPerG),
                                   "date time,x(G),y(G),z(G),temperature(C)"};
    // One decoder serves the whole listing because it carries state from record to record, and its
    // year has to match the heading line above.
    RecordDecoderState decoder;
    decoder.StartRun(2026);
    for (const Record& r : records) {
        RecordBuffer buffer;
        buffer.Assign(RecordLine(r));
        // The month decoded last has to be saved before the next record is decoded.
        decoder.MonthBefore = decoder.DecodeMonth;
        // The record is decoded in place, so the buffer holds the listing line afterwards. A true
        // result puts the marker line in front of it.
        if (DecodeRecordLine(buffer, decoder, 0)) lines.emplace_back(kIrregularMarkerLine);
        lines.emplace_back(buffer.View());
    }
    return lines;
}

// Splits a CSV into rows and fields, with no support for quotes. Lines must end in CRLF: a bare
// line feed would stay inside a field and fail the comparison. A final CRLF adds no empty row, and
// a last line without one is still read.
std::vector<std::vector<std::string>> Rows(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < csv.size()) {
        const std::size_t end = csv.find("\r\n", start);
        const std::string line = csv.substr(start, end - start);
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
            fields.push_back(line.substr(from, comma - from));
        // What follows the last comma is a field too, even when empty, so "a,b," gives three.
        fields.push_back(line.substr(from));
        rows.push_back(fields);
        start = end == std::string::npos ? csv.size() : end + 2;
    }
    return rows;
}

// Counts the digits after the point: 2 for "-0.02", 0 for a number without one.
int Decimals(const std::string& number) {
    const auto point = number.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
}

TEST(AnalysisExport, PhysicalUnitsFromTheLoggersRecords) {
    // The counts include 127 and -128, the limits of a signed byte, and the temperatures include
    // one just below zero, where the whole part alone cannot show the sign.
    const std::vector<Record> records{
        {0, 3, 10, -7, 127, 25},   // 25.3
        {1, 5, -128, 1, 0, 0xFF},  // -0.5
        {2, 5, 3, 99, -1, 0xFD},   // -2.5
        {3, 0, 49, -50, 7, 0},     // 0.0
    };
    for (int cpg : {10, 5, 50, 2, 1}) {
        SCOPED_TRACE(cpg);
        const AnalysisText text = AnalysisCsv(Listing(records, cpg));
        ASSERT_TRUE(text.problem.isEmpty()) << text.problem.toStdString();
        const auto rows = Rows(text.bytes);
        ASSERT_EQ(rows.size(), records.size() + 1);
        EXPECT_EQ(rows[0], (std::vector<std::string>{"time", "x_g", "y_g", "z_g", "temperature_c", "irregular"}));
        for (std::size_t i = 0; i < records.size(); ++i) {
            const Record& r = records[i];
            const auto& row = rows[i + 1];
            ASSERT_EQ(row.size(), 6u);
            char time[32];
            std::snprintf(time, sizeof time, "2026-03-04T05:06:%02d.000", r.second);
            EXPECT_EQ(row[0], time);
            const int counts[] = {r.x, r.y, r.z};
            for (int axis = 0; axis < 3; ++axis) {
                const std::string& g = row[static_cast<std::size_t>(axis) + 1];
                // Multiplying back must give the logger's own count: -7 at 10 counts per g is
                // written as -0.7, and -0.7 * 10 rounds to -7.
                EXPECT_EQ(std::lround(std::stod(g) * cpg), counts[axis]) << g << ": the count is recovered";
                // One count is 0.02 g at 50 counts per g, which takes two decimals. It is 0.1, 0.2
                // or 0.5 g at 10, 5 or 2, which takes one, and a whole g at 1.
                EXPECT_LE(Decimals(g), cpg == 50 ? 2 : cpg == 1 ? 0 : 1) << g << ": no more decimals than needed";
            }
            // From 0x80 up the byte is negative and offset by one: 0xFF gives 0 and 0xFD gives -2.
            // A whole part of 0 has lost its sign, so the next line tests the byte again and
            // subtracts the tenths, which makes 0xFF with 5 tenths -0.5.
            const double whole = r.tempByte >= 0x80 ? -((256 - r.tempByte) - 1) : r.tempByte;
            const double celsius = r.tempByte >= 0x80 ? whole - r.tenths / 10.0 : whole + r.tenths / 10.0;
            EXPECT_NEAR(std::stod(row[4]), celsius, 1e-9) << row[4];
            EXPECT_EQ(Decimals(row[4]), 1);
            EXPECT_EQ(row[5], "0");
        }
    }
    EXPECT_EQ(CountsInG(1, 3), "0.333333") << "at most six decimals";
    EXPECT_EQ(CountsInG(-2, 3), "-0.666667");
    EXPECT_EQ(CountsInG(-1, 50), "-0.02");
}

// The listing repeats its marker before every record from the first
// irregular one on; the flag is 1 only on the records whose time does not
// advance on the record before.
TEST(AnalysisExport, OnlyRecordsWhoseTimeDoesNotAdvanceAreFlagged) {
    struct Case {
        const char* name;
        std::vector<int> seconds;  // of 2026/03/04 05:06, one record each
        std::vector<const char*> flags;
    };
    // In "apart" the marker starts at the second record, so the records at 4, 8 and the first 7
    // have it in front of them too and must still get 0.
    const Case cases[] = {
        {"advancing", {0, 1, 2, 3}, {"0", "0", "0", "0"}},
        {"one repeated time", {0, 5, 5, 9, 10}, {"0", "0", "1", "0", "0"}},
        {"two in a row", {0, 5, 5, 5, 9}, {"0", "0", "1", "1", "0"}},
        {"back in time", {0, 5, 3, 9}, {"0", "0", "1", "0"}},
        {"apart", {0, 0, 4, 7, 7, 8}, {"0", "1", "0", "0", "1", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Record> records;
        // Only the second differs between records, so nothing but the time can set the flag.
        for (int second : c.seconds) records.push_back({second, 0, 1, 2, 3, 20});
        const auto rows = Rows(AnalysisCsv(Listing(records, 10)).bytes);
        // For "one repeated time" the listing has five records and three markers, yet the file has
        // six rows: the header and one for each record.
        ASSERT_EQ(rows.size(), records.size() + 1) << "markers are no rows";
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(rows[i + 1][5], c.flags[i]) << "record " << i;
            char time[32];
            std::snprintf(time, sizeof time, "2026-03-04T05:06:%02d.000", c.seconds[i]);
            EXPECT_EQ(rows[i + 1][0], time) << "the year digit a mark replaced is restored";
        }
    }
}

TEST(AnalysisExport, ALoadedFileAndWhatIsRefused) {
    const std::vector<std::string> lines = Listing({{0, 0, 1, 2, 3, 20}, {1, 0, 4, 5, 6, 21}}, 5);
    QTemporaryDir dir;
    // The zorv:: is needed because the helper function Listing above hides the class of the same
    // name.
    zorv::Listing saved;
    saved.ReplaceAll(lines);
    SaveListingFile(saved, dir.filePath("rec.csv"));
    LoadedListing loaded = LoadListingFile(dir.filePath("rec.csv"));
    zorv::Listing listing;
    listing.ReplaceAll(std::move(loaded.recording), loaded.finalLineEnd);
    SaveAnalysisFile(listing, dir.filePath("rec-analysis.csv"));
    QFile file(dir.filePath("rec-analysis.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Saving and loading the listing must not change the export, so the file has to match, byte
    // for byte, what the lines in memory give.
    EXPECT_EQ(file.readAll().toStdString(), AnalysisCsv(lines).bytes);

    struct Case {
        std::vector<std::string> listing;
        const char* named;  // in the message
    };
    std::vector<std::string> edited = lines;
    edited[3] = "2026/03/04 05:06:01.000,  4,  5,  6, warm";
    std::vector<std::string> extra = lines;
    extra.insert(extra.begin() + 3, "hello");
    // The refused headings have no counts per G or a zero, by which no count can be divided. The
    // refused records have a temperature that is no number, two fields too many, or a temperature
    // without its decimal.
    const Case cases[] = {
        {{"date time,x(G)", "2026/03/04 05:06:00.000,1,2,3, 2.0"}, "counts per G"},
        {{"Start Year=2026 @1G=0", "h"}, "counts per G"},
        {{"Start Year=2026", "h"}, "counts per G"},
        {edited, "line 4"},
        {extra, "line 4"},
        {{"Start Year=2026 @1G=10", "h", "2026/03/04 05:06:00.000,1,2,3, 2.0,4,5"}, "line 3"},
        {{"Start Year=2026 @1G=10", "h", "2026/03/04 05:06:00.000,1,2,3,2"}, "line 3"},
        {{"Start Year=2026 @1G=10", "h", "S 0001 0002"}, "line 3"},  // a capture listing
    };
    for (const Case& c : cases) {
        const AnalysisText text = AnalysisCsv(c.listing);
        // A refused listing gives no bytes at all, even when good records come before the bad
        // line, as in edited.
        EXPECT_TRUE(text.bytes.empty());
        EXPECT_TRUE(text.problem.contains(QLatin1String(c.named))) << text.problem.toStdString();
    }
    zorv::Listing bad;
    bad.ReplaceAll(edited);
    // The problem that AnalysisCsv returns as text becomes an exception when saving.
    EXPECT_THROW(SaveAnalysisFile(bad, dir.filePath("bad.csv")), PlatformError);
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.csv"))) << "nothing written";
}

}  // namespace
}  // namespace zorv
