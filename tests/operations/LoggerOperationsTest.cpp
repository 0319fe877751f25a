// The logger's operations on a session without a window: the bytes each one
// sends, and how its exchange ended as a value.
#include <gtest/gtest.h>
#include <QSignalSpy>

#include <functional>

#include "core/LoggerModel.h"
#include "operations/LoggerOperations.h"
#include "session/LinkSession.h"
#include "support/CoreFakes.h"
#include "support/FakeComPort.h"

namespace zorv::test {
namespace {

using Strings = std::vector<std::string>;
using End = ExchangeResult::End;

class LoggerOperationsTest : public ::testing::Test {
protected:
    // Connected as the poll tick connects, the exchange over.
    void SetUp() override {
        catalog.PlugLogger();
        session.Tick();
        port.Receive("ZORV\n#");
        port.Receive("##");
        port.Receive("#");
        port.ClearWrites();
    }

    FakeComPort port;
    FakePortCatalog catalog;
    RecordingDialogs dialogs;
    LinkSession session{{port, catalog, dialogs, [] { return QDateTime(QDate(2026, 12, 13), QTime(23, 7, 20)); }}};
    LoggerOperations ops{session};
};

TEST_F(LoggerOperationsTest, EachOperationSendsItsCommandAndTheStatusFollows) {
    const struct {
        const char* name;
        std::function<bool(LoggerOperations&)> run;
        Strings sent;  // the command, then the status request its answer releases
    } cases[] = {
        {"interval", [](LoggerOperations& o) { return o.SetInterval('J'); }, {"jJ", "p"}},
        {"sampling", [](LoggerOperations& o) { return o.SetSampling('5'); }, {"i5", "p"}},
        {"threshold", [](LoggerOperations& o) { return o.SetThreshold(7); }, {"d07", "p"}},
        {"model", [](LoggerOperations& o) { return o.SetModel(2); }, {"02", "p"}},
        {"wait", [](LoggerOperations& o) { return o.SetWait(15); }, {"w15", "p"}},
        {"unit", [](LoggerOperations& o) { return o.SetUnit(3); }, {"N03", "p"}},
        {"threshold detect on", [](LoggerOperations& o) { return o.SetThresholdDetect(true); }, {"k1", "p"}},
        {"buzzer shows on", [](LoggerOperations& o) { return o.SetBuzzerShowsOn(true); }, {"z0", "p"}},
        {"buzzer shows off", [](LoggerOperations& o) { return o.SetBuzzerShowsOn(false); }, {"z1", "p"}},
        {"start now", [](LoggerOperations& o) { return o.StartNow(); }, {"o", "p"}},
        {"sleep", [](LoggerOperations& o) { return o.Sleep(); }, {"f", "p"}},
        {"status", [](LoggerOperations& o) { return o.RequestStatus(); }, {"p"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy ended(&ops, &LoggerOperations::ended);
        ASSERT_TRUE(c.run(ops));
        EXPECT_TRUE(ended.isEmpty()) << "not before the answer ends";
        port.Receive("OK\n#");
        if (c.sent.size() > 1) {
            EXPECT_TRUE(ended.isEmpty()) << "the status follows first";
            port.Receive("@C=0\n#");
        }
        EXPECT_EQ(port.writes, c.sent);
        ASSERT_EQ(ended.count(), 1);
        EXPECT_EQ(ended.at(0).at(0).value<ExchangeResult>().end, End::Answered);
        port.ClearWrites();
    }
    EXPECT_EQ(session.Model().Values().thresholdDetectOn, 1);
}

TEST_F(LoggerOperationsTest, NewStartCarriesThePcClockAndAScheduledStartItsReservation) {
    session.ReadClock();
    ASSERT_TRUE(ops.NewStart());
    EXPECT_EQ(port.writes, Strings{"s2026/12/13 23:07:20"});
    port.Receive("#");  // "t" follows
    port.Receive("#");
    port.ClearWrites();

    const ScheduledStartOutcome outcome = ops.ScheduleStart(QStringLiteral("12/24 08:30"));
    ASSERT_TRUE(outcome.sent);
    EXPECT_EQ(session.Model().Get(LoggerModel::Text::Reservation), QStringLiteral("12/24 08:30"));
    port.Receive("#");
    port.Receive("#");
    port.Receive("#");
    EXPECT_EQ(port.writes, (Strings{"s2026/12/13 23:07:20", "l12/24 08:30", "f", "t"}));
}

// A refusal is reported with the logger's answer; what cannot be sent sends
// nothing and reports nothing.
TEST_F(LoggerOperationsTest, ARefusalComesWithItsAnswerAndNothingIsSentThatCannotBe) {
    QSignalSpy ended(&ops, &LoggerOperations::ended);
    ASSERT_TRUE(ops.SetWait(5));
    port.Receive("NG w\n#");
    port.Receive("#");
    ASSERT_EQ(ended.count(), 1);
    const auto result = ended.at(0).at(0).value<ExchangeResult>();
    EXPECT_EQ(result.end, End::Refused);
    EXPECT_EQ(result.answer, QStringLiteral("NG w"));
    port.ClearWrites();

    for (const int bad : {-1, 100}) {
        EXPECT_FALSE(ops.SetThreshold(bad));
        EXPECT_FALSE(ops.SetUnit(bad));
    }
    EXPECT_FALSE(ops.ScheduleStart(QStringLiteral("tomorrow")).sent);
    session.SetLoggerReady(false);
    EXPECT_FALSE(ops.StartNow());
    EXPECT_TRUE(port.writes.empty());
    port.Receive("#");
    EXPECT_EQ(ended.count(), 1) << "an exchange nobody asked for is not reported";
}

}  // namespace
}  // namespace zorv::test
