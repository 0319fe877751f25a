// Live monitoring on a session without a window: the poll interval and the
// listing while it runs, the readings it reports from each answer, the
// retry, and a logger lost under it.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/Listing.h"
#include "data/LiveMonitoring.h"
#include "operations/LoggerOperations.h"
#include "support/SessionFixture.h"

namespace zorv::test {
namespace {

using Marker = LinkSession::Marker;

class MonitorTest : public SessionFixture {
protected:
    void SetUp() override { Connect(); }
    // One poll tick and the logger's answer to it.
    void TickAndAnswer(const std::string& answer) {
        session.Tick();
        port.Receive(answer);
    }

    LoggerOperations ops{session};
    QSignalSpy running{&ops, &LoggerOperations::monitoringChanged};
    QSignalSpy readings{&ops, &LoggerOperations::readingArrived};
    QSignalSpy markers{&session, &LinkSession::markerChanged};
};

// The reading reported `index` (from 0).
LiveReading ReadingAt(const QSignalSpy& spy, qsizetype index) { return spy.at(index).at(0).value<LiveReading>(); }

TEST_F(MonitorTest, OnAndOffSwapTheListingAndTheTimer) {
    session.Document().Add("listing");
    ops.ToggleMonitoring();
    EXPECT_TRUE(session.Modes().In(LinkMode::Monitor));
    EXPECT_EQ(session.PollInterval(), 300);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"On monitoring"}));
    ASSERT_EQ(running.count(), 1);
    EXPECT_TRUE(running.at(0).at(0).toBool());

    ops.ToggleMonitoring();
    EXPECT_FALSE(session.Modes().In(LinkMode::Monitor));
    EXPECT_TRUE(requests().StatusRefreshDue());
    EXPECT_EQ(session.PollInterval(), 1000);
    EXPECT_EQ(session.Document().Count(), 0u);
    ASSERT_EQ(running.count(), 2);
    EXPECT_FALSE(running.at(1).at(0).toBool());

    port.ClearWrites();
    session.Tick();
    EXPECT_EQ(port.Written(), "p");  // the status after monitoring
}

// The window's bars, value labels and temperature box show these readings
// (the window test checks how).
TEST_F(MonitorTest, EachTickAsksForAReading) {
    ASSERT_TRUE(ops.StartMonitoring());
    port.ClearWrites();
    TickAndAnswer("X=   -3 Y=    2 Z=   10  T(C) p=23.0\r\n#");
    EXPECT_EQ(port.Written(), "n");
    ASSERT_EQ(readings.count(), 1);
    LiveReading reading = ReadingAt(readings, 0);
    EXPECT_EQ(reading.x.value, -3);
    EXPECT_EQ(reading.y.value, 2);
    EXPECT_EQ(reading.z.value, 10);
    EXPECT_EQ(reading.x.text, "   -3");
    EXPECT_EQ(reading.y.text, "    2");
    EXPECT_EQ(reading.z.text, "   10");
    EXPECT_EQ(reading.temperature, QStringLiteral("23.0"));
    ASSERT_FALSE(markers.isEmpty());
    EXPECT_EQ(markers.last().at(0).value<Marker>(), Marker::ReplyEnd);
    EXPECT_EQ(session.Document().Count(), 0u);  // readings are not listed
    EXPECT_FALSE(requests().ReadingOpen());

    TickAndAnswer("X=  -25 Y=   25 Z=  bad  T(C) p=-1.5\r\n#");
    EXPECT_EQ(port.Written(), "nn");
    ASSERT_EQ(readings.count(), 2);
    reading = ReadingAt(readings, 1);
    EXPECT_EQ(reading.x.value, -25);           // beyond the bar's left end
    EXPECT_EQ(reading.y.value, 25);            // beyond its right end
    EXPECT_EQ(reading.z.value, std::nullopt);  // unreadable: no value
    EXPECT_EQ(reading.z.text, "  bad");
    EXPECT_EQ(reading.temperature, QStringLiteral("-1.5"));
}

// Each line of an answer reads the whole answer so far, run together: the
// temperature runs on into the next line, kept as the window has always shown it.
TEST_F(MonitorTest, TheSecondLineOfAnAnswerRescansTheFirst) {
    ASSERT_TRUE(ops.StartMonitoring());
    session.Tick();
    port.Receive("X=    5 p=20.0\r\n");
    ASSERT_EQ(readings.count(), 1);
    ASSERT_FALSE(markers.isEmpty());
    EXPECT_EQ(markers.last().at(0).value<Marker>(), Marker::MonitorEnd);
    EXPECT_EQ(ReadingAt(readings, 0).temperature, QStringLiteral("20.0"));
    port.Receive("Y=    7\r\n");
    ASSERT_EQ(readings.count(), 2);
    const LiveReading both = ReadingAt(readings, 1);
    EXPECT_EQ(both.x.value, 5);  // the first line read again
    EXPECT_EQ(both.y.value, 7);
    EXPECT_EQ(both.temperature, QStringLiteral("20.0Y=    7"));
}

TEST_F(MonitorTest, RetrySendsTheRetryCommandInPlaceOfTheNextReading) {
    ASSERT_TRUE(ops.StartMonitoring());
    port.ClearWrites();
    session.RetryMonitoring();
    TickAndAnswer("OK hAAA\r\n#");
    session.Tick();
    EXPECT_EQ(port.Written(), "hAAAn");
}

TEST_F(MonitorTest, ALoggerLostDuringMonitoringStopsIt) {
    ASSERT_TRUE(ops.StartMonitoring());
    catalog.Unplug();
    session.Tick();
    EXPECT_FALSE(session.Modes().In(LinkMode::Monitor));
    EXPECT_FALSE(session.LoggerReady());
    EXPECT_TRUE(session.Modes().In(LinkMode::Connecting));
    ASSERT_EQ(running.count(), 2);
    EXPECT_FALSE(running.at(1).at(0).toBool());

    // No serial port at all.
    Connect();
    ASSERT_TRUE(ops.StartMonitoring());
    catalog.entries.clear();
    catalog.devices.clear();
    session.Tick();
    EXPECT_FALSE(session.Modes().In(LinkMode::Monitor));
    EXPECT_FALSE(session.LoggerReady());
    ASSERT_EQ(running.count(), 4);
    EXPECT_FALSE(running.at(3).at(0).toBool());
}

}  // namespace
}  // namespace zorv::test
