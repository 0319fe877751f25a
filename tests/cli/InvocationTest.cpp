// The command line read and checked before any logger is touched.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "cli/Invocation.h"
#include "protocol/RecordingTables.h"

namespace zorv::cli {
namespace {

Parsed Parse(const QString& line) { return ParseCommandLine(line.split(u' ', Qt::SkipEmptyParts)); }

TEST(Invocation, SettingsBecomeWhatGoesOnTheWire) {
    const Parsed p = ParseCommandLine({"set", "--all", "interval=10min", "sampling=Real(32Hz)", "threshold=07",
                                       "model=02", "threshold-detect=on", "buzzer=off", "wait=5"});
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
        "",                    // no command
        "frobnicate",          // unknown command
        "list --frob",         // unknown option
        "set",                 // nothing to set
        "set colour=red",      // unknown name
        "set interval=7min",   // not an interval
        "set sampling=0.5秒",  // reported, never offered
        "set threshold=99",    // beyond the list
        "set threshold=123",
        "set threshold=5x",
        "set wait=100",  // clamped by the dialog
        "set unit=0",    // never sent by the dialog
        "set unit=100",
        "set --all unit=3",  // every logger the same unit
        "set buzzer=yes",
        "set interval",  // no value
        "status 0",      // no unit 00
        "status 100",
        "status 1 2",    // two targets
        "on 1 --all",    // both
        "list 1",        // every logger always
        "list --force",  // an option of another command
        "set --json interval=1min",
        "firmware-update --all",
        "schedule",  // no time
        "--timeout 0 list",
        "--timeout soon list",
        "download -o",
        "download --all -o -",  // several files, one standard output
        "sleep --yes",          // asks nothing
        "on --force",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const Parsed p = Parse(QString::fromUtf8(line));
        EXPECT_FALSE(p.invocation);
        EXPECT_FALSE(p.error.isEmpty());
    }
    QString error;
    EXPECT_FALSE(ParseSetting("threshold=99", &error));
    EXPECT_TRUE(error.contains("00 to 98")) << error.toStdString() << ": the message names what is accepted";
}

// A value is taken whatever its case, and one digit is read as two; what
// goes on the wire is the logger's own form.
TEST(Invocation, ValuesAreReadAsTheLoggerWritesThem) {
    struct Case {
        const char* pair;
        const char* text;  // as the logger reports it
        char code;
    };
    const Case cases[] = {
        {"interval=10MIN", "10min", 'J'},
        {"interval=1Sec", "1sec", 'a'},
        {"sampling=real(32hz)", "Real(32Hz)", '5'},
        {"sampling=16HZ", "16Hz", 0},
        {"threshold=5", "05", 0},
        {"threshold=07", "07", 0},
        {"threshold=0", "00", 0},
        {"wait=5", "05", 0},
        {"unit=7", "07", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair);
        QString error;
        const auto setting = ParseSetting(QString::fromLatin1(c.pair), &error);
        ASSERT_TRUE(setting) << error.toStdString();
        EXPECT_EQ(setting->text, QString::fromLatin1(c.text));
        if (c.code) {
            EXPECT_EQ(setting->code, c.code);
        }
    }
    EXPECT_EQ(ParseSetting("sampling=16HZ", nullptr)->code, ParseSetting("sampling=16Hz", nullptr)->code);
    for (const char* pair : {"buzzer=ON", "threshold-detect=On"}) EXPECT_TRUE(ParseSetting(pair, nullptr)->on) << pair;
    EXPECT_FALSE(ParseSetting("buzzer=OFF", nullptr)->on);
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

// --help names every command and option the command line takes, and each
// command's help begins with its own usage.
TEST(Invocation, HelpNamesEveryCommandAndOption) {
    struct Case {
        const char* option;
        const char* line;  // a command line that uses it
    };
    const Case options[] = {
        {"--generic", "list --generic"},
        {"--timeout", "--timeout 5 list"},
        {"--all", "status --all"},
        {"--json", "status --json"},
        {"-y", "new-start -y"},
        {"--yes", "schedule --yes 12/24 09:30"},
        {"-f", "set -f unit=3"},
        {"--force", "convert rec.csv --force"},
        {"-o", "download -o -"},
        {"--output", "convert rec.csv --output=x.csv"},
        {"--format", "download --format analysis"},
        {"--test-image", "firmware-update --test-image"},
        {"-h", "-h"},
        {"--help", "set --help"},
        {"--version", "--version"},
    };
    const QString usage = UsageText();
    for (const Case& c : options) {
        SCOPED_TRACE(c.option);
        const Parsed p = Parse(QString::fromLatin1(c.line));
        EXPECT_TRUE(p.error.isEmpty()) << p.error.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("[ \\[]%1[ ,\\]=]").arg(QRegularExpression::escape(c.option)))
                        .match(usage)
                        .hasMatch());
    }
    const std::pair<const char*, Command> commands[] = {
        {"list", Command::List},
        {"status", Command::Status},
        {"set", Command::Set},
        {"new-start", Command::NewStart},
        {"on", Command::On},
        {"sleep", Command::Sleep},
        {"schedule", Command::Schedule},
        {"download", Command::Download},
        {"convert", Command::Convert},
        {"firmware-update", Command::FirmwareUpdate},
    };
    for (const auto& [word, command] : commands) {
        SCOPED_TRACE(word);
        EXPECT_TRUE(usage.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(word))));
        EXPECT_TRUE(CommandHelp(command).startsWith(QStringLiteral("Usage: zorv %1").arg(QLatin1String(word))));
        EXPECT_EQ(Parse(QStringLiteral("help %1").arg(QLatin1String(word))).text, CommandHelp(command));
    }
}

// `set --from` takes the settings of one logger's `status --json`: the values
// as that prints them, in the names `set` takes; the logger's identity stays.
TEST(Invocation, SettingsCopiedFromAStatus) {
    const QByteArray status = R"({"port": "/dev/ttyUSB0", "unit": 2, "model": "20", "interval": "10min",
        "sampling": "16Hz", "threshold": 10, "start_year": 2026, "wait": 5, "buzzer": true,
        "threshold_detect": false, "detection_flag": false, "service": {"hazard": 5}})";
    const QStringList expected{"interval=10min", "sampling=16Hz", "threshold=10",
                               "wait=5",         "buzzer=on",     "threshold-detect=off"};
    struct Case {
        QByteArray json;
        QStringList pairs;
        const char* problem;  // when no pairs
    };
    const Case cases[] = {
        {status, expected, nullptr},
        {"[" + status + "]", expected, nullptr},  // status --all of one logger
        {R"({"threshold": 7, "buzzer": "off"})", {"threshold=7", "buzzer=off"}, nullptr},
        {"[" + status + "," + status + "]", {}, "holds 2 loggers' status"},
        {"status: fine", {}, "not JSON"},
        {"{}", {}, "holds none of a status's settings"},
        {R"({"unit": 3, "model": "10"})", {}, "holds none of a status's settings"},
        {R"({"threshold": null})", {}, "threshold holds no value"},
        {R"({"wait": 2.5})", {}, "wait holds no value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        QString error;
        EXPECT_EQ(SettingsOfStatus(c.json, &error), c.pairs);
        if (c.problem) {
            EXPECT_TRUE(error.startsWith(QLatin1String(c.problem))) << error.toStdString();
        }
    }

    QTemporaryDir dir;
    const auto write = [&dir](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString one = write("one.json", status);
    const Parsed copy = ParseCommandLine({"set", "--all", "--from", one, "threshold=20"});
    ASSERT_TRUE(copy.invocation) << copy.error.toStdString();
    const auto& s = copy.invocation->settings;
    ASSERT_EQ(s.size(), 7u) << "the file's six, then the line's";
    EXPECT_EQ(s[0].text, "10min");
    EXPECT_EQ(s[2].text, "10");
    EXPECT_EQ(s[3].text, "05");
    EXPECT_TRUE(s[4].on);
    EXPECT_FALSE(s[5].on);
    EXPECT_EQ(s[6].text, "20") << "a pair on the line comes after the file's";
    EXPECT_TRUE(ParseCommandLine({"set", "--from=" + one}).invocation) << "no pair needed";

    const QString bad = write("bad.json", R"({"threshold": 99})");
    struct Refusal {
        QStringList line;
        QString said;
    };
    const Refusal refusals[] = {
        {{"set", "--from", bad}, "--from " + bad + ": threshold: '99' is not accepted"},
        {{"set", "--from", dir.filePath("none.json")}, "--from " + dir.filePath("none.json") + ": "},
        {{"set", "--from"}, "--from needs a file"},
        {{"status", "--from", one}, "--from does not go with this command"},
    };
    for (const Refusal& r : refusals) {
        const Parsed p = ParseCommandLine(r.line);
        EXPECT_FALSE(p.invocation) << r.line.join(' ').toStdString();
        EXPECT_TRUE(p.error.startsWith(r.said)) << p.error.toStdString();
    }

    EXPECT_TRUE(UsageText().contains("--from FILE"));
    const QString help = CommandHelp(Command::Set);
    for (const QStringList& values : {IntervalSelectorItems(), SamplingSelectorItems(), ModelSelectorItems()})
        for (const QString& v : values) EXPECT_TRUE(help.contains(v)) << v.toStdString() << " is offered and taken";
}

// The schedule carries no year: the logger starts at the next such minute.
// A day the dialog would correct is refused; a start more than 15 days ahead
// and 29 February ask for --yes.
TEST(Invocation, ScheduleIsTheNextSuchMinute) {
    const QDateTime mid(QDate(2026, 12, 15), QTime(14, 30, 20));
    const QDateTime late(QDate(2026, 12, 28), QTime(10, 0));
    const QDateTime monthEnd(QDate(2026, 11, 30), QTime(12, 0));
    struct Case {
        QDateTime now;
        const char* text;
        bool refused;
        bool questioned;
        const char* reservation;  // on the wire
    };
    const Case cases[] = {
        {mid, "12/15 14:30", false, false, "12/15 14:30"},  // the minute now: passes
        {mid, "12/20 08:00", false, false, "12/20 08:00"},
        {mid, "12/30 14:30", false, false, "12/30 14:30"},   // 15 days ahead
        {mid, "12/30 14:31", false, true, "12/30 14:31"},    // a minute more
        {mid, "12/15 14:29", false, true, "12/15 14:29"},    // passed: next year's
        {mid, "01/05 09:00", false, true, "01/05 09:00"},    // next January, 21 days ahead
        {late, "01/05 08:00", false, false, "01/05 08:00"},  // next January, 8 days ahead
        {late, "1/5 8:00", false, false, "01/05 08:00"},     // one-digit fields read as two
        {late, "01/20 08:00", false, true, "01/20 08:00"},
        {monthEnd, "12/01 08:00", false, false, "12/01 08:00"},  // the next month, the next day
        {mid, "12/16 9:30", false, false, "12/16 09:30"},
        {mid, "02/29 10:00", false, true, "02/29 10:00"},  // the leap-year question
        {mid, "02/30 10:00", true, false, ""},             // corrected to 28 by the dialog
        {mid, "04/31 10:00", true, false, ""},             // corrected to 30
        {mid, "13/01 10:00", true, false, ""},
        {mid, "12/15 24:00", true, false, ""},
        {mid, "12/15 09:60", true, false, ""},
        {mid, "12/15 9:3", true, false, ""},  // the minute takes two digits
        {mid, "12/15 109:30", true, false, ""},
        {mid, "12-15 09:30", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString().toStdString() + " " + c.text);
        const ScheduleVerdict v = CheckSchedule(QString::fromLatin1(c.text), c.now);
        EXPECT_EQ(!v.refusal.isEmpty(), c.refused) << v.refusal.toStdString();
        EXPECT_EQ(!v.question.isEmpty(), c.questioned) << v.question.toStdString();
        if (!c.refused) {
            EXPECT_EQ(v.reservation, QString::fromLatin1(c.reservation));
        }
    }
    EXPECT_TRUE(CheckSchedule("02/30 10:00", mid).refusal.contains("02/28"));
    EXPECT_EQ(CheckSchedule("12/15 14:29", mid).question,
              "12/15 14:29 is 364 days ahead: the logger would start on 2027/12/15 (now 12/15 14:30)");
    EXPECT_EQ(CheckSchedule("1/5 9:00", mid).question,
              "01/05 09:00 is 20 days ahead: the logger would start on 2027/01/05 (now 12/15 14:30)");
}

}  // namespace
}  // namespace zorv::cli
