// The recorded-data download: the four starters, the collection of record
// lines and the end-of-download step, driven through the dispatcher.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

#include "data/RecordDecoder.h"
#include "data/RecordDownload.h"
#include "support/Form1Fixture.h"

namespace zorv::test {
namespace {

constexpr const char* kColumns = "date time,x(G),y(G),z(G),temperature(C)";
const std::string kMarker = "//\x81\xabIrregular Record //";

// Record i of a regular recording: 2012/03/04 from 05:00:00, i seconds apart.
std::string RecordAt(int i) {
    const int second = i % 60, minute = (i / 60) % 60, hour = 5 + i / 3600;
    const unsigned w = (3u << 28) | (0u << 26) | (4u << 21) | (unsigned(hour) << 16) | (unsigned(minute) << 10) |
                       (unsigned(second) << 4);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%08X01020A1400", w);
    return buf;
}

std::string Recording(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += RecordAt(i) + "\r\n";
    return bytes;
}

class DownloadTest : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        Connect();
        form->Status().HandleLine("@Y=2012");
        form->Status().HandleLine("@M=N0007");
        ui().ComboBox5->setEditText("QRD-10");
        ui().ProgressBar1->setMaximum(1000);
        form->Memo1().Clear();
    }
    std::vector<std::string> Lines() { return form->Memo1().Lines(); }
};

TEST_F(DownloadTest, TheFourStartersSendTheirLetterAndHeadersAndShapeTheWindow) {
    const int designHeight = form->Height();
    struct Starter {
        const char* name;
        void (RecordDownload::*click)();
        std::string command, first, second;
        int heightDuring;
        bool setsTitle;
    } starters[] = {
        {"取得", &RecordDownload::DownloadRecords, "D", "Start Year=2012 @1G=10", kColumns, 108, true},
        {"ENQ", &RecordDownload::DownloadAfterEnq, "C", "Start Year=2012 @1G=10", kColumns, 160, true},
        {"V3", &RecordDownload::DownloadV3, "G", "Start Year=2012", kColumns, 160, false},
        {"*", &RecordDownload::DownloadShortHeader, "G", "Start Year=2012", "Date,Xaxis,Yaxis,Zaxis,Temp", designHeight,
         false},
    };
    for (const auto& s : starters) {
        form->Memo1().SetSourceTitle("before");
        values().recordCount = 99;
        port.ClearWrites();
        (form->Download().*s.click)();
        EXPECT_EQ(port.Written(), s.command) << s.name;
        EXPECT_TRUE(port.Open()) << s.name;
        EXPECT_TRUE(form->Session().Modes().In(LinkMode::Download)) << s.name;
        EXPECT_EQ(values().recordCount, 0) << s.name;
        EXPECT_EQ(form->Timer1().Interval(), 0) << s.name;
        EXPECT_EQ(Lines(), (std::vector<std::string>{s.first, s.second})) << s.name;
        EXPECT_TRUE(ui().Memo1->isHidden()) << s.name;
        EXPECT_FALSE(ui().ProgressBar1->isHidden()) << s.name;
        EXPECT_EQ(form->Height(), s.heightDuring) << s.name;
        EXPECT_EQ(form->Memo1().SourceTitle(), s.setsTitle ? QString("QRD-1007") : QString("before")) << s.name;

        port.Receive(Recording(3) + "#");
        EXPECT_FALSE(form->Session().Modes().In(LinkMode::Download)) << s.name;
        EXPECT_EQ(Lines().size(), 5u) << s.name;
        EXPECT_EQ(form->Height(), designHeight) << s.name;
        EXPECT_FALSE(ui().Memo1->isHidden()) << s.name;
        EXPECT_TRUE(ui().ProgressBar1->isHidden()) << s.name;
        EXPECT_EQ(form->Timer1().Interval(), 1000) << s.name;
        EXPECT_FALSE(port.Open()) << s.name;
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(DownloadTest, RecordsAreDecodedUnderTheHeadersWithTheSummary) {
    form->Download().DownloadRecords();
    clock = clock.addSecs(3600 + 65);  // hours are dropped from the summary
    port.Receive("ZZ\r\nabc\r\nX\r\n\r\n" + Recording(3) + "1234\r\n#");
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{
                  "Start Year=2012 @1G=10", kColumns, "ZZ", "abc",  // short lines before the records
                  "2012/03/04 05:00:00.000,  1,  2, 10, 20.0", "2012/03/04 05:00:01.000,  1,  2, 10, 20.0",
                  "2012/03/04 05:00:02.000,  1,  2, 10, 20.0",
                  "2013/01/17 20:00:00.000,  0,  0,  0,  0.0",  // four characters are a record; month 1 after 3
              }));
    EXPECT_EQ(form->Download().LineTotal(), 4);
    EXPECT_EQ(values().recordCount, 4);
    EXPECT_EQ(form->Download().Lines()[3], "1234");
    EXPECT_EQ(ui().Label33->text(), "4rec 65sec");
    EXPECT_EQ(ui().Label24->text(), "2013/01/17 20:00:00.000,  0,  0,  0,  0.0");  // the last decoded line
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(DownloadTest, AnEmptyRecordingAndAnUnknownStartYear) {
    form->Status().HandleLine("@Y=20XX");
    form->Download().DownloadRecords();
    port.Receive("#");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Start Year=20XX @1G=10", kColumns}));
    EXPECT_EQ(form->Download().LineTotal(), 0);
    EXPECT_EQ(ui().Label33->text(), "0rec 0sec");

    form->Download().DownloadV3();
    port.Receive(Recording(1) + "#");
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"Start Year=20XX", kColumns, "  20/03/04 05:00:00.000,  1,  2, 10, 20.0"}));
    // No "取得" since this one: seconds counted from the last one's start.
    EXPECT_EQ(ui().Label33->text(), "1rec 0sec");
}

TEST_F(DownloadTest, WithoutAnyTimedDownloadTheSummaryCountsFromMidnight) {
    form->Download().DownloadShortHeader();
    port.Receive("#");
    EXPECT_EQ(ui().Label33->text(), "0rec 440sec");  // 23:07:20
}

TEST_F(DownloadTest, TheProgressBarFillsAsRecordsArriveAndStepsBackInHundreds) {
    ui().ProgressBar1->setMaximum(250);
    form->Download().DownloadRecords();
    QSignalSpy spy(ui().ProgressBar1, &QProgressBar::valueChanged);
    port.Receive(Recording(250));
    ASSERT_EQ(spy.count(), 250);
    EXPECT_EQ(spy.last().at(0).toInt(), 250);
    spy.clear();
    port.Receive("#");
    QList<int> moves;
    for (const auto& args : spy) moves << args.at(0).toInt();
    EXPECT_EQ(moves, (QList<int>{200, 100}));
}

TEST_F(DownloadTest, AnIrregularRecordingIsMarkedFromItsFirstIrregularRecordAndWarnedOnce) {
    std::vector<RecordDownload::Result> ended;
    form->Download().OnEnded = [&ended](const RecordDownload::Result& r) { ended.push_back(r); };
    form->Download().DownloadRecords();
    port.Receive(RecordAt(0) + "\r\n" + RecordAt(1) + "\r\n" + RecordAt(1) + "\r\n" + RecordAt(2) + "\r\n#");
    ASSERT_EQ(Lines().size(), 8u);
    EXPECT_EQ(Lines()[2], "2012/03/04 05:00:00.000,  1,  2, 10, 20.0");
    EXPECT_EQ(Lines()[3], "2012/03/04 05:00:01.000,  1,  2, 10, 20.0");
    EXPECT_EQ(Lines()[4], kMarker);
    EXPECT_EQ(Lines()[5],
              "\x81"
              "012/03/04 05:00:01.000,  1,  2, 10, 20.0");
    EXPECT_EQ(Lines()[6], kMarker);
    EXPECT_EQ(Lines()[7], "2012/03/04 05:00:02.000,  1,  2, 10, 20.0");
    EXPECT_EQ(form->Download().LineTotal(), 4);
    EXPECT_EQ(dialogs.messages, QStringList{"時間不整合"});
    ASSERT_EQ(ended.size(), 1u) << "the result, as a value";
    EXPECT_TRUE(ended[0].complete);
    EXPECT_EQ(ended[0].records, 4);
    EXPECT_TRUE(ended[0].irregular);
}

TEST_F(DownloadTest, MoreRecordsThanTheStoreHoldsAreAllKept) {
    const int count = kRecordLineCapacity + 80;
    form->Download().DownloadRecords();
    port.Receive(Recording(count) + "#");
    EXPECT_EQ(form->Download().LineTotal(), count);
    ASSERT_EQ(Lines().size(), static_cast<std::size_t>(count) + 2);
    EXPECT_EQ(Lines().back(), "2012/03/04 25:01:39.000,  1,  2, 10, 20.0");
    EXPECT_EQ(form->Download().Lines().size(), static_cast<std::size_t>(count));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QString::number(count))) << dialogs.messages[0].toStdString();
    EXPECT_TRUE(ui().Label33->text().startsWith(QString::number(count) + "rec"));
}

TEST_F(DownloadTest, AStatusLineDuringADownloadIsStoredAndHandled) {
    form->Download().DownloadRecords();
    port.Receive(Recording(1) + "@Y=2013\r\n#");
    EXPECT_EQ(ui().Label15->text(), "2013");
    EXPECT_EQ(form->Download().LineTotal(), 2);
    ASSERT_EQ(Lines().size(), 4u);
    EXPECT_EQ(Lines()[2], "2013/03/04 05:00:00.000,  1,  2, 10, 20.0");  // the year the status set

    // A record-count line among the records loses none of them.
    form->Download().DownloadRecords();
    port.Receive(RecordAt(0) + "\r\n" + RecordAt(1) + "\r\n@C=0 32000\r\n" + RecordAt(2) + "\r\n#");
    EXPECT_EQ(form->Download().LineTotal(), 4);
    ASSERT_EQ(Lines().size(), 6u);
    EXPECT_EQ(Lines()[3], "2013/03/04 05:00:01.000,  1,  2, 10, 20.0");
    EXPECT_EQ(form->Download().Lines()[2], "@C=0 32000");
    EXPECT_EQ(form->Download().Lines()[3], RecordAt(2));
}

TEST_F(DownloadTest, FollowUpsKeepTheDownloadCollecting) {
    form->Download().DownloadRecords();
    requests().SetFollowUp("p");
    port.Receive(Recording(2) + "#");
    EXPECT_TRUE(form->Session().Modes().In(LinkMode::Download));
    EXPECT_EQ(port.writes.back(), "p");
    port.Receive(RecordAt(2) + "\r\n#");
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Download));
    EXPECT_EQ(form->Download().LineTotal(), 3);
}

TEST_F(DownloadTest, NothingHappensWhenNotConnected) {
    link().SetLoggerReady(false);
    form->Memo1().Add("kept");
    port.ClearWrites();
    form->Download().DownloadRecords();
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(Lines(), std::vector<std::string>{"kept"});
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Download));
}

TEST_F(DownloadTest, APortThatWillNotOpenLeavesTheWindowUsable) {
    const int height = form->Height();
    port.failNextOpen = "Permission denied";
    ui().Button30->click();
    EXPECT_EQ(dialogs.errors, QStringList{"Permission denied"});
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Download));
    EXPECT_EQ(form->Height(), height);
    EXPECT_FALSE(ui().Memo1->isHidden());
    EXPECT_TRUE(ui().ProgressBar1->isHidden());
    EXPECT_EQ(form->Timer1().Interval(), 1000);
}

TEST_F(DownloadTest, ALoggerThatFallsSilentEndsTheDownloadWithWhatCame) {
    const int height = form->Height();
    form->Download().SetSilenceLimit(std::chrono::milliseconds(100));
    std::vector<RecordDownload::Result> ended;
    form->Download().OnEnded = [&ended](const RecordDownload::Result& r) { ended.push_back(r); };
    form->Download().DownloadRecords();
    port.Receive(Recording(3) + RecordAt(3));  // the last line never ends
    EXPECT_TRUE(form->Session().Modes().In(LinkMode::Download));
    QDeadlineTimer deadline(5000);
    while (form->Session().Modes().In(LinkMode::Download) && !deadline.hasExpired()) QTest::qWait(5);
    ASSERT_FALSE(form->Session().Modes().In(LinkMode::Download));
    EXPECT_EQ(form->Download().LineTotal(), 3);
    EXPECT_EQ(Lines().size(), 5u);
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(form->Timer1().Interval(), 1000);
    EXPECT_EQ(form->Height(), height);
    EXPECT_FALSE(ui().Memo1->isHidden());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("stopped answering"));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(ended[0].complete) << "cut short by the silence";
    EXPECT_EQ(ended[0].records, 3);
    EXPECT_FALSE(ended[0].irregular);
}

TEST(DownloadSummary, CountsMinutesAndSecondsOfTheElapsedTime) {
    EXPECT_EQ(DownloadSummary(0, 0.0), "0rec 0sec");
    EXPECT_EQ(DownloadSummary(72020, (2 * 3600 + 3 * 60 + 4) / 86400.0), "72020rec 184sec");
    EXPECT_EQ(DownloadSummary(5, 1.0 + 59.9996 / 86400.0), "5rec 60sec");  // rounded to the millisecond
    EXPECT_EQ(DownloadSummary(5, -30.0 / 86400.0), "5rec 30sec");
}

}  // namespace
}  // namespace zorv::test
