// Faults of the line and the logger, played by the virtual logger: the cable
// pulled in the middle of each long exchange, garbage and NUL bytes between
// answers, an ENQ storm, a line of 10,000 characters, an answer that never
// ends with '#', a line twice as fast and one with random pauses. The program
// stays responsive, keeps what it had, and shows the user what happened.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <chrono>

#include "core/Listing.h"
#include "data/OnlineCapture.h"
#include "data/RecordDownload.h"
#include "integration/LoggerFixture.h"
#include "ui/firmware/FirmwareUpdate.h"

namespace zorv::test {
namespace {

class FaultIntegration : public LoggerFixture {
protected:
    void SetUp() override {
        LoggerFixture::SetUp();
        ASSERT_TRUE(ConnectedAndIdle());
        ASSERT_TRUE(logger.WaitForTranscript("mmpp"));
        form->Download().SetSilenceLimit(std::chrono::milliseconds(1000));
    }

    // One control line, carried out before the test goes on.
    void Do(const QString& line) {
        const int before = logger.State("controls").toInt();
        logger.Control(line);
        ASSERT_TRUE(WaitUntil([&] { return logger.State("controls").toInt() > before; }));
    }
    // The cable pulled: the port vanishes and nothing more arrives.
    void Pull() { Do("pull"); }

    // A status request has gone and the logger keeps quiet: what the test
    // sends next arrives while the port is open, as the request's answer
    // (between exchanges the program flushes what came when it opens).
    void StatusRequestOpen() {
        Do("silent on");
        const std::size_t before = logger.Transcript().size();
        form->Session().Requests().RequestStatusRefresh();
        ASSERT_TRUE(WaitUntil([&] { return logger.Transcript().size() > before; }));
        // The poll timer held, as in a command's exchange, so that no tick
        // closes the port under a slow test; the answer's '#' restarts it.
        form->Timer1().SetInterval(0);
    }
    bool YearShows(const QString& year) {
        return WaitUntil([&] { return ui().Label15->text() == year; });
    }

    // The poll ticks see the logger gone: the caption says so.
    bool SeesTheLoggerGone() {
        return WaitUntil([&] {
            Tick();
            return form->windowTitle().startsWith(QStringLiteral("Can't find a ZORV"));
        });
    }
    // The event loop runs: a queued call comes back.
    bool Responsive() {
        bool ran = false;
        QTimer::singleShot(0, form.get(), [&] { ran = true; });
        return WaitUntil([&] { return ran; }, 2000);
    }
    bool Downloaded(int ms = 30000) {
        return WaitUntil([&] { return !form->Session().Modes().In(LinkMode::Download) && !ui().Memo1->isHidden(); },
                         ms);
    }
    std::vector<std::string> Lines() { return form->Memo1().Lines(); }

    // A status request goes and its answer is read: the link works.
    void ExpectTheStatusReadsAgain(const QString& year) {
        ASSERT_TRUE(ConnectedAndIdle());
        Do("set year " + year);
        form->Session().Requests().RequestStatusRefresh();
        EXPECT_TRUE(WaitUntil([&] { return ui().Label15->text() == year; })) << ui().Label15->text().toStdString();
        EXPECT_TRUE(ConnectedAndIdle());
    }
};

// ---- The cable pulled -------------------------------------------------------

TEST_F(FaultIntegration, PulledDuringADownloadListsTheRecordsThatCameAndSaysSo) {
    Do("set count 72020");
    Do("pace on");
    ui().Button30->click();
    ASSERT_TRUE(WaitUntil([&] { return values().recordCount >= 300; }));
    Pull();
    ASSERT_TRUE(Downloaded(10000));
    const int got = form->Download().LineTotal();
    EXPECT_GE(got, 300);
    EXPECT_LT(got, 72020);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QString::number(got) + " records")) << dialogs.messages[0].toStdString();
    ASSERT_EQ(Lines().size(), std::size_t(2 + got));
    EXPECT_EQ(Lines()[2].size(), Lines()[got + 1].size()) << "the last record is whole";
    EXPECT_TRUE(Responsive());
    EXPECT_TRUE(SeesTheLoggerGone());
    EXPECT_EQ(Lines().size(), std::size_t(2 + got)) << "the listing stays";
}

TEST_F(FaultIntegration, PulledDuringACaptureEndsItWithTheSamplesSoFar) {
    form->Capture().SetSilenceLimit(std::chrono::milliseconds(1000));
    dialogs.answer = QStringLiteral("30");
    dialogs.whileAsking = [this] { WaitUntil([this] { return form->Memo1().Count() >= 1; }); };
    ui().Button40->click();
    ASSERT_TRUE(WaitUntil([&] { return form->Capture().Progress().row >= 100; }));
    Pull();
    EXPECT_TRUE(Responsive());

    // The stream falls silent and the capture ends by itself.
    ASSERT_TRUE(WaitUntil([&] { return form->Capture().Progress().row == 0 && form->Memo1().Count() > 2; }));
    const auto& lines = Lines();
    ASSERT_GE(lines.size(), 100u);
    EXPECT_EQ(lines.back().rfind("End=>", 0), 0u);
    for (std::size_t w = 2; w + 1 < lines.size(); ++w) {
        const QStringList fields = QString::fromStdString(lines[w]).split(u',');
        ASSERT_EQ(fields.size(), 5) << lines[w];
        ASSERT_EQ(SequenceOf(fields[1].trimmed().toInt(), fields[2].trimmed().toInt()),
                  static_cast<int>((w - 2) % kSequencePeriod))
            << "row " << w << ": " << lines[w];
    }
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.messages.last().contains(QStringLiteral(" %1 samples").arg(lines.size() - 3)))
        << dialogs.messages.last().toStdString();
    EXPECT_TRUE(SeesTheLoggerGone());
}

TEST_F(FaultIntegration, PulledWhileMonitoringShowsTheLoggerGone) {
    ui().Button10->click();
    ASSERT_TRUE(WaitUntil([&] { return ui().Edit10->text().endsWith(u'C'); }));
    const QString reading = ui().Edit10->text();
    Pull();
    EXPECT_TRUE(Responsive());
    EXPECT_TRUE(SeesTheLoggerGone());
    EXPECT_EQ(ui().Edit10->text(), reading) << "the last reading stays";
    // The tick that finds no logger ends the monitoring.
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Monitor));
    EXPECT_EQ(ui().Button10->text(), QStringLiteral("モニタ"));
    EXPECT_FALSE(ui().Image4->isHidden()) << "the unplugged picture";
}

TEST_F(FaultIntegration, PulledDuringAFirmwareUpdateEndsItWithTheLineItStoppedAt) {
    form->Firmware().SetLimits({5000, 1500, 5000});
    ui().Button39->click();
    ASSERT_TRUE(WaitUntil([&] { return logger.State("hex_lines").toInt() >= 200; }, 60000));
    Pull();
    ASSERT_TRUE(WaitUntil([&] { return form->Firmware().CurrentPhase() == FirmwareUpdate::Phase::Idle; }, 30000));
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[1].contains(" of 3073")) << dialogs.messages[1].toStdString();
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Firmware));
    EXPECT_FALSE(ui().ProgressBar1->isVisibleTo(form.get()));
    EXPECT_TRUE(WaitUntil([&] { return form->windowTitle().startsWith("Can't find a ZORV"); }));
}

// ---- What the line brings --------------------------------------------------

TEST_F(FaultIntegration, GarbageAndNulBytesBetweenAnswersLeaveTheNextAnswersIntact) {
    StatusRequestOpen();
    Do(R"(send \0\0\0garbage\xff\x81\0\r\n\0\x7f\x80\r\n)");
    Do(R"(send \0@Y=20\029\r\n\0\0\0#\0\xff\0)");  // NULs inside the answer's line too
    EXPECT_TRUE(YearShows("2029")) << ui().Label15->text().toStdString();
    Do("silent off");
    ExpectTheStatusReadsAgain("2028");
    Do("set count 3");
    Do("set start 2026/03/04 05:06:00");
    ui().Button30->click();
    ASSERT_TRUE(Downloaded());
    ASSERT_EQ(Lines().size(), 5u);
    EXPECT_EQ(Lines()[2].substr(4, 19), "/03/04 05:06:00.000");
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
}

TEST_F(FaultIntegration, AnEnqStormIsAnsweredAndTheLinkGoesOn) {
    QString storm;
    for (int i = 0; i < 500; ++i) storm += "\\x05";
    StatusRequestOpen();
    for (int i = 0; i < 4; ++i) Do("send " + storm);
    Do(R"(send @Y=2033\r\n#)");
    EXPECT_TRUE(YearShows("2033"));
    EXPECT_TRUE(Responsive());
    // Each ENQ gets its ACK (the logger counts them as answers to no ENQ of its own).
    EXPECT_TRUE(WaitUntil([&] { return logger.State("stray_acks") == QStringLiteral("2000"); }))
        << logger.State("stray_acks").toStdString();
    Do("silent off");
    ExpectTheStatusReadsAgain("2030");
    Do("set count 5");
    ui().Button30->click();
    ASSERT_TRUE(Downloaded());
    EXPECT_EQ(Lines().size(), 7u);
    EXPECT_EQ(form->Download().LineTotal(), 5);
}

TEST_F(FaultIntegration, ALineOfTenThousandCharactersIsCutNotOverrun) {
    // In a status answer.
    const QString chunk(2500, u'A');
    StatusRequestOpen();
    for (int i = 0; i < 4; ++i) Do("send " + chunk);
    Do(R"(send \r\n@Y=2031\r\n#)");
    EXPECT_TRUE(YearShows("2031"));
    bool cut = false;  // the line buffer keeps its first 127 characters
    for (const auto& line : Lines()) cut = cut || line == std::string(127, 'A');
    EXPECT_TRUE(cut);

    // In a download's answer: the records after it still decode.
    ASSERT_TRUE(ConnectedAndIdle());
    ui().Button30->click();
    ASSERT_TRUE(WaitUntil([&] { return logger.Transcript().ends_with("D"); }));
    Do(R"(send @Y=2031\r\n)");
    for (int i = 0; i < 4; ++i) Do("send " + chunk);
    Do(R"(send \r\n1A2B3C4D05FB7F19\r\n#)");
    ASSERT_TRUE(Downloaded());
    ASSERT_GE(Lines().size(), 4u);
    EXPECT_EQ(Lines().back(), "2032/01/17 11:15:04.000,  5, -5,127, 25.0");
    for (const auto& line : Lines()) EXPECT_LT(line.size(), 200u);
}

TEST_F(FaultIntegration, ADownloadAnswerWithoutItsHashEndsByTheSilenceLimit) {
    Do("silent on");
    ui().Button30->click();
    ASSERT_TRUE(WaitUntil([&] { return logger.Transcript().ends_with("D"); }));
    Do(R"(send 1A2B3C4D05FB7F19\r\n1A2B3C4D05FB7F19\r\n)");
    ASSERT_TRUE(Downloaded(10000));
    EXPECT_EQ(form->Download().LineTotal(), 2);
    ASSERT_FALSE(dialogs.messages.isEmpty());  // the second record repeats the first one's time: "時間不整合" too
    EXPECT_TRUE(dialogs.messages.back().startsWith("The logger stopped answering"))
        << dialogs.messages.back().toStdString();
    EXPECT_TRUE(dialogs.messages.back().contains("2 records")) << dialogs.messages.back().toStdString();
    Do("silent off");
    ExpectTheStatusReadsAgain("2032");
}

TEST_F(FaultIntegration, AStatusAnswerWithoutItsHashDoesNotHoldThePolling) {
    Do("silent on");
    form->Session().Requests().RequestStatusRefresh();
    ASSERT_TRUE(WaitUntil([&] { return logger.Transcript().ends_with("p"); }));
    Do(R"(send @M=U0001\r\n@Y=2033\r\n)");
    EXPECT_TRUE(Responsive());
    Do("silent off");
    // The polling goes on by itself: the next status request is answered.
    ExpectTheStatusReadsAgain("2034");
}

// ---- The line's pace ---------------------------------------------------------

TEST_F(FaultIntegration, ALineTwiceAsFastLosesNothing) {
    Do("baud 230400");
    Do("pace on");
    Do("set count 3000");
    ui().Button30->click();
    ASSERT_TRUE(Downloaded(60000));
    EXPECT_EQ(form->Download().LineTotal(), 3000);
    EXPECT_EQ(Lines().size(), 3002u);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    ExpectTheStatusReadsAgain("2035");
}

TEST_F(FaultIntegration, RandomPausesInsideAnswersLoseNothing) {
    Do("jitter 40 16");
    Do("set count 200");
    Do("set start 2026/03/04 05:06:00");
    ui().Button30->click();
    ASSERT_TRUE(Downloaded(60000));
    EXPECT_EQ(form->Download().LineTotal(), 200);
    ASSERT_EQ(Lines().size(), 202u);
    EXPECT_EQ(Lines()[2].substr(0, 23), "2026/03/04 05:06:00.000");
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    ExpectTheStatusReadsAgain("2036");
    ui().Button10->click();
    EXPECT_TRUE(WaitUntil([&] { return ui().Edit10->text().endsWith(u'C'); }));
    ui().Button10->click();
}

}  // namespace
}  // namespace zorv::test
