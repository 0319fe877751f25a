// The poll tick and the link buttons, driven with a scripted port and catalog.
#include <gtest/gtest.h>

#include "core/DateTime.h"
#include "platform/PortOpenError.h"
#include "session/LinkSession.h"
#include "support/Form1Fixture.h"

namespace zorv::test {
namespace {

// Checks how the link finds, probes, loses and regains a logger, with a scripted port and catalog
// in place of hardware. A test changes the catalog, the pending requests or the port, runs a poll
// tick or clicks a button, and compares the bytes written, the window's controls and the timer
// interval. An interval of 0 means polling is stopped. Time stands still unless a test moves it,
// so the wake time and the labels can be compared exactly.
TEST(PortNumber, ReadsDigitsAfterThePrefix) {
    // Reading stops at the first character that is not a digit, so COM3x gives 3 and COMX12 gives
    // 0. At most five digits count: COM123456 gives 12345, which also keeps the twenty-digit kind
    // of input from overflowing an int.
    const std::pair<const char*, int> cases[] = {
        {"COM12", 12}, {"COM3", 3}, {"No Port", 0},       {"COM", 0},    {"", 0},
        {"COM3x", 3},  {"COM0", 0}, {"COM123456", 12345}, {"COMX12", 0}, {"COM12345678901234567", 12345},
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(PortNumberOf(QString::fromLatin1(text)), number) << text;
}

using LinkTest = Form1Fixture;

TEST_F(LinkTest, NoVirtualPortAtStart) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Can't find a ZORV QRD Updater 1.00"));
    EXPECT_EQ(ui().Edit3->text(), QStringLiteral("No Port"));
    EXPECT_EQ(ui().Button4->text(), QStringLiteral("接<->続"));
    EXPECT_FALSE(link().LoggerReady());
    // Without a logger the poll runs every 2000 ms; once connected it runs at 1000 ms.
    EXPECT_EQ(form->Timer1().Interval(), 2000);
    EXPECT_EQ(ui().Label6->text(), QStringLiteral("2026/12/13 23:07:20"));
    EXPECT_TRUE(port.writes.empty());
}

TEST_F(LinkTest, FoundLoggerIsProbedAndPollingWaitsForItsAnswer) {
    catalog.PlugLogger();
    form->Session().Tick();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Z-ORV QRD Updater 1.00"));
    EXPECT_EQ(ui().Edit3->text(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(ui().Edit5->text(), QStringLiteral("ZORV"));
    EXPECT_EQ(port.deviceName, "/dev/ttyUSB0");
    // Only the first probe byte is out at this point; what follows has to wait for the logger's
    // answer.
    EXPECT_EQ(port.writes, (std::vector<std::string>{"m"}));
    EXPECT_EQ(ui().Button4->text(), QStringLiteral("|=|"));
    EXPECT_TRUE(link().AutoConnected());
    EXPECT_TRUE(requests().RefreshAfterConnectDue());
    EXPECT_EQ(form->Timer1().Interval(), 0);  // stopped until the logger answers
}

TEST_F(LinkTest, ConnectSequenceAndLossOfTheLogger) {
    // Connect leaves the port closed and the list of writes empty, so later checks can compare the
    // full list with what their own ticks sent.
    Connect();
    EXPECT_EQ(ui().Button4->text(), QStringLiteral("接続"));
    EXPECT_TRUE(link().LoggerReady());
    EXPECT_EQ(form->Timer1().Interval(), 1000);
    EXPECT_FALSE(port.Open());

    // The loss shows in two stages: the first tick after unplugging reports searching, and only a
    // tick that finds the catalog empty reports that there is no logger and drops LoggerReady.
    catalog.Unplug();
    form->Session().Tick();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Serching Z-ORV QRD Updater 1.00"));
    EXPECT_FALSE(link().AutoConnected());
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Connecting));  // kept outside monitoring
    EXPECT_TRUE(ui().Image4->isVisibleTo(form.get()));
    EXPECT_FALSE(ui().Image5->isVisibleTo(form.get()));

    catalog.entries.clear();
    form->Session().Tick();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Can't find a ZORV QRD Updater 1.00"));
    EXPECT_FALSE(link().LoggerReady());

    catalog.PlugLogger();
    form->Session().Tick();
    EXPECT_EQ(port.writes, (std::vector<std::string>{"m"}));  // connects again
    EXPECT_TRUE(form->Session().Modes().In(LinkMode::Connecting));
}

// The logger's first answer: the button, the pictures, the service key and
// the reservation show the connected logger before its bytes are read.
TEST_F(LinkTest, TheHandshakeShowsTheConnectedLogger) {
    catalog.PlugLogger();
    form->Session().Tick();
    port.Receive("ZORV LOGGER\n");
    ASSERT_TRUE(link().LoggerReady());
    EXPECT_EQ(ui().Button4->text(), QStringLiteral("接続"));
    // The reservation starts as the fixture's clock cut to the minute: 2026/12/13 23:07:20 becomes
    // 12/13 23:07.
    EXPECT_EQ(ui().Label25->text(), QStringLiteral("12/13 23:07"));
    EXPECT_FALSE(ui().Image4->isVisibleTo(form.get()));
    EXPECT_TRUE(ui().Image5->isVisibleTo(form.get()));
    EXPECT_TRUE(ui().Button45->isVisibleTo(form.get()));
}

// Label23 shows where the reply stands, Label24 what the last reply left
// without a line end (empty when it ended on a line).
TEST_F(LinkTest, TheReplyShowsItsMarkerAndWhatItLeftUnfinished) {
    Connect();
    // The port is closed after connecting, and again after a reply ends at '#', so it is reopened
    // before the next reply comes in.
    port.SetOpen(true);
    port.Receive("X#");
    EXPECT_EQ(ui().Label24->text(), QStringLiteral("X"));
    EXPECT_EQ(ui().Label23->text(), QStringLiteral("3.5"));

    port.SetOpen(true);
    port.Receive("AB\r\n");
    // The line has ended but the reply has not: the marker stays at 1 until '#' arrives, and by
    // then no unfinished text is left for Label24.
    EXPECT_EQ(ui().Label23->text(), QStringLiteral("1"));
    port.Receive("#");
    EXPECT_EQ(ui().Label24->text(), QString());
    EXPECT_EQ(ui().Label23->text(), QStringLiteral("3.5"));
}

TEST_F(LinkTest, WakeUpFiresWhenTheTimeIsReached) {
    Connect();
    // One second ahead of the fixture's clock, so this tick must leave the wake request armed and
    // write nothing.
    requests().ArmWake(ToDayCount(clock.addSecs(1)));
    form->Session().Tick();
    EXPECT_TRUE(port.writes.empty());
    EXPECT_TRUE(requests().WakeArmed());

    requests().ArmWake(ToDayCount(clock));  // equal counts as reached
    // A tick that runs through writes the clock into this label, so a text that survives proves
    // the tick returned early.
    ui().Label6->setText(QStringLiteral("before"));
    form->Session().Tick();
    EXPECT_EQ(port.writes, (std::vector<std::string>{"m"}));
    EXPECT_FALSE(requests().WakeArmed());
    EXPECT_EQ(form->Timer1().Interval(), 0);
    EXPECT_EQ(ui().Label6->text(), QStringLiteral("before"));  // the tick ended at once
}

TEST_F(LinkTest, KeyQueueSendsOneCharacterPerTickAndAtMostFive) {
    Connect();
    requests().QueueKeys("p");
    form->Session().Tick();
    EXPECT_EQ(port.Written(), "p");
    // Position -1 means that no keys are waiting.
    EXPECT_EQ(requests().KeyPosition(), -1);

    port.ClearWrites();
    requests().QueueKeys("abcdefg");
    // Seven ticks for seven keys: five send a to e, and the other two show that f and g are
    // dropped, not sent late.
    for (int tick = 0; tick < 7; ++tick) form->Session().Tick();
    EXPECT_EQ(port.Written(), "abcde");
    EXPECT_EQ(requests().KeyPosition(), -1);
}

TEST_F(LinkTest, StatusRefreshAfterMonitoring) {
    Connect();
    requests().RequestStatusRefresh();
    form->Session().Tick();
    EXPECT_EQ(port.Written(), "p");
    // The request is used up by the tick that sends it, so later ticks do not repeat the status
    // read.
    EXPECT_FALSE(requests().StatusRefreshDue());
}

TEST_F(LinkTest, MonitorTicks) {
    Connect();
    form->Session().Modes().Enter(LinkMode::Monitor);
    OpenMonitorReading();
    form->Session().Tick();
    EXPECT_TRUE(port.writes.empty());  // a sample is still outstanding

    // Closing the reading lets the next tick ask for a new sample, which opens a reading again and
    // clears the old listing.
    requests().CloseReading();
    form->Memo1().Add("old");
    form->Session().Tick();
    EXPECT_EQ(port.Written(), "n");
    EXPECT_TRUE(requests().ReadingOpen());
    EXPECT_EQ(ui().Label23->text(), QStringLiteral("4"));
    EXPECT_EQ(form->Memo1().Count(), 0u);

    port.ClearWrites();
    requests().CloseReading();
    // The click only stores a command. The next tick sends it whole in place of the usual "n" and
    // empties it, so it goes out once.
    ui().Button22->click();
    form->Session().Tick();
    EXPECT_EQ(port.Written(), "hAAA");
    EXPECT_TRUE(requests().MonitorCommand().empty());
}

TEST_F(LinkTest, PortThatWillNotOpenShowsTheErrorAndStopsTheTick) {
    catalog.PlugLogger();
    port.failNextOpen = "Permission denied: /dev/ttyUSB0";
    // Run through the timer's handler, as in the program, so that the failed open ends up as an
    // error dialog.
    form->Timer1().OnTimer();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("Permission denied: /dev/ttyUSB0"));
    EXPECT_TRUE(port.writes.empty());
    // With the timer stopped, the same error does not come up again on each poll.
    EXPECT_EQ(form->Timer1().Interval(), 0);
}

TEST_F(LinkTest, PortThatWillNotOpenTellsWhyAndWhatToDo) {
    catalog.PlugLogger();
    // This failure carries its cause, so the dialog adds advice for it, here naming the dialout
    // group. The plain message in the test above is shown unchanged.
    port.failNextOpenWith =
        std::make_exception_ptr(PortOpenError("/dev/ttyUSB0", "Permission denied", PortOpenError::Cause::NoAccess));
    form->Timer1().OnTimer();
    ASSERT_EQ(dialogs.errors.size(), 1);
    const QString text = dialogs.errors[0];
    EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot open port /dev/ttyUSB0: Permission denied.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("dialout"))) << text.toStdString();
    EXPECT_TRUE(port.writes.empty()) << "no probe after a failed open";
    EXPECT_EQ(form->Timer1().Interval(), 0) << "the tick ends there, as for any platform error";
    EXPECT_NE(ui().Button4->text(), QStringLiteral("|=|"));

    // The user fixed it and connects by hand.
    ui().Button4->click();
    // The scripted failure applies to one open only, so this click opens the port and sends the
    // probe.
    EXPECT_EQ(port.Written(), "m");
    EXPECT_EQ(ui().Button4->text(), QStringLiteral("|=|"));
}

TEST_F(LinkTest, NoPortAsksForPortNumberZero) {
    ASSERT_EQ(ui().Edit3->text(), QStringLiteral("No Port"));
    port.failNextOpen = "No port selected";
    ui().Button4->click();
    // "No Port" holds no port number, so PortNumberOf gives 0 and that is the number the port is
    // asked to open.
    EXPECT_EQ(port.comNumber, 0);
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("No port selected")});
    EXPECT_NE(ui().Button4->text(), QStringLiteral("|=|"));
}

TEST_F(LinkTest, ReleasePortsClosesPortsZeroToThree) {
    // Opened first, so that the closed state checked below must come from the button.
    port.SetOpen(true);
    ui().Button42->click();
    EXPECT_FALSE(port.Open());
    // The port keeps just the last number set, so 3 shows where the run over the ports ended.
    EXPECT_EQ(port.comNumber, 3);
}

}  // namespace
}  // namespace zorv::test
