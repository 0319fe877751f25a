// The logger's operations on a session without a window: the bytes each one
// sends, and how its exchange ended as a value.
#include <gtest/gtest.h>
#include <QSignalSpy>

#include <functional>

#include "core/LoggerModel.h"
#include "operations/LoggerOperations.h"
#include "platform/PlatformError.h"
#include "session/LinkSession.h"
#include "support/CoreFakes.h"
#include "support/FakeComPort.h"

namespace zorv::test {
namespace {

using Strings = std::vector<std::string>;
using End = ExchangeResult::End;

// Runs the logger's operations against fake devices: a test calls an operation, feeds the logger's
// answers into the fake port by hand, then compares the bytes written and the result that a signal
// carries. The port, the session and the operations are shared by all steps of a test, so each
// exchange has to be answered to its closing "#" before the next one starts. SetUp leaves the link
// connected, with no exchange open and no writes recorded. Transfers (download, capture,
// monitoring, firmware update) have signals of their own and can also be stopped from this side.
class LoggerOperationsTest : public ::testing::Test {
protected:
    // Connected as the poll tick connects, the exchange over.
    void SetUp() override {
        // The logger must be in the catalog before the tick, because the tick is what looks for it
        // and connects.
        catalog.PlugLogger();
        session.Tick();
        port.Receive("ZORV\n#");
        port.Receive("##");
        port.Receive("#");
        // Drops what connecting wrote, so that a test can compare the whole of port.writes with
        // its own commands.
        port.ClearWrites();
    }

    FakeComPort port;
    FakePortCatalog catalog;
    RecordingDialogs dialogs;
    // Members are built in the order they are declared and destroyed in reverse, so the fakes have
    // to stand above the session, and the session above the operations that use it. The clock is
    // fixed, which lets the tests spell out the time in a start command: "s2026/12/13 23:07:20".
    LinkSession session{{port, catalog, dialogs, [] { return QDateTime(QDate(2026, 12, 13), QTime(23, 7, 20)); }}};
    LoggerOperations ops{session};
};

TEST_F(LoggerOperationsTest, EachOperationSendsItsCommandAndTheStatusFollows) {
    // Numbers go out with two digits, 7 as "d07" and 3 as "N03". The buzzer's flag is inverted on
    // the wire: showing on sends "z0", showing off "z1".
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
    // All cases run on one session, one after another. A case that left its exchange open would
    // make the next one fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new spy for each case, so the count of one below belongs to this operation alone.
        QSignalSpy ended(&ops, &LoggerOperations::ended);
        ASSERT_TRUE(c.run(ops));
        EXPECT_TRUE(ended.isEmpty()) << "not before the answer ends";
        port.Receive("OK\n#");
        // The status operation is itself the "p" request, so the first answer already ends it. The
        // others have written "p" by now and need a second answer.
        if (c.sent.size() > 1) {
            EXPECT_TRUE(ended.isEmpty()) << "the status follows first";
            port.Receive("@C=0\n#");
        }
        EXPECT_EQ(port.writes, c.sent);
        ASSERT_EQ(ended.count(), 1);
        EXPECT_EQ(ended.at(0).at(0).value<ExchangeResult>().end, End::Answered);
        port.ClearWrites();
    }
    // Set by the "k1" case and still standing after the five cases that follow it, with their
    // status answers.
    EXPECT_EQ(session.Model().Values().thresholdDetectOn, 1);
}

TEST_F(LoggerOperationsTest, NewStartCarriesThePcClockAndAScheduledStartItsReservation) {
    // The start command carries the time read here, so this has to come before NewStart.
    session.ReadClock();
    ASSERT_TRUE(ops.NewStart());
    EXPECT_EQ(port.writes, Strings{"s2026/12/13 23:07:20"});
    port.Receive("#");  // "t" follows
    port.Receive("#");
    port.ClearWrites();

    // Four commands go out in a fixed order and each "#" releases the next: the clock, the
    // reservation, "f", then "t". Three prompts are therefore enough to see all four; the last
    // stays unanswered.
    const ScheduledStartOutcome outcome = ops.ScheduleStart(QStringLiteral("12/24 08:30"));
    ASSERT_TRUE(outcome.sent);
    EXPECT_EQ(session.Model().Get(LoggerModel::Text::Reservation), QStringLiteral("12/24 08:30"));
    port.Receive("#");
    port.Receive("#");
    port.Receive("#");
    EXPECT_EQ(port.writes, (Strings{"s2026/12/13 23:07:20", "l12/24 08:30", "f", "t"}));
}

// The boxes' settings as typed, the service keys: the bytes each sends, with
// what follows it.
TEST_F(LoggerOperationsTest, TypedSettingsAndServiceKeysSendTheirBytes) {
    // Needed by the wake start case, whose command carries the clock.
    session.ReadClock();
    // Typed text is treated by the kind of setting. The threshold keeps its trailing blank ("d5
    // "), while the hazard is read as a number and written with a sign and at least two digits:
    // "-7  " becomes "-07", and 123 keeps its three. A switch is on only for "ON" in capitals,
    // trailing blanks aside, and on is sent as 00, off as 01.
    const struct {
        const char* name;
        std::function<bool(LoggerOperations&)> run;
        Strings sent;
    } cases[] = {
        {"threshold as it stands",
         [](LoggerOperations& o) { return o.SetAsTyped(Setting::Threshold, "5 "); },
         {"d5 ", "p"}},
        {"model as it stands", [](LoggerOperations& o) { return o.SetAsTyped(Setting::Model, "20"); }, {"20", "p"}},
        {"hazard signed", [](LoggerOperations& o) { return o.SetAsTyped(Setting::Hazard, "-7  "); }, {"Ox-07", "p"}},
        {"display over two digits",
         [](LoggerOperations& o) { return o.SetAsTyped(Setting::DisplayValue, "123"); },
         {"OY123", "p"}},
        {"gravity on", [](LoggerOperations& o) { return o.SetAsTyped(Setting::Gravity, "ON "); }, {"Oy00", "p"}},
        {"hz100 not on", [](LoggerOperations& o) { return o.SetAsTyped(Setting::Hz100, "on"); }, {"OX01", "p"}},
        {"adjustment trimmed",
         [](LoggerOperations& o) { return o.SetAsTyped(Setting::AdjustY, " -3  "); },
         {"FY -3", "p"}},
        {"signed typed", [](LoggerOperations& o) { return o.SetSigned(Setting::LValue, 4); }, {"L04", "p"}},
        {"switch typed", [](LoggerOperations& o) { return o.SetSwitch(Setting::Endless, true); }, {"Oz00", "p"}},
        {"threshold alone", [](LoggerOperations& o) { return o.SendThresholdAlone("12"); }, {"d12"}},
        {"interval step", [](LoggerOperations& o) { return o.StepInterval('C'); }, {"jC"}},
        {"option N", [](LoggerOperations& o) { return o.Service(ServiceAction::OptionN); }, {"b0", "p"}},
        {"LCD 2", [](LoggerOperations& o) { return o.Service(ServiceAction::Lcd2); }, {"q8"}},
        {"wake start",
         [](LoggerOperations& o) { return o.Service(ServiceAction::WakeStart); },
         {"s2026/12/13 23:07:20", "te"}},
        // The status request follows as a queued key, at the next tick.
        {"ID 01", [](LoggerOperations& o) { return o.Service(ServiceAction::IdNumber01); }, {"N01"}},
        {"probe", [](LoggerOperations& o) { return o.Service(ServiceAction::Probe); }, {"m"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.run(ops));
        // Three prompts are more than any case needs. The extra ones must cause no writes, so a
        // command too many would show up in the comparison.
        for (int answers = 0; answers < 3; ++answers) port.Receive("#");
        EXPECT_EQ(port.writes, c.sent);
        port.ClearWrites();
    }
}

// What a box holds that is no number is refused when it goes out, after the
// listing was cleared and the port opened, as the window always did; what a
// setting cannot take is not sent at all.
TEST_F(LoggerOperationsTest, ATypedTextThatIsNoNumberThrowsAtItsSendAndWritesNothing) {
    // A line in the listing, so that its clearing can be seen after the throw.
    session.Document().Add("kept?");
    EXPECT_THROW(ops.SetAsTyped(Setting::Hazard, QStringLiteral("x")), PlatformError);
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(session.Document().Count(), 0) << "the hazard clears the listing before it sends";
    EXPECT_TRUE(port.Open());
    // These three are turned down by their return value, without a throw: the setting does not fit
    // the call. Gravity is a switch, so it takes no number; the hazard is a number, so it takes no
    // switch.
    EXPECT_FALSE(ops.SetAsTyped(Setting::Interval, QStringLiteral("J"))) << "the interval goes by its code";
    EXPECT_FALSE(ops.SetSigned(Setting::Gravity, 1));
    EXPECT_FALSE(ops.SetSwitch(Setting::Hazard, true));
    EXPECT_TRUE(port.writes.empty());
}

// A refusal is reported with the logger's answer; what cannot be sent sends
// nothing and reports nothing.
TEST_F(LoggerOperationsTest, ARefusalComesWithItsAnswerAndNothingIsSentThatCannotBe) {
    QSignalSpy ended(&ops, &LoggerOperations::ended);
    ASSERT_TRUE(ops.SetWait(5));
    port.Receive("NG w\n#");
    // The prompt after the refusal must neither add a second report nor replace the refusal's
    // answer, which is kept without its line end and "#".
    port.Receive("#");
    ASSERT_EQ(ended.count(), 1);
    const auto result = ended.at(0).at(0).value<ExchangeResult>();
    EXPECT_EQ(result.end, End::Refused);
    EXPECT_EQ(result.answer, QStringLiteral("NG w"));
    port.ClearWrites();

    // The neighbours of 0 to 99, the range that two digits can carry.
    for (const int bad : {-1, 100}) {
        EXPECT_FALSE(ops.SetThreshold(bad));
        EXPECT_FALSE(ops.SetUnit(bad));
    }
    EXPECT_FALSE(ops.ScheduleStart(QStringLiteral("tomorrow")).sent);
    // From here even a valid command is held back, because the logger is not ready.
    session.SetLoggerReady(false);
    EXPECT_FALSE(ops.StartNow());
    EXPECT_TRUE(port.writes.empty());
    port.Receive("#");
    EXPECT_EQ(ended.count(), 1) << "an exchange nobody asked for is not reported";
}

// ---- Transfers: each ends as a value of its own.

// Record i of a regular recording, i seconds after 2012/03/04 05:00:00.
std::string RecordAt(int i) {
    // Packs month, day, hour, minute and second from the top bits down, leaving the lowest four
    // bits zero. Record 0 gives 30850000; record 61 adds minute 1 (400 hex) and second 1 (10 hex)
    // and gives 30850410. The hour is fixed, so i has to stay below 3600.
    const unsigned w = (3u << 28) | (4u << 21) | (5u << 16) | (unsigned(i / 60) << 10) | (unsigned(i % 60) << 4);
    // A record is 20 characters (8 for the time, 10 fixed digits, CR and LF) and needs 21 bytes
    // with the closing null.
    char buf[24];
    std::snprintf(buf, sizeof buf, "%08X01020A1400\r\n", w);
    return buf;
}

TEST_F(LoggerOperationsTest, ADownloadEndsWithItsRecordsListedWholeOrCutShort) {
    QSignalSpy listed(&ops, &LoggerOperations::downloadListed);
    QSignalSpy ended(&ops, &LoggerOperations::downloadEnded);
    ASSERT_TRUE(ops.Download());
    EXPECT_EQ(port.writes, Strings{"D"});
    // Record 1 comes twice, so the third time equals the second. It still counts as a record and
    // the download is still complete; only the irregular flag tells of it.
    port.Receive(RecordAt(0) + RecordAt(1) + RecordAt(1) + "#");
    ASSERT_EQ(listed.count(), 1);
    ASSERT_EQ(ended.count(), 1);
    auto result = ended.at(0).at(0).value<RecordDownload::Result>();
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.records, 3);
    EXPECT_TRUE(result.irregular) << "the third record's time does not advance";
    const auto& lines = session.Document().Lines();
    ASSERT_EQ(lines.size(), 6u) << "two header lines, the records and the irregular one's marker";
    // The marker is a line of its own just before the record it is about, hence index 4 for the
    // marker and 5 for the record. A hex escape runs on as long as hex digits follow; the "I" ends
    // this one, but a text starting with a letter from A to F would be swallowed.
    EXPECT_EQ(lines[4], "//\x81\xabIrregular Record //");
    EXPECT_EQ(lines[5][0], '\x81') << "the record whose time does not advance is marked";
    EXPECT_FALSE(ops.CutDownloadShort()) << "none runs";

    ASSERT_TRUE(ops.Download(DownloadKind::V3));
    EXPECT_EQ(port.writes.back(), "G");
    // No "#" follows, so the download is still running and can be cut short; the record that came
    // is counted.
    port.Receive(RecordAt(0));
    ASSERT_TRUE(ops.CutDownloadShort());
    ASSERT_EQ(ended.count(), 2);
    // The spy keeps the first download's signal, so the second result is at index 1.
    result = ended.at(1).at(0).value<RecordDownload::Result>();
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.records, 1);
    EXPECT_FALSE(result.irregular);
}

TEST_F(LoggerOperationsTest, ACaptureEndsWithTheSamplesThatCame) {
    QSignalSpy ended(&ops, &LoggerOperations::captureEnded);
    ASSERT_TRUE(ops.AskCaptureReading());
    port.Receive("X=   -3 Y=    2 Z=   10  T(C) p=23.0\r\n#");
    // The reading's exchange was closed by its "#", so the capture can send its "x" at once.
    ASSERT_TRUE(ops.Capture(1));
    EXPECT_TRUE(ops.Capturing());
    EXPECT_EQ(port.writes, (Strings{"n", "x"}));
    std::string samples;
    for (int n = 1; n <= 5; ++n) samples += "S" + std::string(6, '0') + "\r";
    // Five samples arrive in one piece, each ended by a CR, and no "#" closes them. The capture
    // goes on until it is stopped.
    port.Receive(samples);
    ASSERT_TRUE(ops.StopCapture());
    ASSERT_EQ(ended.count(), 1);
    const auto outcome = ended.at(0).at(0).value<CaptureOutcome>();
    EXPECT_EQ(outcome.end, CaptureOutcome::End::Stopped);
    EXPECT_EQ(outcome.samplesReceived, 5);
    EXPECT_FALSE(ops.Capturing());
    // Stopping again returns false, since no capture runs any more.
    EXPECT_FALSE(ops.StopCapture());
}

TEST_F(LoggerOperationsTest, MonitoringReportsEachReadingUntilStopped) {
    QSignalSpy running(&ops, &LoggerOperations::monitoringChanged);
    QSignalSpy readings(&ops, &LoggerOperations::readingArrived);
    ASSERT_TRUE(ops.StartMonitoring());
    EXPECT_TRUE(ops.Monitoring());
    session.Tick();  // asks for the first reading
    // A reading is complete at its line end; no prompt is needed for it to be reported.
    port.Receive("X=    5 p=20.0\r\n");
    ASSERT_EQ(readings.count(), 1);
    const auto reading = readings.at(0).at(0).value<LiveReading>();
    ASSERT_TRUE(reading.x.value);
    EXPECT_EQ(*reading.x.value, 5);
    EXPECT_EQ(reading.temperature, QStringLiteral("20.0"));
    ops.StopMonitoring();
    EXPECT_FALSE(ops.Monitoring());
    // One change for the start and one for the stop, in that order; the reading between them adds
    // none.
    ASSERT_EQ(running.count(), 2);
    EXPECT_TRUE(running.at(0).at(0).toBool());
    EXPECT_FALSE(running.at(1).at(0).toBool());
}

TEST_F(LoggerOperationsTest, AFirmwareUpdateStoppedBeforeTheLoaderSaysWhere) {
    QSignalSpy ended(&ops, &LoggerOperations::firmwareEnded);
    EXPECT_FALSE(ops.StopFirmwareUpdate()) << "none runs";
    ASSERT_TRUE(ops.UpdateFirmware());
    EXPECT_EQ(port.writes, Strings{"e"});
    // The "e" was never answered, so the update is still in its first phase. Stopping ends it at
    // once, and the result names that phase.
    ASSERT_TRUE(ops.StopFirmwareUpdate());
    ASSERT_EQ(ended.count(), 1);
    const auto result = ended.at(0).at(0).value<FirmwareLoader::Result>();
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.stoppedIn, FirmwareLoader::Phase::EnteringLoader);
    EXPECT_FALSE(ops.UpdatingFirmware());
}

}  // namespace
}  // namespace zorv::test
