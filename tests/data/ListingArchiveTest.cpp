// A listing's description for the archive: what its samples say and what
// the file's name says, and the words a receipt is told in.
#include <gtest/gtest.h>

#include "core/Listing.h"
#include "data/ListingArchive.h"
#include "data/ListingFile.h"

namespace zorv {
namespace {

// Checks how a recording is described from two sources: its samples, which are counted and dated,
// and its file's path, which may name a logger. The listing's bytes are parsed once, and that one
// recording has to give both the right description and, through a rebuilt listing, the very same
// bytes again. The path cases use an empty recording, so the two sources stay apart. The last test
// turns receipts into text and expects an empty string where nothing went wrong.
TEST(ListingArchive, DescribesTheSamples) {
    // The third sample has the byte 0x81 where the first digit of its year belongs. Its literal is
    // split because a hex escape in C++ takes in every hex digit that follows, so the 026 would
    // otherwise become part of the escape.
    const std::string bytes =
        "Start Year=2026 @1G=10\r\n"
        "date time,x(G),y(G),z(G),temperature(C)\r\n"
        "2026/03/04 05:06:00.000,  1,  2, 10, 23.5\r\n"
        "2026/03/04 05:16:00.000,  1,  2, 10, 23.5\r\n"
        "//\x81\xabIrregular Record //\r\n"
        "\x81"
        "026/03/04 05:16:00.000,  1,  2, 10, 23.5\r\n"
        "//\x81\xabIrregular Record //\r\n"
        "2026/03/04 07:00:30.000,  1,  2, 10, 23.5\r\n";
    const LoadedListing loaded = ReadListingBytes(bytes);
    ASSERT_EQ(loaded.recording.SampleCount(), 4u);
    RecordingDescription d;
    DescribeSamples(loaded.recording, d);
    EXPECT_EQ(d.countsPerG, 10);
    EXPECT_EQ(d.sampleCount, 4);
    // Two marker lines, one before and one after the damaged sample, stand for a single irregular
    // record.
    EXPECT_EQ(d.irregularCount, 1);
    // The listing's times carry no zone. Comparing them as UTC keeps their digits the same
    // whatever the zone of the machine.
    EXPECT_EQ(d.firstSample, QDateTime(QDate(2026, 3, 4), QTime(5, 6), Qt::UTC));
    EXPECT_EQ(d.lastSample, QDateTime(QDate(2026, 3, 4), QTime(7, 0, 30), Qt::UTC));

    Listing listing;
    listing.ReplaceAll(loaded.recording, loaded.finalLineEnd);
    EXPECT_EQ(ListingFileBytes(listing).toStdString(), bytes) << "the bytes its file holds";

    // With a header but no samples the times stay invalid, so code that reads a description has to
    // check the count or isValid before using them.
    RecordingDescription empty;
    DescribeSamples(ReadListingBytes("Start Year=2026 @1G=10\r\n").recording, empty);
    EXPECT_EQ(empty.sampleCount, 0);
    EXPECT_FALSE(empty.firstSample.isValid());
    EXPECT_FALSE(empty.lastSample.isValid());
}

TEST(ListingArchive, AFileNamedAsADownloadNamesItsLogger) {
    const Recording none;
    // The match is all or nothing: U7 lacks the second digit, so even the readable 10 of ZORV10 is
    // not reported. Lower case and extra text after the date are accepted.
    const struct {
        const char* path;
        const char* model;
        const char* unit;
    } cases[] = {{"/data/ZORV10_U07_20260304.csv", "10", "07"},
                 {"zorv02_U15_20251231-capture.csv", "02", "15"},
                 {"/data/run7.csv", "", ""},
                 {"ZORV10_U7_20260304.csv", "", ""}};
    for (const auto& c : cases) {
        const RecordingDescription d = DescribeListingFile(none, QString::fromLatin1(c.path));
        EXPECT_EQ(d.logger.model, QLatin1String(c.model)) << c.path;
        EXPECT_EQ(d.logger.unit, QLatin1String(c.unit)) << c.path;
        EXPECT_EQ(d.origin, RecordingOrigin::File);
        EXPECT_EQ(d.end, RecordingEnd::Unknown);
    }
}

TEST(ListingArchive, OnlyAReceiptWithAProblemIsTold) {
    using R = ArchiveReceipt::Result;
    // The defaults leave both problems value-initialized, so each call below spells out only what
    // sets its case apart.
    const auto receipt = [](R result, qint64 id, ArchiveSide side = ArchiveSide::Local, ArchiveProblem problem = {},
                            ArchiveProblem localProblem = {}) {
        ArchiveReceipt r;
        r.result = result;
        r.id = id;
        r.side = side;
        r.problem = problem;
        r.localProblem = localProblem;
        return r;
    };
    EXPECT_TRUE(ArchiveReceiptText(receipt(R::Added, 1)).isEmpty());
    EXPECT_TRUE(ArchiveReceiptText(receipt(R::AlreadyThere, 1)).isEmpty());
    const QString failed =
        ArchiveReceiptText(receipt(R::Failed, 0, ArchiveSide::Local, {ArchiveFault::Full, "disk full"}));
    EXPECT_TRUE(failed.contains(QStringLiteral("full"))) << failed.toStdString();
    EXPECT_TRUE(failed.contains(QStringLiteral("(disk full)"))) << failed.toStdString();
    EXPECT_TRUE(failed.contains(QStringLiteral("listing itself is kept"))) << failed.toStdString();
    const QString kept =
        ArchiveReceiptText(receipt(R::KeptLocally, 4, ArchiveSide::Local, {ArchiveFault::ServerUnreachable, {}}));
    EXPECT_TRUE(kept.contains(QStringLiteral("zorv archive sync"))) << kept.toStdString();
    // The result is Added, which is silent above, yet the text must not be empty here: the problem
    // with the local copy alone is enough to be told.
    const QString noCopy =
        ArchiveReceiptText(receipt(R::Added, 4, ArchiveSide::Server, {}, {ArchiveFault::ReadOnly, {}}));
    EXPECT_TRUE(noCopy.contains(QStringLiteral("this PC's copy"))) << noCopy.toStdString();
    // Walks the enumerators by their numeric values, so a fault placed before BadLocation or after
    // DatabaseError is not reached unless these bounds move with it.
    for (int f = int(ArchiveFault::BadLocation); f <= int(ArchiveFault::DatabaseError); ++f)
        EXPECT_FALSE(ArchiveFaultText(ArchiveFault(f)).isEmpty()) << f;
}

}  // namespace
}  // namespace zorv
