// "5ms": the online capture against a scripted port.
#include "data/OnlineCapture.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <chrono>

#include "core/Listing.h"
#include "data/CaptureFormat.h"
#include "platform/TextCodec.h"
#include "support/Form1Fixture.h"

namespace zorv::test {
namespace {

constexpr const char* kReading = "X=   -3 Y=    2 Z=   10  T(C) p=23.0";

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

class CaptureTest : public Form1Fixture {
protected:
    // Presses "5ms" and types `typed`; the logger's answer to "n" arrives
    // while the box waits.
    void StartCapture(const QString& typed, const std::string& reading = kReading) {
        dialogs.answer = typed;
        dialogs.whileAsking = [this, reading] { port.Receive(reading + "\r\n#"); };
        ui().Button40->click();
    }
    std::vector<std::string> Lines() { return form->Memo1().Lines(); }
};

TEST_F(CaptureTest, StartAsksForSecondsKeepsTheReadingAndStartsTheStream) {
    Connect();
    const int interval = form->Timer1().Interval();
    StartCapture(QStringLiteral("3"));

    ASSERT_EQ(dialogs.inputs.size(), 1);
    EXPECT_EQ(dialogs.inputs[0], QStringLiteral("5msec|オンラインデータ取得します。秒数を指定してください|30"));
    EXPECT_EQ(port.writes, (std::vector<std::string>{"n", "x"}));
    EXPECT_TRUE(port.Open());
    EXPECT_EQ(form->Capture().Progress().rowsWanted, 1000);
    EXPECT_EQ(form->Capture().Progress().row, 1);
    EXPECT_EQ(form->Capture().Progress().column, 0);
    EXPECT_EQ(form->Capture().Progress().savedPollInterval, interval);
    EXPECT_EQ(form->Timer1().Interval(), 0);
    EXPECT_FALSE(ui().ProgressBar1->isHidden());
    EXPECT_EQ(ui().ProgressBar1->maximum(), 1000);
    EXPECT_EQ(ui().ProgressBar1->value(), 0);
    EXPECT_EQ(form->Capture().CaptureStartText(), QStringLiteral("2026/12/13 23:07:20"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Start Time=2026/12/13 23:07:20 @1G=10", kReading}));
}

TEST_F(CaptureTest, CancelLeavesTheReadingAndStartsNothing) {
    Connect();
    const int interval = form->Timer1().Interval();
    form->Memo1().Add("old");
    dialogs.answer.reset();
    dialogs.whileAsking = [this] { port.Receive(std::string(kReading) + "\r\n#"); };
    ui().Button40->click();
    EXPECT_EQ(port.Written(), "n");
    EXPECT_EQ(form->Capture().Progress().row, 0);
    EXPECT_EQ(form->Timer1().Interval(), interval);
    EXPECT_EQ(Lines(), (std::vector<std::string>{kReading}));
}

TEST_F(CaptureTest, AFiveSecondCaptureListsRowsOneTo999AndRestoresTheWindow) {
    Connect();
    const int interval = form->Timer1().Interval();
    const int height = form->Height();
    StartCapture(QStringLiteral("3"));
    port.ClearWrites();

    // Events of uneven sizes; the last one runs past the wanted rows.
    const std::string stream = Samples(1, 1003);
    std::size_t at = 0;
    for (std::size_t size : {5u, 800u, 3u, 4000u, 1000u}) {
        ASSERT_NE(form->Capture().Progress().row, 0);
        port.Receive(stream.substr(at, size));
        at += size;
        if (form->Capture().Progress().row != 0) {
            EXPECT_EQ(ui().ProgressBar1->value(), form->Capture().Progress().row);
        }
    }
    port.Receive(stream.substr(at));
    ASSERT_EQ(form->Capture().Progress().row, 0);

    EXPECT_EQ(port.Written(), " ");
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(form->Timer1().Interval(), interval);
    EXPECT_EQ(form->Height(), height);
    EXPECT_EQ(form->Capture().Progress().savedHeight, height);
    EXPECT_TRUE(ui().ProgressBar1->isHidden());
    EXPECT_FALSE(ui().Memo1->isHidden());

    const auto& lines = Lines();
    ASSERT_EQ(lines.size(), 2u + 999u + 1u);
    EXPECT_EQ(lines[0], "Start Time=2026/12/13 23:07:20 @1G=10");
    EXPECT_EQ(lines[1], kReading);
    EXPECT_EQ(lines[2], "2026/12/13 23:07:00.005,  1, -1, 10, 23.0");
    EXPECT_EQ(lines[201], "2026/12/13 23:07:01.000,-56, 56, 10, 23.0");   // row 200 = 0xC8
    EXPECT_EQ(lines[1000], "2026/12/13 23:07:04.995,-25, 25, 10, 23.0");  // row 999 = 0x3E7
    EXPECT_EQ(lines.back(), "End=>" + ToCp932(CaptureEndText(clock, QLocale::system())));
    EXPECT_EQ(form->Capture().CaptureEndText(), CaptureEndText(clock, QLocale::system()));
    // The view shows the listing.
    QAbstractItemModel* view = ui().Memo1->model();
    EXPECT_EQ(view->rowCount(), static_cast<int>(lines.size()));
    EXPECT_EQ(view->index(2, 0).data().toString(), QString::fromStdString(lines[2]));
}

TEST_F(CaptureTest, ASampleSplitAcrossEventsContinuesInTheNext) {
    Connect();
    StartCapture(QStringLiteral("5"));
    const std::string stream = Samples(1, 1001);
    // Every cut inside the first two samples.
    for (std::size_t cut : {1u, 3u, 7u, 9u, 15u}) {
        SCOPED_TRACE(cut);
        form->Capture().Progress().row = 1;
        form->Capture().Progress().column = 0;
        port.Receive(stream.substr(0, cut));
        port.Receive(stream.substr(cut, 16 - cut));
        EXPECT_EQ(form->Capture().Progress().row, 3);
        EXPECT_EQ(form->Capture().Rows()[1].View(), "S01FF0A");
        EXPECT_EQ(form->Capture().Rows()[2].View(), "S02FE0A");
    }
    port.Receive(stream.substr(16));
    ASSERT_EQ(form->Capture().Progress().row, 0);
    EXPECT_EQ(Lines().size(), 2u + 999u + 1u);
    EXPECT_EQ(Lines()[3], "2026/12/13 23:07:00.010,  2, -2, 10, 23.0");
}

TEST_F(CaptureTest, AnOverlongRowIsCutAndTheNextRowStartsClean) {
    Connect();
    StartCapture(QStringLiteral("5"));
    port.Receive("S01020304050607080910111213141516171819\r" + Sample(2));
    EXPECT_EQ(form->Capture().Rows()[1].View(), "S010203040506070809");
    EXPECT_EQ(form->Capture().Rows()[2].View(), "S02FE0A");
    EXPECT_EQ(form->Capture().Progress().row, 3);
    EXPECT_EQ(form->Capture().Progress().column, 0);
}

TEST_F(CaptureTest, AShortReadingLineGivesABlankTemperature) {
    Connect();
    StartCapture(QStringLiteral("5"), "OK n");
    port.Receive(Samples(1, 1000));
    ASSERT_EQ(form->Capture().Progress().row, 0);
    EXPECT_EQ(Lines()[1], "OK n");
    EXPECT_EQ(Lines()[2], "2026/12/13 23:07:00.005,  1, -1, 10, ");
}

TEST_F(CaptureTest, NoAnswerToTheReadingStillGivesTheListingItsShape) {
    Connect();
    dialogs.answer = QStringLiteral("5");
    ui().Button40->click();
    port.Receive(Samples(1, 1000));
    ASSERT_EQ(form->Capture().Progress().row, 0);
    ASSERT_EQ(Lines().size(), 2u + 999u + 1u);
    EXPECT_EQ(Lines()[1], "");
    EXPECT_EQ(Lines()[2], "2026/12/13 23:07:00.005,  1, -1, 10, ");
}

TEST_F(CaptureTest, PressingAgainWhileStreamingEndsWithTheRowsSoFar) {
    Connect();
    const int interval = form->Timer1().Interval();
    StartCapture(QStringLiteral("60"));
    port.ClearWrites();
    port.Receive(Samples(1, 10) + "S0B");  // ten rows and the start of one more
    ui().Button40->click();
    EXPECT_EQ(form->Capture().Progress().row, 0);
    EXPECT_EQ(port.Written(), " ");
    EXPECT_EQ(form->Timer1().Interval(), interval);
    ASSERT_EQ(Lines().size(), 2u + 10u + 1u);
    EXPECT_EQ(Lines()[11], "2026/12/13 23:07:00.050, 10,-10, 10, 23.0");
    EXPECT_EQ(dialogs.inputs.size(), 1);  // not asked again
}

TEST_F(CaptureTest, ALoggerGoneDuringTheStreamCanStillBeEnded) {
    Connect();
    StartCapture(QStringLiteral("60"));
    port.Receive(Samples(1, 3));
    port.SetOpen(false);  // unplugged: the port closed under the stream
    port.ClearWrites();
    ui().Button40->click();
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(form->Capture().Progress().row, 0);
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(Lines().size(), 2u + 3u + 1u);
    EXPECT_NE(form->Timer1().Interval(), 0);
}

// A logger that stops streaming (pulled, reset) ends the capture by itself:
// the rows so far are listed, the poll timer runs again, the user is told.
TEST_F(CaptureTest, AStreamThatFallsSilentEndsWithTheRowsSoFar) {
    Connect();
    const int interval = form->Timer1().Interval();
    form->Capture().SetSilenceLimit(std::chrono::milliseconds(50));
    StartCapture(QStringLiteral("60"));
    port.ClearWrites();
    port.Receive(Samples(1, 3) + "S0B");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Capture().Progress().row == 0; }, 5000));
    EXPECT_EQ(Lines().size(), 2u + 3u + 1u);
    EXPECT_EQ(Lines().back().rfind("End=>", 0), 0u);
    EXPECT_EQ(port.Written(), " ") << "the stream is stopped";
    EXPECT_EQ(form->Timer1().Interval(), interval);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral(" 3 samples"))) << dialogs.messages[0].toStdString();
    EXPECT_TRUE(ui().ProgressBar1->isHidden());
}

TEST_F(CaptureTest, ClosingTheProgramStopsAStreamStillRunning) {
    Connect();
    StartCapture(QStringLiteral("60"));
    port.Receive(Samples(1, 3));
    port.ClearWrites();
    form.reset();
    EXPECT_EQ(port.Written(), " ");
}

TEST_F(CaptureTest, AStoppedPollTimerRestartsAfterTheCapture) {
    Connect();
    form->Timer1().SetInterval(0);
    StartCapture(QStringLiteral("5"));
    port.Receive(Samples(1, 1000));
    ASSERT_EQ(form->Capture().Progress().row, 0);
    EXPECT_EQ(form->Timer1().Interval(), 1000);
}

TEST_F(CaptureTest, RowsBeyondTheStoreAreNeverWritten) {
    Connect();
    StartCapture(QStringLiteral("360"));
    form->Capture().Progress().rowsWanted = kCaptureRowCapacity + 100;  // more than the store holds
    port.Receive(Samples(1, kCaptureRowCapacity + 50));
    ASSERT_EQ(form->Capture().Progress().row, 0);
    EXPECT_EQ(Lines().size(), 2u + static_cast<std::size_t>(kCaptureRowCapacity - 1) + 1u);
}

TEST_F(CaptureTest, CaptureDataGoesToTheReaderOnlyWhileStreaming) {
    Connect();
    StartCapture(QStringLiteral("5"));
    port.Receive(Samples(1, 1001) + "X=    1\r\n#");  // stream past the end, then something else
    ASSERT_EQ(form->Capture().Progress().row, 0);
    EXPECT_TRUE(form->Session().Framing().Text().empty());  // nothing after the stop reached the reply lines
    EXPECT_EQ(Lines().size(), 2u + 999u + 1u);
}

// Monitoring empties the listing at each tick, and its ticks close the port:
// the two never run at once.
TEST_F(CaptureTest, CaptureAndMonitorDoNotRunTogether) {
    Connect();
    ui().Button10->click();
    ASSERT_TRUE(form->Session().Modes().In(LinkMode::Monitor));
    port.ClearWrites();
    dialogs.answer = QStringLiteral("5");
    ui().Button40->click();
    EXPECT_TRUE(port.writes.empty());
    EXPECT_TRUE(dialogs.inputs.isEmpty());
    EXPECT_EQ(form->Capture().Progress().row, 0);
    ui().Button10->click();
    ASSERT_FALSE(form->Session().Modes().In(LinkMode::Monitor));

    StartCapture(QStringLiteral("5"));
    ASSERT_EQ(form->Capture().Progress().row, 1);
    ui().Button10->click();
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Monitor));
    EXPECT_EQ(form->Timer1().Interval(), 0);
    port.Receive(Samples(1, 1000));
    EXPECT_EQ(form->Capture().Progress().row, 0);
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
