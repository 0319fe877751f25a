// The recorded-data download on a session without a window: the four
// starters, the collection of record lines and the end-of-download step,
// driven through the dispatcher.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "data/RecordDecoder.h"
#include "data/RecordDownload.h"
#include "data/RegularRecords.h"
#include "platform/PlatformError.h"
#include "support/SessionFixture.h"

namespace zorv::test {
namespace {

constexpr const char* kColumns = "date time,x(G),y(G),z(G),temperature(C)";
// The second hex escape ends at the I, which is not a hex digit, so no split literal is needed
// here.
const std::string kMarker = "//\x81\xabIrregular Record //";

class DownloadTest : public SessionFixture {
protected:
    void SetUp() override {
        // The session reaches the download through this hook, so it has to be set before any reply
        // arrives.
        session.Hooks().download = &download;
        Connect();
        session.Status().HandleLine("@Y=2012");
        session.Status().HandleLine("@M=N0007");
        // Empties the listing of whatever the two status lines put there, so the tests can compare
        // it whole.
        session.Document().Clear();
    }

    RecordingProgress progress;
    RecordingListing listing;
    QString modelText = QStringLiteral("QRD-10");  // the model selector's text
    QString summary;                               // the last "%drec %dsec" shown
    // Declared last, so that the progress strip, the listing and the two texts are constructed
    // before it and destroyed after it.
    RecordDownload download{session, dialogs,
                            RecordDownload::Parts{progress, listing, [this] { return modelText; },
                                                  [this](const QString& text) { summary = text; }}};
};

TEST_F(DownloadTest, TheFourStartersSendTheirLetterAndHeaders) {
    struct Starter {
        const char* name;
        void (RecordDownload::*click)();
        std::string command, first, second;
        bool setsTitle;
    } starters[] = {
        {"取得", &RecordDownload::DownloadRecords, "D", "Start Year=2012 @1G=10", kColumns, true},
        {"ENQ", &RecordDownload::DownloadAfterEnq, "C", "Start Year=2012 @1G=10", kColumns, true},
        {"V3", &RecordDownload::DownloadV3, "G", "Start Year=2012", kColumns, false},
        {"*", &RecordDownload::DownloadShortHeader, "G", "Start Year=2012", "Date,Xaxis,Yaxis,Zaxis,Temp", false},
    };
    // The title and the count get stale values first, which shows what each starter resets by
    // itself. The passes share one session, so finding just two headers also shows that the lines
    // of the pass before were cleared.
    for (const auto& s : starters) {
        session.Document().SetSourceTitle("before");
        values().recordCount = 99;
        port.ClearWrites();
        (download.*s.click)();
        EXPECT_EQ(port.Written(), s.command) << s.name;
        EXPECT_TRUE(port.Open()) << s.name;
        EXPECT_TRUE(session.Modes().In(LinkMode::Download)) << s.name;
        EXPECT_EQ(values().recordCount, 0) << s.name;
        EXPECT_EQ(session.PollInterval(), 0) << s.name;
        EXPECT_EQ(Lines(), (std::vector<std::string>{s.first, s.second})) << s.name;
        // QRD-1007 is the selector's QRD-10 followed by 07, the tail of the N0007 given in SetUp.
        // The two "G" starters leave the title alone.
        EXPECT_EQ(session.Document().SourceTitle(), s.setsTitle ? QString("QRD-1007") : QString("before")) << s.name;

        // The "#" ends the reply and with it the download: two headers and three records make five
        // lines, polling resumes and the port closes.
        port.Receive(Recording(3) + "#");
        EXPECT_FALSE(session.Modes().In(LinkMode::Download)) << s.name;
        EXPECT_EQ(Lines().size(), 5u) << s.name;
        EXPECT_EQ(session.PollInterval(), 1000) << s.name;
        EXPECT_FALSE(port.Open()) << s.name;
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(DownloadTest, RecordsAreDecodedUnderTheHeadersWithTheSummary) {
    download.DownloadRecords();
    // 3665 s is 1:01:05, and without the hour 1 * 60 + 5 = 65 s remain.
    clock = clock.addSecs(3600 + 65);  // hours are dropped from the summary
    QSignalSpy leftover(&session, &LinkSession::replyLeftover);
    // Lines under four characters are not counted as records. "ZZ" and "abc" still reach the
    // listing, while "X" and the empty line leave no trace in it.
    port.Receive("ZZ\r\nabc\r\nX\r\n\r\n" + Recording(3) + "1234\r\n#");
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{
                  "Start Year=2012 @1G=10", kColumns, "ZZ", "abc",  // short lines before the records
                  "2012/03/04 05:00:00.000,  1,  2, 10, 20.0", "2012/03/04 05:00:01.000,  1,  2, 10, 20.0",
                  "2012/03/04 05:00:02.000,  1,  2, 10, 20.0",
                  "2013/01/17 20:00:00.000,  0,  0,  0,  0.0",  // four characters are a record; month 1 after 3
              }));
    EXPECT_EQ(download.LineTotal(), 4);
    EXPECT_EQ(values().recordCount, 4);
    // The download's own lines keep the text as received; the fixture's Lines() is the decoded
    // listing.
    EXPECT_EQ(download.Lines()[3], "1234");
    EXPECT_EQ(summary, "4rec 65sec");
    ASSERT_EQ(leftover.count(), 1);
    EXPECT_EQ(leftover.at(0).at(0).toString(), "2013/01/17 20:00:00.000,  0,  0,  0,  0.0");  // the last decoded line
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(DownloadTest, AnEmptyRecordingAndAnUnknownStartYear) {
    session.Status().HandleLine("@Y=20XX");
    download.DownloadRecords();
    port.Receive("#");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Start Year=20XX @1G=10", kColumns}));
    EXPECT_EQ(download.LineTotal(), 0);
    EXPECT_EQ(summary, "0rec 0sec");

    download.DownloadV3();
    port.Receive(Recording(1) + "#");
    // The header repeats the year text as it came, while the record's date shows just 20, padded
    // to four places.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"Start Year=20XX", kColumns, "  20/03/04 05:00:00.000,  1,  2, 10, 20.0"}));
    // No "取得" since this one: seconds counted from the last one's start.
    EXPECT_EQ(summary, "1rec 0sec");
}

TEST_F(DownloadTest, WithoutAnyTimedDownloadTheSummaryCountsFromMidnight) {
    download.DownloadShortHeader();
    port.Receive("#");
    // The hour is dropped here as well: 7 * 60 + 20 = 440.
    EXPECT_EQ(summary, "0rec 440sec");  // 23:07:20
}

TEST_F(DownloadTest, AnIrregularRecordingIsMarkedFromItsFirstIrregularRecordAndWarnedOnce) {
    std::vector<RecordDownload::Result> ended;
    download.OnEnded = [&ended](const RecordDownload::Result& r) { ended.push_back(r); };
    download.DownloadRecords();
    // The third record repeats the second's time, which makes it irregular. From there on a marker
    // precedes each record, even the fourth, whose time does advance: 2 headers + 4 records + 2
    // markers = 8 lines.
    port.Receive(RecordAt(0) + "\r\n" + RecordAt(1) + "\r\n" + RecordAt(1) + "\r\n" + RecordAt(2) + "\r\n#");
    ASSERT_EQ(Lines().size(), 8u);
    EXPECT_EQ(Lines()[2], "2012/03/04 05:00:00.000,  1,  2, 10, 20.0");
    EXPECT_EQ(Lines()[3], "2012/03/04 05:00:01.000,  1,  2, 10, 20.0");
    EXPECT_EQ(Lines()[4], kMarker);
    // Byte 0x81 stands in place of the leading 2 in this row only. The literal is split because
    // the digits 012 would otherwise be read as part of the hex escape.
    EXPECT_EQ(Lines()[5],
              "\x81"
              "012/03/04 05:00:01.000,  1,  2, 10, 20.0");
    EXPECT_EQ(Lines()[6], kMarker);
    EXPECT_EQ(Lines()[7], "2012/03/04 05:00:02.000,  1,  2, 10, 20.0");
    EXPECT_EQ(download.LineTotal(), 4);
    EXPECT_EQ(dialogs.messages, QStringList{"時間不整合"});
    ASSERT_EQ(ended.size(), 1u) << "the result, as a value";
    EXPECT_TRUE(ended[0].complete);
    EXPECT_EQ(ended[0].records, 4);
    EXPECT_TRUE(ended[0].irregular);
}

TEST_F(DownloadTest, MoreRecordsThanTheStoreHoldsAreAllKept) {
    const int count = kRecordLineCapacity + 80;
    download.DownloadRecords();
    port.Receive(Recording(count) + "#");
    EXPECT_EQ(download.LineTotal(), count);
    ASSERT_EQ(Lines().size(), static_cast<std::size_t>(count) + 2);
    // Records are one second apart from 05:00:00, so the last is count - 1 seconds later. 20:01:39
    // is 72099 s, which makes count 72100. The hour runs on to 25 without carrying into the day.
    EXPECT_EQ(Lines().back(), "2012/03/04 25:01:39.000,  1,  2, 10, 20.0");
    EXPECT_EQ(download.Lines().size(), static_cast<std::size_t>(count));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QString::number(count))) << dialogs.messages[0].toStdString();
    EXPECT_TRUE(summary.startsWith(QString::number(count) + "rec")) << summary.toStdString();
}

TEST_F(DownloadTest, AStatusLineDuringADownloadIsStoredAndHandled) {
    download.DownloadRecords();
    // The status line has four characters or more, so it also counts as a record: it takes a place
    // in the store and a row in the listing.
    port.Receive(Recording(1) + "@Y=2013\r\n#");
    EXPECT_EQ(session.Model().Get(LoggerModel::Text::StartYear), "2013");
    EXPECT_EQ(download.LineTotal(), 2);
    ASSERT_EQ(Lines().size(), 4u);
    // The year arrived after this record, yet the record shows it: decoding waits until the reply
    // has ended.
    EXPECT_EQ(Lines()[2], "2013/03/04 05:00:00.000,  1,  2, 10, 20.0");  // the year the status set

    // A record-count line among the records loses none of them.
    download.DownloadRecords();
    // The new download counts from zero again: three records and the status line make 4, and two
    // headers bring the listing to 6.
    port.Receive(RecordAt(0) + "\r\n" + RecordAt(1) + "\r\n@C=0 32000\r\n" + RecordAt(2) + "\r\n#");
    EXPECT_EQ(download.LineTotal(), 4);
    ASSERT_EQ(Lines().size(), 6u);
    EXPECT_EQ(Lines()[3], "2013/03/04 05:00:01.000,  1,  2, 10, 20.0");
    EXPECT_EQ(download.Lines()[2], "@C=0 32000");
    EXPECT_EQ(download.Lines()[3], RecordAt(2));
}

TEST_F(DownloadTest, FollowUpsKeepTheDownloadCollecting) {
    download.DownloadRecords();
    // With a follow-up pending, the "#" sends "p" instead of ending the download, and the next
    // record adds to the same total: 2 + 1 = 3.
    requests().SetFollowUp("p");
    port.Receive(Recording(2) + "#");
    EXPECT_TRUE(session.Modes().In(LinkMode::Download));
    EXPECT_EQ(port.writes.back(), "p");
    port.Receive(RecordAt(2) + "\r\n#");
    EXPECT_FALSE(session.Modes().In(LinkMode::Download));
    EXPECT_EQ(download.LineTotal(), 3);
}

TEST_F(DownloadTest, NothingHappensWhenNotConnected) {
    session.SetLoggerReady(false);
    session.Document().Add("kept");
    port.ClearWrites();
    // Without a ready logger the starter returns before it clears the document, so "kept"
    // survives.
    download.DownloadRecords();
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(Lines(), std::vector<std::string>{"kept"});
    EXPECT_FALSE(session.Modes().In(LinkMode::Download));
}

// The window's error box shows the reason (DownloadWindowTest); the download
// itself hands the error on and leaves everything as it found it.
TEST_F(DownloadTest, APortThatWillNotOpenEndsTheDownloadBeforeItBegan) {
    // An arbitrary height, set so that a change left behind by the failed start would show.
    listing.height = 372;
    port.failNextOpen = "Permission denied";
    // ADD_FAILURE is reached only if the call returns normally. An exception of another type
    // passes this catch and fails the test.
    try {
        download.DownloadRecords();
        ADD_FAILURE() << "the error was swallowed";
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "Permission denied");
    }
    EXPECT_FALSE(session.Modes().In(LinkMode::Download));
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(listing.height, 372);
    EXPECT_TRUE(listing.listingShown);
    EXPECT_FALSE(progress.shown);
    EXPECT_EQ(session.PollInterval(), 1000);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << "the front end says it";
}

TEST_F(DownloadTest, ALoggerThatFallsSilentEndsTheDownloadWithWhatCame) {
    listing.height = 372;
    download.SetSilenceLimit(std::chrono::milliseconds(100));
    std::vector<RecordDownload::Result> ended;
    download.OnEnded = [&ended](const RecordDownload::Result& r) { ended.push_back(r); };
    download.DownloadRecords();
    // The fourth record has no line end, so it is never taken as a line and the total stays 3.
    port.Receive(Recording(3) + RecordAt(3));  // the last line never ends
    EXPECT_TRUE(session.Modes().In(LinkMode::Download));
    EXPECT_FALSE(listing.listingShown);
    EXPECT_NE(listing.height, 372);
    // qWaitFor keeps the event loop running, which the silence timeout needs to fire; 5000 ms is
    // only the upper bound.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !session.Modes().In(LinkMode::Download); }, 5000));
    EXPECT_EQ(download.LineTotal(), 3);
    EXPECT_EQ(Lines().size(), 5u);
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(session.PollInterval(), 1000);
    // The height and the listing, both changed while the download ran, are back even though it was
    // cut short.
    EXPECT_EQ(listing.height, 372);
    EXPECT_TRUE(listing.listingShown);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("stopped answering"));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(ended[0].complete) << "cut short by the silence";
    EXPECT_EQ(ended[0].records, 3);
    EXPECT_FALSE(ended[0].irregular);
}

TEST(DownloadSummary, CountsMinutesAndSecondsOfTheElapsedTime) {
    EXPECT_EQ(DownloadSummary(0, 0.0), "0rec 0sec");
    // The elapsed time is given in days, hence the division by 86400. 2:03:04 loses its hours and
    // leaves 3 * 60 + 4 = 184.
    EXPECT_EQ(DownloadSummary(72020, (2 * 3600 + 3 * 60 + 4) / 86400.0), "72020rec 184sec");
    // The whole day is dropped, and 59.9996 s becomes 60.000 s, one minute and no seconds, instead
    // of being cut to 59.
    EXPECT_EQ(DownloadSummary(5, 1.0 + 59.9996 / 86400.0), "5rec 60sec");  // rounded to the millisecond
    // A negative time, as when the clock was set back, counts by its size without the sign.
    EXPECT_EQ(DownloadSummary(5, -30.0 / 86400.0), "5rec 30sec");
}

}  // namespace
}  // namespace zorv::test
