// The carried image and the build's check of an image: the stand-in has the
// logger image's form with its telling rows verbatim, and the check that runs
// in the build refuses an image the logger must not get.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <numeric>
#include <string>

#include "firmware/FirmwareImage.h"

namespace zorv::test {
namespace {

// Reads the two hex digits at pos as a number: on ":02BF90004CAEB5", pos 1 gives 2 and pos 7 gives
// 0. The copy into a string is needed because std::stoi takes no string_view. Text that doesn't
// start as a number makes stoi throw, which fails the test.
int Hex(std::string_view s, std::size_t pos) { return std::stoi(std::string(s.substr(pos, 2)), nullptr, 16); }

TEST(FirmwareImage, StandInHasTheFormOfTheLoggersImage) {
    const FirmwareImage image = CarriedFirmwareImage();
    if (!image.standIn) GTEST_SKIP() << "this build carries " << image.source;
    const auto& l = image.lines;
    ASSERT_EQ(l.size(), 3073u);
    EXPECT_EQ(l[0], ":040000007EEF4AF055");
    EXPECT_EQ(l[1], ":08000800046ED8CF05F0E0CF33");
    EXPECT_EQ(l[3066], ":02BF90004CAEB5");
    EXPECT_EQ(l[3067], ":020000040030CA");
    EXPECT_EQ(l[3068], ":0E00000015C8721E018B910000C0FFE0FF408A");
    EXPECT_EQ(l[3069], ":00000001FF");
    EXPECT_EQ(l[3070], ";PIC18F87K90");
    EXPECT_EQ(l[3071], "");
    EXPECT_EQ(l[3072], "");
    // Data records of 16 erased bytes, 0010 to BF80, contiguous.
    for (std::size_t i = 2; i <= 3065; ++i) {
        SCOPED_TRACE(i);
        // 43 is the colon and 21 bytes of two digits: count, two address bytes, type, 16 data
        // bytes and checksum. Fatal, so that the substr calls below stay inside the line.
        ASSERT_EQ(l[i].size(), 43u);
        EXPECT_EQ(l[i].substr(0, 3), ":10");
        EXPECT_EQ(static_cast<std::size_t>(std::stoi(std::string(l[i].substr(3, 4)), nullptr, 16)), (i - 1) * 0x10);
        EXPECT_EQ(l[i].substr(7, 2), "00");
        EXPECT_EQ(l[i].substr(9, 32), std::string(32, 'F'));
    }
    EXPECT_EQ(l[3065].substr(3, 4), "BF80");
    std::size_t longest = 0;
    for (std::string_view line : l) longest = std::max(longest, line.size());
    EXPECT_EQ(longest, 43u);
}

TEST(FirmwareImage, EveryRecordOfTheCarriedImageSumsToZero) {
    const FirmwareImage image = CarriedFirmwareImage();
    int records = 0;
    for (std::string_view line : image.lines) {
        // Comment and empty lines are no records and have no sum to check.
        if (line.empty() || line[0] != ':') continue;
        ++records;
        // A colon and whole digit pairs give an odd length. Without this the sum loop could read
        // half a byte at the end.
        ASSERT_EQ(line.size() % 2, 1u) << line;
        // 11 characters are fixed: the colon, 2 of count, 4 of address, 2 of type and 2 of
        // checksum. ":02BF90004CAEB5" has count 2, so 11 + 4 = 15.
        ASSERT_EQ(line.size(), 11u + 2u * static_cast<std::size_t>(Hex(line, 1))) << line;
        int sum = 0;
        for (std::size_t i = 1; i < line.size(); i += 2) sum += Hex(line, i);
        // The checksum byte brings the low byte of the sum to zero: 02+BF+90+00+4C+AE+B5 is 0x300.
        EXPECT_EQ(sum & 0xFF, 0) << line;
        const int type = Hex(line, 7);
        // In Intel HEX these are data, end of file and extended linear address.
        EXPECT_TRUE(type == 0 || type == 1 || type == 4) << line;
    }
    // Keeps the test from passing on an image without a single record.
    EXPECT_GT(records, 0);
    EXPECT_EQ(image.lines.back().find(':'), std::string_view::npos) << "the last line is never sent";
}

// The build's check, run as the build runs it.
class ImageCheck : public ::testing::Test {
protected:
    struct Result {
        int exitCode;
        QString errors;
    };
    // Writes the image into the test's folder, runs the tool's embed step on it and returns exit
    // code and error text. EXPECT is used throughout because the fatal ASSERT macros can't be used
    // in a function that returns a value. A test that embeds several images reuses both paths, so
    // an output left by an earlier success could trip the check after a later refusal.
    Result Embed(const QByteArray& image) {
        const QString in = dir.filePath("image.hex"), out = dir.filePath("image.cpp");
        QFile f(in);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(image);
        // Closed before the tool starts, so that no bytes are still buffered when it reads the
        // file.
        f.close();
        QProcess p;
        p.start(QStringLiteral(ZORV_PYTHON), {QStringLiteral(ZORV_HEX_TOOL), "embed", in, out});
        EXPECT_TRUE(p.waitForFinished(30000));
        Result r{p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
        if (r.exitCode != 0) {
            EXPECT_FALSE(QFile::exists(out)) << "a bad image leaves nothing to compile";
        }
        return r;
    }
    // Opened without the Text flag, so the CR LF line ends survive. The replacements in the tests
    // below match on them.
    static QByteArray StandIn() {
        QFile f(QStringLiteral(ZORV_STANDIN_HEX));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QTemporaryDir dir;
};

TEST_F(ImageCheck, AcceptsTheStandInAndKnowsIt) {
    const Result r = Embed(StandIn());
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    QFile cpp(dir.filePath("image.cpp"));
    ASSERT_TRUE(cpp.open(QIODevice::ReadOnly));
    const QByteArray text = cpp.readAll();
    EXPECT_TRUE(text.contains("\":0E00000015C8721E018B910000C0FFE0FF408A\","));
    EXPECT_TRUE(text.contains("kLines, true,")) << "marked as the stand-in";
}

TEST_F(ImageCheck, AcceptsAnotherSoundImageAsTheRealOne) {
    QByteArray image = StandIn();
    image.replace(":10001000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0", ":10001000" + QByteArray(32, '0') + "E0");
    image.replace("\r\n", "\n");  // LF line ends are fine too
    const Result r = Embed(image);
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    QFile cpp(dir.filePath("image.cpp"));
    ASSERT_TRUE(cpp.open(QIODevice::ReadOnly));
    EXPECT_TRUE(cpp.readAll().contains("kLines, false,"));
}

TEST_F(ImageCheck, RefusesABrokenImage) {
    struct Case {
        const char* name;
        QByteArray from, to;  // one change to the stand-in
        const char* says;
    };
    // Lines are counted from 0 in the tool's messages. The record type and byte count cases carry
    // a matching checksum (":020000020030CC" sums to 0x100), so the checksum can't be the reason
    // for the refusal.
    const Case cases[] = {
        {"wrong checksum", ":02BF90004CAEB5", ":02BF90004CAEB6", "line 3066: checksum B6 is wrong"},
        {"one digit changed", ":040000007EEF4AF055", ":040000007EEF4AF155", "line 0: checksum"},
        {"record type 02", ":020000040030CA", ":020000020030CC", "line 3067: record type 02"},
        {"byte count does not match", ":02BF90004CAEB5", ":03BF90004CAEB4", "line 3066: the byte count 03"},
        {"no end-of-file record", ":00000001FF\r\n", "", "no end-of-file record"},
        {"not hexadecimal", ":040000007EEF4AF055", ":040000007EEG4AF055", "line 0: not hexadecimal"},
        {"a line that is no record", ";PIC18F87K90", "PIC18F87K90", "line 3070: neither a record"},
        {"a record after the end", ";PIC18F87K90", ":020000040030CA", "after the end-of-file record"},
        {"a record as the last line", ";PIC18F87K90\r\n\r\n\r\n", ";PIC18F87K90\r\n\r\n:020000040030CA\r\n",
         "the last line is never sent"},
        {"not ASCII", ";PIC18F87K90", ";PIC18F87K90\xe9", "not ASCII"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray image = StandIn();
        ASSERT_TRUE(image.contains(c.from));
        image.replace(c.from, c.to);
        const Result r = Embed(image);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.errors.contains(QString::fromLatin1(c.says))) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains("not a usable firmware image")) << r.errors.toStdString();
    }
}

TEST_F(ImageCheck, StandInScriptWritesTheCarriedFile) {
    QProcess p;
    p.start(QStringLiteral(ZORV_PYTHON), {QStringLiteral(ZORV_HEX_TOOL), "standin"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    // Compared byte for byte, line ends included, so the script and the carried file can't drift
    // apart.
    EXPECT_EQ(p.readAllStandardOutput(), StandIn());
}

}  // namespace
}  // namespace zorv::test
