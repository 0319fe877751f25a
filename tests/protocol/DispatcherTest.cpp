// The receive dispatcher: framing, ENQ, follow-ups, the end of an exchange,
// the handshake and the modes that take the bytes elsewhere.
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "session/LinkSession.h"
#include "support/SessionFixture.h"

namespace zorv::test {
namespace {

using Marker = LinkSession::Marker;
using State = LinkSession::ConnectState;

// The argument of a signal's last emission.
template <typename T>
T LastOf(const QSignalSpy& spy) {
    // Needs at least one emission, since last() on an empty spy is invalid. Callers assert the
    // count first.
    return spy.last().at(0).value<T>();
}

class DispatcherTest : public SessionFixture {
protected:
    // Every test of this fixture starts with a logger that has finished connecting.
    void SetUp() override { Connect(); }
    // A command under way: the port open and the poll timer stopped.
    void StartExchange() {
        port.SetOpen(true);
        session.StopPolling();
    }
};

// The plain course of a reply: both lines are shown without their CR LF, then '#' closes the port,
// reports an empty leftover and the end marker, and starts the stopped poll timer again at 1000.
TEST_F(DispatcherTest, TwoLinesThenEndOfReply) {
    session.Document().Clear();
    StartExchange();
    QSignalSpy leftover(&session, &LinkSession::replyLeftover);
    QSignalSpy markers(&session, &LinkSession::markerChanged);
    port.Receive("AB\r\nCD\r\n#");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"AB", "CD"}));
    EXPECT_FALSE(port.Open());
    ASSERT_EQ(leftover.count(), 1);
    EXPECT_EQ(LastOf<QString>(leftover), QString());
    ASSERT_FALSE(markers.isEmpty());
    EXPECT_EQ(LastOf<Marker>(markers), Marker::ReplyEnd);
    EXPECT_EQ(session.PollInterval(), 1000);
}

TEST_F(DispatcherTest, TextWithoutLineEndIsWhatTheReplyLeftUnfinished) {
    session.Document().Clear();
    StartExchange();
    QSignalSpy leftover(&session, &LinkSession::replyLeftover);
    port.Receive("X#");
    EXPECT_TRUE(Lines().empty());
    ASSERT_EQ(leftover.count(), 1);
    EXPECT_EQ(LastOf<QString>(leftover), QStringLiteral("X"));
    // The buffer has to be empty afterwards, or the "X" would become the start of the next reply's
    // first line.
    EXPECT_TRUE(session.Framing().Text().empty());
}

TEST_F(DispatcherTest, RunningTimerKeepsItsInterval) {
    // Opens the port without StartExchange, which would stop the timer. The end of a reply sets
    // the interval only for a stopped timer, so 2000 must survive here.
    port.SetOpen(true);
    session.PollTimer().SetInterval(2000);
    port.Receive("#");
    EXPECT_EQ(session.PollInterval(), 2000);
}

TEST_F(DispatcherTest, EnqIsAnsweredAndTheLineGoesOn) {
    session.Document().Clear();
    StartExchange();
    // ENQ (0x05) in the middle of a line is answered at once with ACK (0x06) and leaves no trace
    // in the text. '!' and '?' are dropped too, so the line reads "ABCD". The literal is split
    // because "CD" would count as hex digits of the escape.
    port.Receive(
        "AB\x05"
        "CD!?\n");
    EXPECT_EQ(port.writes, (std::vector<std::string>{"\x06"}));
    EXPECT_EQ(Lines(), std::vector<std::string>{"ABCD"});
    EXPECT_TRUE(port.Open());  // no '#' yet
}

TEST_F(DispatcherTest, NulBytesFromLineNoiseDoNotCutTheirLine) {
    session.Document().Clear();
    StartExchange();
    // The length is given because the text contains NULs: 8 bytes for the first line, 4 for the
    // second, 9 for the third. The split before "31" keeps the NUL from being read as the octal
    // escape \031. The second line is empty once its NULs are gone, so it is not shown.
    port.Receive(
        std::string("\0AB\0CD\r\n\0\0\r\n@Y=20\0"
                    "31\n",
                    21));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ABCD", "@Y=2031"}));
    // The NUL sat inside the number, yet the status handling gets the full year.
    EXPECT_EQ(session.Model().Get(LoggerModel::Text::StartYear), QStringLiteral("2031"));
}

TEST_F(DispatcherTest, OneFollowUpPerReplyEnd) {
    StartExchange();
    // Two follow-ups and an empty slot: the first '#' sends "p", the second "f", and the port
    // stays open for the reply to each. The third finds nothing left and closes it.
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
    session.Document().Clear();
    StartExchange();
    // The '#' finds no follow-up and closes the port, which throws away the bytes still waiting,
    // so "late" never becomes a line.
    port.Receive("#late\n");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(port.Waiting(), 0u);  // discarded by closing
}

TEST_F(DispatcherTest, ShortLinesAreNotShown) {
    session.Document().Clear();
    StartExchange();
    // An empty line and one of a single character are left out; two characters are enough to be
    // shown.
    port.Receive("\nA\nOK\n");
    EXPECT_EQ(Lines(), std::vector<std::string>{"OK"});
}

TEST_F(DispatcherTest, OverlongLineKeepsItsFirst127Characters) {
    session.Document().Clear();
    StartExchange();
    const std::string longLine(300, 'x');
    // The 173 characters beyond the limit are dropped up to the line end. They neither form a line
    // of their own nor run into "next".
    port.Receive(longLine + "\nnext\n");
    ASSERT_EQ(session.Document().Count(), 2u);
    EXPECT_EQ(Lines()[0], std::string(127, 'x'));
    EXPECT_EQ(Lines()[1], "next");
}

using HandshakeTest = SessionFixture;

TEST_F(HandshakeTest, FirstEventReadsNothingAndSecondHandlesEverything) {
    catalog.PlugLogger();
    // Finds the plugged logger and begins the handshake. What that writes is cleared so that the
    // list below starts with the answer to the first event.
    session.Tick();
    port.ClearWrites();
    QSignalSpy states(&session, &LinkSession::connectStateChanged);
    // The first receive event counts only as a sign that the logger answers. It moves the state to
    // Answering and then Connected and sends "m", but leaves all 12 bytes in the port.
    port.Receive("ZORV LOGGER\n");
    EXPECT_EQ(port.Waiting(), 12u);  // left for the next event
    EXPECT_EQ(port.writes, (std::vector<std::string>{"m"}));
    EXPECT_TRUE(session.LoggerReady());
    EXPECT_FALSE(session.Modes().In(LinkMode::Connecting));
    ASSERT_EQ(states.count(), 2);
    EXPECT_EQ(states.at(0).at(0).value<State>(), State::Answering);
    EXPECT_EQ(LastOf<State>(states), State::Connected);
    EXPECT_EQ(session.Model().Get(LoggerModel::Text::Reservation), QStringLiteral("12/13 23:07"));
    EXPECT_EQ(values().reservationText, QStringLiteral("12/13 23:07"));

    // The second event reads the text left from the first one together with the '#': the line is
    // shown and the reply end sends "p".
    port.Receive("#");
    EXPECT_EQ(port.Waiting(), 0u);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ZORV LOGGER"}));
    EXPECT_EQ(port.writes, (std::vector<std::string>{"m", "p"}));
    EXPECT_EQ(requests().FollowUps()[1], "p");
}

// Takes monitor lines and download records, as the features will.
struct RecordingHooks : LiveMonitor, DownloadCollector, CaptureReader, FirmwareSender {
    // Holds the framer by reference, so it must not be used after the session that owns it.
    explicit RecordingHooks(Framer& f) : framer(f) {}
    // Stores a copy, because the framer goes on using the same buffer for the following lines.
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
    // Notes the count but takes no bytes from the port, so they stay waiting. The test below
    // counts on that.
    void ReadCapture(int count) override { captureCounts.push_back(count); }
    void FirmwareReceive() override { ++firmwareEvents; }

    Framer& framer;
    std::vector<std::string> monitorBuffers;
    std::vector<std::string> records;
    std::vector<int> captureCounts;
    int endOfDownload = 0;
    int firmwareEvents = 0;
};

// Modes overlap, and the order in which the dispatcher asks them decides who gets the bytes:
// capture before firmware, and both before the framing of lines.
TEST_F(DispatcherTest, ModesTakeTheBytesInOrder) {
    RecordingHooks hooks(session.Framing());
    // One object fills all four hooks, so a call to the wrong one shows up in its records.
    session.Hooks() = {&hooks, &hooks, &hooks, &hooks};
    StartExchange();

    LinkModes& modes = session.Modes();
    modes.Enter(LinkMode::Capture);
    modes.Enter(LinkMode::Firmware);
    port.Receive("abc");
    EXPECT_EQ(hooks.captureCounts, std::vector<int>{3});
    EXPECT_EQ(hooks.firmwareEvents, 0);

    modes.Leave(LinkMode::Capture);
    port.Receive("d");
    EXPECT_EQ(hooks.firmwareEvents, 1);
    // Three bytes from "abc", which the capture hook did not read, and the "d".
    EXPECT_EQ(port.Waiting(), 4u);  // the firmware sender reads for itself
    // Without this the four old bytes would become the start of the first download line.
    port.FlushInBuffer();
    modes.Leave(LinkMode::Firmware);

    modes.Enter(LinkMode::Download);
    session.Document().Clear();
    port.Receive("OK\n0123456\n#");
    // The seven-character line goes to the collector and not to the document, while "OK" is too
    // short for a record and is shown. The '#' ends the download exactly once.
    EXPECT_EQ(hooks.records, std::vector<std::string>{"0123456"});
    EXPECT_EQ(Lines(), std::vector<std::string>{"OK"});  // short lines still show
    EXPECT_EQ(hooks.endOfDownload, 1);
}

TEST_F(DispatcherTest, MonitorLinesStayInTheBufferUntilTheReplyEnds) {
    RecordingHooks hooks(session.Framing());
    session.Hooks().monitor = &hooks;
    session.Modes().Enter(LinkMode::Monitor);
    session.Document().Clear();
    StartExchange();
    port.Receive("X=1\nY=2\n#");
    ASSERT_EQ(hooks.monitorBuffers.size(), 2u);
    // The second line is appended after the first in the same buffer.
    EXPECT_EQ(hooks.monitorBuffers[1].substr(0, 3), "X=1");
    EXPECT_TRUE(session.Framing().Text().empty());
    EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace zorv::test
