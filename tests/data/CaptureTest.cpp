// The online capture on a session without a window: the reading and the
// stream it starts, the rows as they arrive, the listing it builds and how it
// ends, with a progress strip and listing window that record what they were
// given.
#include "data/OnlineCapture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <memory>
#include <utility>

#include "core/Listing.h"
#include "data/CaptureFormat.h"
#include "operations/LoggerOperations.h"
#include "platform/TextCodec.h"
#include "support/SessionFixture.h"

namespace zorv::test {
namespace {

constexpr const char* kReading = "X=   -3 Y=    2 Z=   10  T(C) p=23.0";
constexpr int kWindowHeight = 333;  // the window's height before a capture

// Sample n of a stream: X counts up, Y down, Z is 1 G.
std::string Sample(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "S%02X%02X%02X\r", n & 0xFF, (-n) & 0xFF, 10);
    return buf;
}
std::string Samples(int from, int count) {
    std::string s;
    for (int n = from; n < from + count; ++n) s += Sample(n);
    return s;
}

class CaptureTest : public SessionFixture {
protected:
    void SetUp() override {
        listing.height = kWindowHeight;
        TransferViews views;
        views.progress = &progress;
        views.listing = &listing;
        ops->ShowTransfersOn(std::move(views));
        Connect();
    }
    // Asks for the reading, which the logger answers with `reading`, then
    // streams for the seconds `typed` gives, as the front end does with what
    // the user typed.
    void StartCapture(const std::string& typed, const std::string& reading = kReading) {
        ASSERT_TRUE(ops->AskCaptureReading());
        port.Receive(reading + "\r\n#");
        ASSERT_TRUE(ops->Capture(CaptureSeconds(typed)));
    }
    OnlineCapture& capture() { return ops->Capturer(); }

    RecordingProgress progress;
    RecordingListing listing;
    std::unique_ptr<LoggerOperations> ops = std::make_unique<LoggerOperations>(session);
};

TEST_F(CaptureTest, StartKeepsTheReadingAndStartsTheStream) {
    const int interval = session.PollInterval();
    StartCapture("3");

    EXPECT_EQ(port.writes, (std::vector<std::string>{"n", "x"}));
    EXPECT_TRUE(port.Open());
    EXPECT_EQ(capture().Progress().rowsWanted, 1000);
    EXPECT_EQ(capture().Progress().row, 1);
    EXPECT_EQ(capture().Progress().column, 0);
    EXPECT_EQ(capture().Progress().savedPollInterval, interval);
    EXPECT_EQ(session.PollInterval(), 0);
    EXPECT_TRUE(progress.shown);
    EXPECT_EQ(progress.maximum, 1000);
    ASSERT_FALSE(progress.values.empty());
    EXPECT_EQ(progress.values.back(), 0);
    EXPECT_EQ(capture().CaptureStartText(), QStringLiteral("2026/12/13 23:07:20"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Start Time=2026/12/13 23:07:20 @1G=10", kReading}));
}

TEST_F(CaptureTest, AFiveSecondCaptureListsRowsOneTo999AndRestoresTheWindow) {
    const int interval = session.PollInterval();
    StartCapture("3");
    port.ClearWrites();

    // Events of uneven sizes; the last one runs past the wanted rows.
    const std::string stream = Samples(1, 1003);
    std::size_t at = 0;
    for (std::size_t size : {5u, 800u, 3u, 4000u, 1000u}) {
        ASSERT_NE(capture().Progress().row, 0);
        port.Receive(stream.substr(at, size));
        at += size;
        if (capture().Progress().row != 0) {
            ASSERT_FALSE(progress.values.empty());
            EXPECT_EQ(progress.values.back(), capture().Progress().row);
        }
    }
    port.Receive(stream.substr(at));
    ASSERT_EQ(capture().Progress().row, 0);

    EXPECT_EQ(port.Written(), " ");
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(session.PollInterval(), interval);
    EXPECT_EQ(listing.height, kWindowHeight);
    EXPECT_EQ(capture().Progress().savedHeight, kWindowHeight);
    EXPECT_FALSE(progress.shown);
    EXPECT_TRUE(listing.listingShown);

    const auto& lines = Lines();
    ASSERT_EQ(lines.size(), 2u + 999u + 1u);
    EXPECT_EQ(lines[0], "Start Time=2026/12/13 23:07:20 @1G=10");
    EXPECT_EQ(lines[1], kReading);
    EXPECT_EQ(lines[2], "2026/12/13 23:07:00.005,  1, -1, 10, 23.0");
    EXPECT_EQ(lines[201], "2026/12/13 23:07:01.000,-56, 56, 10, 23.0");   // row 200 = 0xC8
    EXPECT_EQ(lines[1000], "2026/12/13 23:07:04.995,-25, 25, 10, 23.0");  // row 999 = 0x3E7
    EXPECT_EQ(lines.back(), "End=>" + ToCp932(CaptureEndText(clock, QLocale::system())));
    EXPECT_EQ(capture().CaptureEndText(), CaptureEndText(clock, QLocale::system()));
}

TEST_F(CaptureTest, ASampleSplitAcrossEventsContinuesInTheNext) {
    StartCapture("5");
    const std::string stream = Samples(1, 1001);
    // Every cut inside the first two samples.
    for (std::size_t cut : {1u, 3u, 7u, 9u, 15u}) {
        SCOPED_TRACE(cut);
        capture().Progress().row = 1;
        capture().Progress().column = 0;
        port.Receive(stream.substr(0, cut));
        port.Receive(stream.substr(cut, 16 - cut));
        EXPECT_EQ(capture().Progress().row, 3);
        EXPECT_EQ(capture().Rows()[1].View(), "S01FF0A");
        EXPECT_EQ(capture().Rows()[2].View(), "S02FE0A");
    }
    port.Receive(stream.substr(16));
    ASSERT_EQ(capture().Progress().row, 0);
    EXPECT_EQ(Lines().size(), 2u + 999u + 1u);
    EXPECT_EQ(Lines()[3], "2026/12/13 23:07:00.010,  2, -2, 10, 23.0");
}

TEST_F(CaptureTest, AnOverlongRowIsCutAndTheNextRowStartsClean) {
    StartCapture("5");
    port.Receive("S01020304050607080910111213141516171819\r" + Sample(2));
    EXPECT_EQ(capture().Rows()[1].View(), "S010203040506070809");
    EXPECT_EQ(capture().Rows()[2].View(), "S02FE0A");
    EXPECT_EQ(capture().Progress().row, 3);
    EXPECT_EQ(capture().Progress().column, 0);
}

TEST_F(CaptureTest, AShortReadingLineGivesABlankTemperature) {
    StartCapture("5", "OK n");
    port.Receive(Samples(1, 1000));
    ASSERT_EQ(capture().Progress().row, 0);
    EXPECT_EQ(Lines()[1], "OK n");
    EXPECT_EQ(Lines()[2], "2026/12/13 23:07:00.005,  1, -1, 10, ");
}

TEST_F(CaptureTest, NoAnswerToTheReadingStillGivesTheListingItsShape) {
    ASSERT_TRUE(ops->AskCaptureReading());
    ASSERT_TRUE(ops->Capture(5));
    port.Receive(Samples(1, 1000));
    ASSERT_EQ(capture().Progress().row, 0);
    ASSERT_EQ(Lines().size(), 2u + 999u + 1u);
    EXPECT_EQ(Lines()[1], "");
    EXPECT_EQ(Lines()[2], "2026/12/13 23:07:00.005,  1, -1, 10, ");
}

TEST_F(CaptureTest, ALoggerGoneDuringTheStreamCanStillBeEnded) {
    StartCapture("60");
    port.Receive(Samples(1, 3));
    port.SetOpen(false);  // unplugged: the port closed under the stream
    port.ClearWrites();
    ASSERT_TRUE(ops->StopCapture());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(capture().Progress().row, 0);
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(Lines().size(), 2u + 3u + 1u);
    EXPECT_NE(session.PollInterval(), 0);
}

// A logger that stops streaming (pulled, reset) ends the capture by itself:
// the rows so far are listed, the poll timer runs again, and the end says how
// many samples came.
TEST_F(CaptureTest, AStreamThatFallsSilentEndsWithTheRowsSoFar) {
    const int interval = session.PollInterval();
    QSignalSpy ended(ops.get(), &LoggerOperations::captureEnded);
    capture().SetSilenceLimit(std::chrono::milliseconds(50));
    StartCapture("60");
    port.ClearWrites();
    port.Receive(Samples(1, 3) + "S0B");
    ASSERT_TRUE(QTest::qWaitFor([&] { return capture().Progress().row == 0; }, 5000));
    EXPECT_EQ(Lines().size(), 2u + 3u + 1u);
    EXPECT_EQ(Lines().back().rfind("End=>", 0), 0u);
    EXPECT_EQ(port.Written(), " ") << "the stream is stopped";
    EXPECT_EQ(session.PollInterval(), interval);
    ASSERT_EQ(ended.count(), 1);
    const auto outcome = ended.at(0).at(0).value<CaptureOutcome>();
    EXPECT_EQ(outcome.end, CaptureOutcome::End::Silence);
    EXPECT_EQ(outcome.samplesReceived, 3);
    EXPECT_FALSE(progress.shown);
}

// The operations go with the program that owns them.
TEST_F(CaptureTest, ClosingTheProgramStopsAStreamStillRunning) {
    StartCapture("60");
    port.Receive(Samples(1, 3));
    port.ClearWrites();
    ops.reset();
    EXPECT_EQ(port.Written(), " ");
}

TEST_F(CaptureTest, AStoppedPollTimerRestartsAfterTheCapture) {
    session.StopPolling();
    StartCapture("5");
    port.Receive(Samples(1, 1000));
    ASSERT_EQ(capture().Progress().row, 0);
    EXPECT_EQ(session.PollInterval(), 1000);
}

TEST_F(CaptureTest, RowsBeyondTheStoreAreNeverWritten) {
    StartCapture("360");
    capture().Progress().rowsWanted = kCaptureRowCapacity + 100;  // more than the store holds
    port.Receive(Samples(1, kCaptureRowCapacity + 50));
    ASSERT_EQ(capture().Progress().row, 0);
    EXPECT_EQ(Lines().size(), 2u + static_cast<std::size_t>(kCaptureRowCapacity - 1) + 1u);
}

TEST_F(CaptureTest, CaptureDataGoesToTheReaderOnlyWhileStreaming) {
    StartCapture("5");
    port.Receive(Samples(1, 1001) + "X=    1\r\n#");  // stream past the end, then something else
    ASSERT_EQ(capture().Progress().row, 0);
    EXPECT_TRUE(session.Framing().Text().empty());  // nothing after the stop reached the reply lines
    EXPECT_EQ(Lines().size(), 2u + 999u + 1u);
}

// Monitoring empties the listing at each tick and its ticks close the port:
// each refuses to start while the other holds the link.
TEST_F(CaptureTest, CaptureAndMonitoringRefuseEachOther) {
    ASSERT_TRUE(ops->StartMonitoring());
    port.ClearWrites();
    EXPECT_FALSE(ops->AskCaptureReading());
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"On monitoring"}));
    ops->StopMonitoring();

    StartCapture("5");
    EXPECT_FALSE(ops->StartMonitoring());
    EXPECT_FALSE(session.Modes().In(LinkMode::Monitor));
    EXPECT_EQ(session.PollInterval(), 0);
    port.Receive(Samples(1, 1000));
    EXPECT_EQ(capture().Progress().row, 0);
    EXPECT_EQ(Lines().size(), 2u + 999u + 1u);
}

TEST(CaptureEndText, ShortDateBlankLongTimeWithoutZone) {
    const QDateTime when(QDate(2026, 12, 13), QTime(23, 7, 20));
    EXPECT_EQ(CaptureEndText(when, QLocale(QLocale::Japanese, QLocale::Japan)),
              QStringLiteral("2026/12/13 23時07分20秒"));
    EXPECT_EQ(CaptureEndText(when, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("13.12.26 23:07:20"));
    EXPECT_EQ(CaptureEndText(when, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("12/13/26 11:07:20 PM"));  // the no-break space before PM becomes a blank
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::Japanese, QLocale::Japan), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        const QString text = CaptureEndText(when, locale);
        EXPECT_EQ(ToCp932(text).find('?'), std::string::npos) << text.toStdString();
        EXPECT_TRUE(text.contains(u'7')) << text.toStdString();
    }
}

}  // namespace
}  // namespace zorv::test
