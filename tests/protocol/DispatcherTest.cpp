// The receive dispatcher: framing, ENQ, follow-ups, the end of an exchange,
// the handshake and the modes that take the bytes elsewhere.
#include <gtest/gtest.h>

#include "session/LinkSession.h"
#include "support/Form1Fixture.h"

namespace zorv::test {
namespace {

class DispatcherTest : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        Connect();
    }
    // A command under way: the port open and the poll timer stopped.
    void StartExchange() {
        port.SetOpen(true);
        form->Timer1().SetInterval(0);
    }
    QStringList MemoLines() const {
        QStringList lines;
        for (const auto& l : form->Memo1().Lines()) lines << QString::fromStdString(l);
        return lines;
    }
};

TEST_F(DispatcherTest, TwoLinesThenEndOfReply) {
    form->Memo1().Clear();
    StartExchange();
    port.Receive("AB\r\nCD\r\n#");
    EXPECT_EQ(MemoLines(), (QStringList{"AB", "CD"}));
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(ui().Label24->text(), QString());
    EXPECT_EQ(ui().Label23->text(), QStringLiteral("3.5"));
    EXPECT_EQ(form->Timer1().Interval(), 1000);
}

TEST_F(DispatcherTest, TextWithoutLineEndShowsInLabel24) {
    form->Memo1().Clear();
    StartExchange();
    port.Receive("X#");
    EXPECT_TRUE(MemoLines().isEmpty());
    EXPECT_EQ(ui().Label24->text(), QStringLiteral("X"));
    EXPECT_TRUE(form->Session().Framing().Text().empty());
}

TEST_F(DispatcherTest, RunningTimerKeepsItsInterval) {
    port.SetOpen(true);
    form->Timer1().SetInterval(2000);
    port.Receive("#");
    EXPECT_EQ(form->Timer1().Interval(), 2000);
}

TEST_F(DispatcherTest, EnqIsAnsweredAndTheLineGoesOn) {
    form->Memo1().Clear();
    StartExchange();
    port.Receive(
        "AB\x05"
        "CD!?\n");
    EXPECT_EQ(port.writes, (std::vector<std::string>{"\x06"}));
    EXPECT_EQ(MemoLines(), QStringList{"ABCD"});
    EXPECT_TRUE(port.Open());  // no '#' yet
}

TEST_F(DispatcherTest, NulBytesFromLineNoiseDoNotCutTheirLine) {
    form->Memo1().Clear();
    StartExchange();
    port.Receive(
        std::string("\0AB\0CD\r\n\0\0\r\n@Y=20\0"
                    "31\n",
                    21));
    EXPECT_EQ(MemoLines(), (QStringList{"ABCD", "@Y=2031"}));
    EXPECT_EQ(ui().Label15->text(), QStringLiteral("2031"));
}

TEST_F(DispatcherTest, OneFollowUpPerReplyEnd) {
    StartExchange();
    requests().SetFollowUps("p", "f", "");
    port.Receive("#");
    EXPECT_EQ(port.writes, (std::vector<std::string>{"p"}));
    port.Receive("#");
    EXPECT_EQ(port.writes, (std::vector<std::string>{"p", "f"}));
    EXPECT_TRUE(port.Open());
    port.Receive("#");
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(port.writes.size(), 2u);
}

TEST_F(DispatcherTest, BytesAfterTheClosingReplyEndAreNotRead) {
    form->Memo1().Clear();
    StartExchange();
    port.Receive("#late\n");
    EXPECT_TRUE(MemoLines().isEmpty());
    EXPECT_EQ(port.Waiting(), 0u);  // discarded by closing
}

TEST_F(DispatcherTest, ShortLinesAreNotShown) {
    form->Memo1().Clear();
    StartExchange();
    port.Receive("\nA\nOK\n");
    EXPECT_EQ(MemoLines(), QStringList{"OK"});
}

TEST_F(DispatcherTest, OverlongLineKeepsItsFirst127Characters) {
    form->Memo1().Clear();
    StartExchange();
    const std::string longLine(300, 'x');
    port.Receive(longLine + "\nnext\n");
    ASSERT_EQ(form->Memo1().Count(), 2u);
    EXPECT_EQ(form->Memo1().Lines()[0], std::string(127, 'x'));
    EXPECT_EQ(form->Memo1().Lines()[1], "next");
}

using HandshakeTest = Form1Fixture;

TEST_F(HandshakeTest, FirstEventReadsNothingAndSecondHandlesEverything) {
    catalog.PlugLogger();
    form->Session().Tick();
    port.ClearWrites();
    port.Receive("ZORV LOGGER\n");
    EXPECT_EQ(port.Waiting(), 12u);  // left for the next event
    EXPECT_EQ(port.writes, (std::vector<std::string>{"m"}));
    EXPECT_TRUE(link().LoggerReady());
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Connecting));
    EXPECT_EQ(ui().Button4->text(), QStringLiteral("接続"));
    EXPECT_EQ(ui().Label25->text(), QStringLiteral("12/13 23:07"));
    EXPECT_EQ(values().reservationText, QStringLiteral("12/13 23:07"));
    EXPECT_FALSE(ui().Image4->isVisibleTo(form.get()));
    EXPECT_TRUE(ui().Image5->isVisibleTo(form.get()));
    EXPECT_TRUE(ui().Button45->isVisibleTo(form.get()));

    port.Receive("#");
    EXPECT_EQ(port.Waiting(), 0u);
    EXPECT_EQ(form->Memo1().Lines(), (std::vector<std::string>{"ZORV LOGGER"}));
    EXPECT_EQ(port.writes, (std::vector<std::string>{"m", "p"}));
    EXPECT_EQ(requests().FollowUps()[1], "p");
}

// Takes monitor lines and download records, as the features will.
struct RecordingHooks : LiveMonitor, DownloadCollector, CaptureReader, FirmwareSender {
    explicit RecordingHooks(Framer& f) : framer(f) {}
    void ParseMonitorSample() override { monitorBuffers.emplace_back(framer.Text()); }
    void ToggleMonitoring() override {}
    bool CollectRecordLine(std::string_view line) override {
        records.emplace_back(line);
        return true;
    }
    std::optional<std::string> EndOfDownload() override {
        ++endOfDownload;
        return std::nullopt;
    }
    void ReadCapture(int count) override { captureCounts.push_back(count); }
    void FirmwareReceive() override { ++firmwareEvents; }

    Framer& framer;
    std::vector<std::string> monitorBuffers;
    std::vector<std::string> records;
    std::vector<int> captureCounts;
    int endOfDownload = 0;
    int firmwareEvents = 0;
};

TEST_F(DispatcherTest, ModesTakeTheBytesInOrder) {
    RecordingHooks hooks(form->Session().Framing());
    form->Hooks() = {&hooks, &hooks, &hooks, &hooks};
    StartExchange();

    LinkModes& modes = form->Session().Modes();
    modes.Enter(LinkMode::Capture);
    modes.Enter(LinkMode::Firmware);
    port.Receive("abc");
    EXPECT_EQ(hooks.captureCounts, std::vector<int>{3});
    EXPECT_EQ(hooks.firmwareEvents, 0);

    modes.Leave(LinkMode::Capture);
    port.Receive("d");
    EXPECT_EQ(hooks.firmwareEvents, 1);
    EXPECT_EQ(port.Waiting(), 4u);  // the firmware sender reads for itself
    port.FlushInBuffer();
    modes.Leave(LinkMode::Firmware);

    modes.Enter(LinkMode::Download);
    form->Memo1().Clear();
    port.Receive("OK\n0123456\n#");
    EXPECT_EQ(hooks.records, std::vector<std::string>{"0123456"});
    EXPECT_EQ(form->Memo1().Lines(), std::vector<std::string>{"OK"});  // short lines still show
    EXPECT_EQ(hooks.endOfDownload, 1);
}

TEST_F(DispatcherTest, MonitorLinesStayInTheBufferUntilTheReplyEnds) {
    RecordingHooks hooks(form->Session().Framing());
    form->Hooks().monitor = &hooks;
    form->Session().Modes().Enter(LinkMode::Monitor);
    form->Memo1().Clear();
    StartExchange();
    port.Receive("X=1\nY=2\n#");
    ASSERT_EQ(hooks.monitorBuffers.size(), 2u);
    // The second line is appended after the first in the same buffer.
    EXPECT_EQ(hooks.monitorBuffers[1].substr(0, 3), "X=1");
    EXPECT_TRUE(form->Session().Framing().Text().empty());
    EXPECT_TRUE(form->Memo1().Lines().empty());
}

}  // namespace
}  // namespace zorv::test
