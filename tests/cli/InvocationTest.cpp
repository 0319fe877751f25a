// The command line read and checked before any logger is touched.
#include <gtest/gtest.h>

#include "cli/Invocation.h"

namespace zorv::cli {
namespace {

Parsed Parse(const QString& line) { return ParseCommandLine(line.split(u' ', Qt::SkipEmptyParts)); }

TEST(Invocation, SettingsBecomeWhatGoesOnTheWire) {
    const Parsed p = ParseCommandLine({"set", "--all", "interval=10min", "sampling=Real(32Hz)", "threshold=07", "model=02",
                                       "threshold-detect=on", "buzzer=off", "wait=5"});
    ASSERT_TRUE(p.invocation) << p.error.toStdString();
    const auto& s = p.invocation->settings;
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[0].code, 'J');
    EXPECT_EQ(s[0].text, "10min");
    EXPECT_EQ(s[1].code, '5');
    EXPECT_EQ(s[2].text, "07");
    EXPECT_EQ(s[3].text, "02");
    EXPECT_TRUE(s[4].on);
    EXPECT_FALSE(s[5].on);
    EXPECT_EQ(s[6].text, "05") << "the waiting value goes out as two digits";
    EXPECT_TRUE(p.invocation->all);
}

// Values the window would send anyway or alter silently are refused, and
// every other slip of the command line is a usage error too.
TEST(Invocation, RefusedBeforeAnythingIsSent) {
    const char* const lines[] = {
        "",                              // no command
        "frobnicate",                    // unknown command
        "list --frob",                   // unknown option
        "set",                           // nothing to set
        "set colour=red",                // unknown name
        "set interval=7min",             // not an interval
        "set sampling=0.5秒",            // reported, never offered
        "set threshold=5",               // not two digits
        "set threshold=99",              // beyond the list
        "set wait=100",                  // clamped by the dialog
        "set unit=0",                    // never sent by the dialog
        "set unit=100",
        "set --all unit=3",              // every logger the same unit
        "set buzzer=yes",
        "set interval",                  // no value
        "status 0",                      // no unit 00
        "status 100",
        "status 1 2",                    // two targets
        "on 1 --all",                    // both
        "status --all",                  // one logger only
        "list --force",                  // an option of another command
        "set --json interval=1min",
        "firmware-update --all",
        "schedule",                      // no time
        "--timeout 0 list",
        "--timeout soon list",
        "download -o",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const Parsed p = Parse(QString::fromUtf8(line));
        EXPECT_FALSE(p.invocation);
        EXPECT_FALSE(p.error.isEmpty());
    }
    QString error;
    EXPECT_FALSE(ParseSetting("threshold=5", &error));
    EXPECT_TRUE(error.contains("00 to 98")) << error.toStdString() << ": the message names what is accepted";
}

TEST(Invocation, TargetsOptionsAndHelp) {
    const Parsed unit = Parse("download 7 -o out/ --force --timeout 3 --generic");
    ASSERT_TRUE(unit.invocation) << unit.error.toStdString();
    EXPECT_EQ(unit.invocation->target->unit, 7);
    EXPECT_EQ(*unit.invocation->output, "out/");
    EXPECT_TRUE(unit.invocation->force);
    EXPECT_TRUE(unit.invocation->generic);
    EXPECT_EQ(unit.invocation->timeoutMs, 3000);

    const Parsed schedule = ParseCommandLine({"schedule", "ttyUSB3", "--yes", "12/24 09:30"});
    ASSERT_TRUE(schedule.invocation) << schedule.error.toStdString();
    EXPECT_EQ(schedule.invocation->schedule, "12/24 09:30");
    EXPECT_EQ(schedule.invocation->target->port, "ttyUSB3");

    for (const char* line : {"--help", "help", "help download", "download --help", "--version"}) {
        const Parsed p = Parse(QString::fromLatin1(line));
        EXPECT_FALSE(p.invocation) << line;
        EXPECT_TRUE(p.error.isEmpty()) << line;
        EXPECT_FALSE(p.text.isEmpty()) << line;
    }
    EXPECT_TRUE(Parse("help download").text.contains("--force"));
    EXPECT_EQ(Parse("--version").text, "zorv " ZORV_VERSION);

    const Target byName{"ttyUSB0", 0}, byPath{"/dev/ttyUSB0", 0}, com{"com3", 0};
    EXPECT_TRUE(TargetNamesPort(byName, "/tmp/root/dev/ttyUSB0"));
    EXPECT_FALSE(TargetNamesPort(byName, "/tmp/root/dev/ttyUSB01"));
    EXPECT_FALSE(TargetNamesPort(byPath, "/tmp/root/dev/ttyUSB0")) << "a path names that path only";
    EXPECT_TRUE(TargetNamesPort(com, "COM3"));
}

TEST(Invocation, ScheduleKeepsTheDialogsRules) {
    const QDateTime now(QDate(2026, 12, 15), QTime(14, 30));
    struct Case {
        const char* text;
        bool refused;
        bool questioned;
    };
    const Case cases[] = {
        {"12/15 14:30", false, false},  // the minute shown: passes
        {"12/20 08:00", false, false},
        {"12/31 23:59", false, true},   // more than 150000 ahead in the packed stamp
        {"12/15 14:29", false, true},   // before now: next year
        {"01/05 09:00", false, true},
        {"02/29 10:00", false, true},   // the leap-year question (and next year)
        {"02/30 10:00", true, false},   // corrected to 28 by the dialog
        {"04/31 10:00", true, false},   // corrected to 30
        {"13/01 10:00", true, false},
        {"12/15 24:00", true, false},
        {"12/15 9:30", true, false},    // not MM/DD hh:mm
        {"12/15 09:60", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ScheduleVerdict v = CheckSchedule(QString::fromLatin1(c.text), now);
        EXPECT_EQ(!v.refusal.isEmpty(), c.refused) << v.refusal.toStdString();
        EXPECT_EQ(!v.question.isEmpty(), c.questioned) << v.question.toStdString();
    }
    EXPECT_TRUE(CheckSchedule("02/30 10:00", now).refusal.contains("02/28"));
}

}  // namespace
}  // namespace zorv::cli
