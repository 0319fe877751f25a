// The link session without a window: one with the scripted port, two with
// virtual loggers in one process.
#include <gtest/gtest.h>
#include <QSignalSpy>

#include <memory>
#include <optional>

#include "platform/PlatformError.h"
#include "platform/QtComPort.h"
#include "platform/SysfsPortCatalog.h"
#include "session/LinkSession.h"
#include "support/CoreFakes.h"
#include "support/FakeComPort.h"

#ifndef _WIN32
#include "integration/VirtualLogger.h"
#endif

namespace zorv::test {
namespace {

using Strings = std::vector<std::string>;
using State = LinkSession::ConnectState;

// Before its first tick: no logger ready or connected, nothing queued,
// nothing under way, no clock read, and waiting for the logger's first answer.
TEST(LinkSessionTest, StartsWithNothingQueuedAndTheLoggerNotReady) {
    FakeComPort port;
    FakePortCatalog catalog;
    RecordingDialogs dialogs;
    LinkSession session({port, catalog, dialogs});
    EXPECT_FALSE(session.LoggerReady());
    EXPECT_FALSE(session.AutoConnected());
    EXPECT_EQ(session.Modes().Current(), LinkMode::Connecting);
    LinkModes others = session.Modes();
    others.Leave(LinkMode::Connecting);
    EXPECT_TRUE(others.In(LinkMode::Normal)) << "no other mode held";
    EXPECT_EQ(&session.Catalog(), &catalog);
    EXPECT_EQ(session.Clock().days, 0.0);
    EXPECT_TRUE(session.Clock().text.isEmpty());
    EXPECT_TRUE(session.Framing().Text().empty());
    EXPECT_EQ(Framer::kLineCapacity, 127u);

    RequestQueue& queue = session.Requests();
    for (const std::string_view slot : queue.FollowUps()) EXPECT_TRUE(slot.empty());
    EXPECT_FALSE(queue.RefreshAfterConnectDue());
    EXPECT_EQ(queue.KeyPosition(), -1);
    EXPECT_TRUE(queue.Keys().empty());
    EXPECT_FALSE(queue.StatusRefreshDue());
    EXPECT_TRUE(queue.MonitorCommand().empty());
    EXPECT_FALSE(queue.ReadingOpen());
    EXPECT_FALSE(queue.WakeArmed());
    EXPECT_EQ(queue.WakeTime(), 0.0);
}

TEST(LinkSessionTest, ConnectsReadsTheStatusIntoItsModelAndEndsTheExchange) {
    FakeComPort port;
    FakePortCatalog catalog;
    RecordingDialogs dialogs;
    LinkSession session({port, catalog, dialogs, [] { return QDateTime(QDate(2026, 12, 13), QTime(23, 7, 20)); }});
    QSignalSpy states(&session, &LinkSession::connectStateChanged);
    QSignalSpy leftovers(&session, &LinkSession::replyLeftover);

    catalog.PlugLogger();
    session.PollEvery(2000);
    session.Tick();
    EXPECT_EQ(port.writes, Strings{"m"});
    EXPECT_EQ(session.PortName(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(session.PollInterval(), 0) << "waits for the logger's first answer";

    port.Receive("ZORV\n#");                               // the handshake reads nothing yet
    port.Receive("@M=U0012\r\n@Y=2031\r\n@B=BZ: 1\r\n#");  // two answers end: "p", "p"
    port.Receive("rest#");                                 // the exchange is over
    EXPECT_EQ(port.writes, (Strings{"m", "m", "p", "p"}));
    ASSERT_EQ(states.count(), 3);
    EXPECT_EQ(states.at(0).at(0).value<State>(), State::Probing);
    EXPECT_EQ(states.at(2).at(0).value<State>(), State::Connected);

    EXPECT_EQ(session.Model().Get(LoggerModel::Text::UnitNumber), QStringLiteral("12"));
    EXPECT_EQ(session.Model().Get(LoggerModel::Text::StartYear), QStringLiteral("2031"));
    EXPECT_FALSE(session.Model().BuzzerShowsOn());
    EXPECT_EQ(session.Model().Get(LoggerModel::Text::Reservation), QStringLiteral("12/13 23:07"));
    EXPECT_EQ(session.Document().Lines(), (Strings{"ZORV", "@M=U0012", "@Y=2031", "@B=BZ: 1"}));
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(session.PollInterval(), LinkSession::kRestartInterval);
    ASSERT_FALSE(leftovers.isEmpty());
    EXPECT_EQ(leftovers.last().at(0).toString(), QStringLiteral("rest"));
    EXPECT_TRUE(session.LoggerReady());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// A front end that drives the exchanges itself (polling off) keeps the port
// open between them: the connection's second status answer, which comes
// after its exchange ended, is still read, whether it arrives in the same
// read or later. A refusal is reported with its answer.
TEST(LinkSessionTest, WithoutPollingThePortStaysOpenAndLateAnswersAreRead) {
    for (const bool together : {true, false}) {
        SCOPED_TRACE(together ? "in one read" : "later");
        FakeComPort port;
        FakePortCatalog catalog;
        RecordingDialogs dialogs;
        LinkSession session({port, catalog, dialogs});
        session.SetPolling(false);
        QSignalSpy ended(&session, &LinkSession::exchangeEnded);
        QSignalSpy refusals(&session, &LinkSession::refused);
        catalog.PlugLogger();
        session.Tick();
        port.Receive("ZORV\n#");
        if (together) {
            port.Receive("ZORV\n#@M=U0012\r\n#@Y=2031\r\n#");  // the second probe's answer, both statuses
        } else {
            port.Receive("ZORV\n#@M=U0012\r\n#");
            ASSERT_EQ(ended.count(), 1);
            EXPECT_TRUE(port.Open()) << "open for what is still on its way";
            port.Receive("@Y=2031\r\n#");
        }
        EXPECT_EQ(port.writes, (Strings{"m", "m", "p", "p"}));
        EXPECT_EQ(ended.count(), 2) << "each status answer ends on its own";
        EXPECT_EQ(session.Model().Get(LoggerModel::Text::StartYear), QStringLiteral("2031"));
        EXPECT_TRUE(port.Open());
        EXPECT_EQ(session.PollInterval(), 0) << "no tick restarts";

        port.Receive("NG d99\r\n#");
        ASSERT_EQ(refusals.count(), 1);
        EXPECT_EQ(refusals.at(0).at(0).toString(), QStringLiteral("NG d99"));
    }
}

TEST(LinkSessionTest, TheLoggerGoneClearsTheLinkAndSaysSo) {
    FakeComPort port;
    FakePortCatalog catalog;
    RecordingDialogs dialogs;
    LinkSession session({port, catalog, dialogs});
    QSignalSpy lost(&session, &LinkSession::loggerLost);
    QSignalSpy captions(&session, &LinkSession::captionChanged);

    session.Tick();  // no serial port at all
    EXPECT_EQ(session.PortName(), QStringLiteral("No Port"));
    EXPECT_EQ(captions.last().at(0).toString(), QStringLiteral("Can't find a ZORV QRD Updater 1.00"));
    EXPECT_EQ(lost.count(), 1);

    catalog.Unplug();  // another adapter, not the logger
    session.Model().Values().firmwareUpdatable = 1;
    session.Tick();
    EXPECT_EQ(captions.last().at(0).toString(), QStringLiteral("Serching Z-ORV QRD Updater 1.00"));
    EXPECT_EQ(session.Model().Values().firmwareUpdatable, 0);
    EXPECT_EQ(lost.count(), 2);
    EXPECT_TRUE(port.writes.empty());
}

#ifndef _WIN32
// One logger's session, on its own system root.
struct Headless {
    explicit Headless(const QString& root) : catalog(root.toStdString()), session({port, catalog, dialogs}) {}
    bool Idle() const { return session.LoggerReady() && !port.Open() && session.PollInterval() != 0; }
    QtComPort port;
    SysfsPortCatalog catalog;
    RecordingDialogs dialogs;
    LinkSession session;
};

// While another program (a command-line run) holds the logger's port, the
// window's session neither connects nor complains: it asks again at every
// tick and connects once the port is free. The user's own connect is told why.
TEST(LinkSessionTest, WaitsQuietlyWhileAnotherProgramHoldsThePort) {
    FakeComPort port;
    FakePortCatalog catalog;
    RecordingDialogs dialogs;
    struct Claim : PortClaim {};
    std::optional<std::string> holder = "zorv (pid 77)";
    std::vector<std::string> asked;
    auto claimPort = [&](const std::string& name, std::string* heldBy) -> std::unique_ptr<PortClaim> {
        asked.push_back(name);
        if (holder) {
            if (heldBy) *heldBy = *holder;
            return nullptr;
        }
        return std::make_unique<Claim>();
    };
    LinkSession session({port, catalog, dialogs, {}, claimPort});
    catalog.PlugLogger();
    session.PollEvery(1000);

    session.Tick();
    session.Tick();
    EXPECT_TRUE(port.writes.empty()) << "nothing goes to a port another program drives";
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(session.PollInterval(), 1000) << "polling goes on";
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(asked, (Strings{"/dev/ttyUSB0", "/dev/ttyUSB0"}));
    try {
        session.Connect();
        ADD_FAILURE() << "the connect action opened a port in use";
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "/dev/ttyUSB0 is in use by zorv (pid 77).");
    }
    EXPECT_FALSE(port.Open());

    holder.reset();  // the other program has ended
    session.Tick();
    EXPECT_EQ(port.writes, Strings{"m"});
    session.Connect();  // the claim it holds is kept, not asked for again
    EXPECT_EQ(asked.size(), 4u);

    catalog.Unplug();
    session.Tick();
    holder = "zorv (pid 78)";
    catalog.PlugLogger();
    port.writes.clear();
    session.Tick();
    EXPECT_TRUE(port.writes.empty()) << "the claim went with the logger";
}

TEST(LinkSessionFleet, EachSessionTalksToItsOwnLogger) {
    VirtualLogger first, second;
    ASSERT_TRUE(first.Started() && second.Started());
    second.Control("set unit 2");
    ASSERT_TRUE(WaitUntil([&] { return second.State("unit") == "2"; }));
    Headless a(first.Root()), b(second.Root());
    for (Headless* h : {&a, &b}) h->session.PollEvery(50);
    ASSERT_TRUE(WaitUntil([&] { return a.Idle() && b.Idle(); }));
    EXPECT_EQ(a.session.Model().Get(LoggerModel::Text::UnitNumber), QStringLiteral("01"));
    EXPECT_EQ(b.session.Model().Get(LoggerModel::Text::UnitNumber), QStringLiteral("02"));

    // A setting sent through one session reaches its logger alone.
    ASSERT_TRUE(WaitUntil([&] { return !a.port.Open(); }));
    a.session.StopPolling();
    ASSERT_TRUE(a.session.Commands().Send(cmd::SetMyId, [] { return std::string("07"); }));
    ASSERT_TRUE(WaitUntil([&] { return a.session.Model().Get(LoggerModel::Text::UnitNumber) == "07" && a.Idle(); }));
    EXPECT_EQ(first.State("unit"), QStringLiteral("7"));
    EXPECT_EQ(second.State("unit"), QStringLiteral("2"));
    EXPECT_EQ(b.session.Model().Get(LoggerModel::Text::UnitNumber), QStringLiteral("02"));
    for (Headless* h : {&a, &b}) EXPECT_TRUE(h->dialogs.errors.isEmpty()) << h->dialogs.errors.join('\n').toStdString();
}
#endif

}  // namespace
}  // namespace zorv::test
