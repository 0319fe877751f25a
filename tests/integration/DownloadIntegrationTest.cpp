// Downloads from the virtual logger: the recording's shapes as the logger
// sends them, the listing they make, the progress bar, the irregular
// marker, and a full recording saved and loaded byte for byte.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "core/Listing.h"
#include "data/ListingFile.h"
#include "data/RecordDownload.h"
#include "integration/LoggerFixture.h"
#include "support/ScriptedFileDialog.h"
#include "ui/data/ListingFiles.h"

namespace zorv::test {
namespace {

constexpr const char* kColumns = "date time,x(G),y(G),z(G),temperature(C)";
// The second escape ends at the letter I, which is no hex digit, so the marker holds exactly two
// bytes outside ASCII before its text.
const std::string kMarker = "//\x81\xabIrregular Record //";

// Tests pick the recording by overriding Settings(). BeforeStart() sends it to the virtual logger,
// SetUp() waits for the link, and Download() runs the exchange whose listing Lines() reads back.
class DownloadIntegration : public LoggerFixture {
protected:
    // Logger settings for the test, applied before the window connects.
    virtual QStringList Settings() const { return {}; }
    // "unit 7" goes last on purpose: once the logger reports it, the settings sent before it are
    // taken as applied too. EmptyRecording finds this unit number again as "07" in the listing's
    // title.
    void BeforeStart() override {
        QStringList settings = Settings() << "unit 7";
        for (const QString& s : settings) logger.Control("set " + s);
        ASSERT_TRUE(WaitUntil([&] { return logger.State("unit") == "7"; }));
    }
    // A fatal failure here makes gtest skip the test body, so no button is pressed on a window
    // that has not connected.
    void SetUp() override {
        LoggerFixture::SetUp();
        ASSERT_TRUE(ConnectedAndIdle());
    }

    // Presses a download button and waits for the listing to come back.
    bool Download(QAbstractButton* button, int ms = 60000) {
        button->click();
        // Both conditions count: the mode must be left and the listing shown again. click() runs
        // its slots before it returns, and the wait relies on that: in the idle state before a
        // download the same condition may already hold, and the wait would end at once.
        return WaitUntil([&] { return !form->Session().Modes().In(LinkMode::Download) && !ui().Memo1->isHidden(); },
                         ms);
    }
    // Returns a copy, so a result kept by a test survives a later Clear() or another download.
    std::vector<std::string> Lines() { return form->Memo1().Lines(); }
};

class EmptyRecording : public DownloadIntegration {
    // The start year set: left alone, it is the year the logger's clock shows.
    QStringList Settings() const override { return {"count 0", "year 2026"}; }
};

TEST_F(EmptyRecording, GivesTheHeaderLinesOnly) {
    ASSERT_TRUE(Download(ui().Button30));
    // Two header lines come first, so in a listing without markers record n stands at index n + 2,
    // and the line count is the record count plus 2.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Start Year=2026 @1G=10", kColumns}));
    EXPECT_EQ(form->Download().LineTotal(), 0);
    EXPECT_TRUE(ui().Label33->text().startsWith("0rec ")) << ui().Label33->text().toStdString();
    EXPECT_EQ(form->Memo1().SourceTitle(), ui().ComboBox5->currentText() + "07");
    // The request "D" is the last thing the logger received: an empty recording needs nothing
    // further from the program.
    EXPECT_TRUE(logger.Transcript().ends_with("D"));
}

class NoStartYear : public DownloadIntegration {
    QStringList Settings() const override { return {"year_line 0", "count 2", "start 2026/05/06 07:08:09"}; }
};

TEST_F(NoStartYear, ShowsTheYearTextAndPrintsItsNumber) {
    ASSERT_EQ(ui().Label15->text(), "20XX");
    ASSERT_TRUE(Download(ui().Button47));  // "C": the logger asks with ENQ first
    ASSERT_EQ(Lines().size(), 4u);
    EXPECT_EQ(Lines()[0], "Start Year=20XX @1G=10");
    // "20XX" yields the number 20, padded to four columns, so the time stamp keeps its width of 23
    // characters.
    EXPECT_EQ(Lines()[2].substr(0, 23), "  20/05/06 07:08:09.000");
    EXPECT_EQ(logger.State("acks"), "1");
}

class Recording250 : public DownloadIntegration {
    QStringList Settings() const override {
        return {"scenario pattern", "count 250", "interval c", "start 2026/03/04 05:06:00"};
    }
};

TEST_F(Recording250, FillsTheProgressBarAndTheListing) {
    ASSERT_EQ(ui().ProgressBar1->maximum(), 250);
    // The spy is attached before the click so that it also catches the first step.
    QSignalSpy spy(ui().ProgressBar1, &QProgressBar::valueChanged);
    ASSERT_TRUE(Download(ui().Button30));
    QList<int> values;
    for (const auto& args : spy) values << args.at(0).toInt();
    // valueChanged fires only when the value really changes: one step for each of the 250 records,
    // then two closing values, 200 and 100. The size is asserted first because the loop below
    // indexes the list.
    ASSERT_EQ(values.size(), 252);
    for (int i = 0; i < 250; ++i) ASSERT_EQ(values[i], i + 1);
    EXPECT_EQ(values.mid(250), (QList<int>{200, 100}));

    ASSERT_EQ(Lines().size(), 252u);
    EXPECT_EQ(Lines()[2], "2026/03/04 05:06:00.000,-20, 15, 10, 20.0");
    EXPECT_EQ(Lines()[3], "2026/03/04 05:06:10.000,-13,  4, 10, 20.1");
    // Interval "c" is 10 s here: record 249 lies 2490 s, or 41 min 30 s, after 05:06:00.
    EXPECT_EQ(Lines()[251].substr(0, 23), "2026/03/04 05:47:30.000");
    EXPECT_EQ(form->Download().LineTotal(), 250);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(ui().ProgressBar1->isHidden());
    // The poll timer has to be running at its normal interval again once the download is over.
    EXPECT_EQ(form->Timer1().Interval(), 1000);
}

class IrregularRecording : public DownloadIntegration {
    QStringList Settings() const override { return {"count 6", "irregular repeat:3", "start 2026/03/04 05:06:00"}; }
};

TEST_F(IrregularRecording, MarksEveryRecordFromTheFirstIrregularOneAndWarnsOnce) {
    ASSERT_TRUE(Download(ui().Button3));
    const std::vector<std::string>& l = Lines();
    // Two header lines, six records and a marker before each of records 3, 4 and 5. Records 0 to 2
    // fill indexes 2 to 4, then marker and record alternate from index 5.
    ASSERT_EQ(l.size(), 2u + 6u + 3u);
    EXPECT_EQ(l[0], "Start Year=2026");
    EXPECT_EQ(l[4].substr(0, 4), "2026");
    EXPECT_EQ(l[5], kMarker);
    // The literal is split because a hex escape swallows the hex digits that follow it: "\x81026"
    // would be read as a single escape. The byte 81 stands in place of the year's first digit.
    EXPECT_EQ(l[6].substr(0, 23),
              "\x81"
              "026/03/04 05:26:00.000");  // the time of the record before it
    EXPECT_EQ(l[7], kMarker);
    // Record 4 is back on the 10-minute grid, 40 minutes after the start, and its first digit is
    // intact, yet a marker still precedes it.
    EXPECT_EQ(l[8].substr(0, 23), "2026/03/04 05:46:00.000");
    EXPECT_EQ(l[9], kMarker);
    EXPECT_EQ(dialogs.messages, QStringList{"時間不整合"});
}

// Every record layout, temperatures below zero, the new year in the middle.
class RecordLayouts : public DownloadIntegration {
    // With 10 s steps from 23:59:20, record 2 falls at 23:59:40 and record 11, 110 s on, at
    // 00:01:10, so the listing has to move from 2027 to 2028 by itself.
    QStringList Settings() const override {
        return {"scenario pattern", "count 12", "interval c", "temps cold", "year 2027", "start 2027/12/31 23:59:20"};
    }
};

TEST_F(RecordLayouts, DecodeIntoTheirListingLines) {
    const struct {
        const char* layout;
        std::string third;  // record 2
        std::string last;   // record 11, in the new year
    } cases[] = {
        {"16", "2027/12/31 23:59:40.000, -6, -7, 10, -3.0", "2028/01/01 00:01:10.000, 16,-13, 10, -2.0"},
        {"18", "2027/12/31 23:59:40.000, -6, -7, 10, -3.3", "2028/01/01 00:01:10.000, 16,-13, 10, -2.4"},
        {"20", "2027/12/31 23:59:40.000, -6, -7, 10, -3.3, 2", "2028/01/01 00:01:10.000, 16,-13, 10, -2.4, 2"},
    };
    // Each layout is confirmed by the logger before the download starts, or the records could
    // still come in the previous one. Layout 16 shows whole degrees, 18 adds tenths, and 20 also
    // adds a fifth field.
    for (const auto& c : cases) {
        logger.Control(QStringLiteral("set layout ") + c.layout);
        ASSERT_TRUE(WaitUntil([&] { return logger.State("layout") == c.layout; }));
        ASSERT_TRUE(Download(ui().Button28)) << c.layout;
        ASSERT_EQ(Lines().size(), 14u) << c.layout;
        EXPECT_EQ(Lines()[1], "Date,Xaxis,Yaxis,Zaxis,Temp");
        EXPECT_EQ(Lines()[4], c.third) << c.layout;
        EXPECT_EQ(Lines()[13], c.last) << c.layout;
        EXPECT_TRUE(dialogs.messages.isEmpty()) << c.layout << ": the year's wrap is no irregularity";
    }
    // Below zero, down to the byte FF: -0.5 comes as whole part -1.
    bool minusZero = false;
    // Layout 20 is still set from the loop's last pass. The longer recording lets the cold
    // temperatures climb as far as -0.5.
    logger.Control("set count 71");
    ASSERT_TRUE(WaitUntil([&] { return logger.State("count") == "71"; }));
    ASSERT_TRUE(Download(ui().Button28));
    for (const auto& line : Lines()) minusZero = minusZero || line.ends_with(" -0.5, 2") || line.ends_with(" -0.5");
    EXPECT_TRUE(minusZero);
}

class MillisecondRecording : public DownloadIntegration {
    QStringList Settings() const override {
        return {"count 4", "sampling A", "layout 21", "start 2026/03/04 05:06:07"};
    }
};

TEST_F(MillisecondRecording, ShowsHundredthsAndTheMillisecondDigit) {
    ASSERT_EQ(values().fastSampling, 1);
    ASSERT_TRUE(Download(ui().Button30));
    ASSERT_EQ(Lines().size(), 6u);
    EXPECT_EQ(Lines()[2].substr(0, 23), "2026/03/04 05:06:07.000");
    EXPECT_EQ(Lines()[3].substr(0, 23), "2026/03/04 05:06:07.005");
    // Records are 5 ms apart, so record 3 ends in .015; the final 5 is the millisecond digit.
    EXPECT_EQ(Lines()[5].substr(0, 23), "2026/03/04 05:06:07.015");
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Lines the logger's answer carries besides records.
class MixedAnswer : public DownloadIntegration {};

TEST_F(MixedAnswer, ShortLinesShowAndAStatusLineIsStoredAndRead) {
    // Silenced, the logger gives no answer of its own, so the test can write the whole answer
    // itself.
    logger.Control("silent on");
    ASSERT_TRUE(WaitUntil([&] { return logger.State("silent") == "1"; }));
    ui().Button30->click();
    // The request must have gone out first, so that the text sent next arrives as the answer to
    // this download.
    ASSERT_TRUE(WaitUntil([&] { return logger.Transcript().ends_with("D"); }));
    // In the raw string the backslashes reach the logger as typed, and it turns them into control
    // characters. The '#' ends the answer. Six lines go out, and five appear below the two header
    // lines.
    logger.Control(R"(send OK\r\nabc\r\n1234\r\nX\r\n@Y=2031\r\n1A2B3C4D05FB7F19\r\n#)");
    ASSERT_TRUE(WaitUntil([&] { return !form->Session().Modes().In(LinkMode::Download) && !ui().Memo1->isHidden(); }));
    ASSERT_EQ(Lines().size(), 7u);
    EXPECT_EQ(Lines()[2], "OK");
    EXPECT_EQ(Lines()[3], "abc");
    // This line arrived before "@Y=2031" and still shows 2031, so the year is applied to the
    // listing after the status line has been read.
    EXPECT_EQ(Lines()[4].substr(0, 4), "2031");                          // the 4-character line is a record
    EXPECT_EQ(ui().Label15->text(), "2031");                             // the status line was read as one
    EXPECT_EQ(Lines()[6], "2032/01/17 11:15:04.000,  5, -5,127, 25.0");  // month 1 after 0
    EXPECT_EQ(form->Download().LineTotal(), 3);
}

class FullRecording : public DownloadIntegration {
    QStringList Settings() const override { return {"count 72020", "interval a"}; }
};

TEST_F(FullRecording, ShowsSavesAndReloadsByteForByte) {
    ASSERT_TRUE(Download(ui().Button30, 120000));
    ASSERT_EQ(form->Download().LineTotal(), 72020);
    ASSERT_EQ(Lines().size(), 72022u);
    EXPECT_EQ(ui().Memo1->model()->rowCount(), 72022);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    QTemporaryDir dir;
    ScriptedFileDialog save, open;
    form->Files().UseDialogs(save, open);
    // The scripted answer has to be queued before the click that opens the dialog.
    save.answers << dir.filePath("full.csv");
    ui().Button6->click();
    const std::vector<std::string> downloaded = Lines();
    QFile file(dir.filePath("full.csv"));
    // Opened without text mode, so line ends are compared as the bytes on disk.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.toStdString(), JoinListingLines(downloaded));

    // With the listing emptied, the match below can come only from the file.
    form->Memo1().Clear();
    open.answers << dir.filePath("full.csv");
    ui().Button11->click();
    EXPECT_EQ(Lines(), downloaded);
    EXPECT_EQ(form->Memo1().SourceTitle(), dir.filePath("full.csv"));
}

class OverfullRecording : public DownloadIntegration {
    // 80 records more than FullRecording, which downloads without a message; here one message
    // gives the count and no record is dropped.
    QStringList Settings() const override { return {"count 72100", "interval a"}; }
};

TEST_F(OverfullRecording, KeepsEveryRecordAndSaysHowMany) {
    ASSERT_TRUE(Download(ui().Button30, 120000));
    EXPECT_EQ(form->Download().LineTotal(), 72100);
    EXPECT_EQ(Lines().size(), 72102u);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith("72100 records"));
}

}  // namespace
}  // namespace zorv::test
