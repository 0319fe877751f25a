// The tool against a fleet of virtual loggers in one system root: every
// logger at once, one that fails alone, exit statuses, Ctrl+C.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>

#include "integration/VirtualLogger.h"

namespace zorv::test {
namespace {

class Fleet : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fleet.Started()); }

    void Control(int k, const QString& line) { fleet.Control(line, k); }
    QString State(int k, const QString& key) const { return fleet.State(key, k); }
    QString Transcript(int k) const { return QString::fromStdString(fleet.Transcript(k)); }

    void Start(const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZORV_SYSROOT", fleet.Root());
        zorv.setProcessEnvironment(env);
        zorv.setWorkingDirectory(workDir.isEmpty() ? dir.path() : workDir);
        zorv.start(QStringLiteral(ZORV_CLI_EXE), args);
        ASSERT_TRUE(zorv.waitForStarted(10000));
    }
    int Finish() {
        if (!zorv.waitForFinished(60000)) return -1;
        zorvBytes = zorv.readAllStandardOutput();
        out = QString::fromUtf8(zorvBytes);
        err = QString::fromUtf8(zorv.readAllStandardError());
        return zorv.exitStatus() == QProcess::NormalExit ? zorv.exitCode() : -1;
    }
    int Zorv(const QStringList& args, const QByteArray& input = {}) {
        Start(args);
        zorv.write(input);
        zorv.closeWriteChannel();  // no terminal: the answer ends here
        return Finish();
    }
    QString Port(int k) const { return QStringLiteral("%1/dev/ttyUSB%2").arg(fleet.Root()).arg(k); }
    static int Lines(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? static_cast<int>(f.readAll().count('\n')) : -1;
    }

    VirtualLogger fleet{{"--loggers", "3"}};
    QTemporaryDir dir;
    QProcess zorv;
    QString workDir;       // "": dir
    QByteArray zorvBytes;  // standard output as it came
    QString out, err;
};

TEST_F(Fleet, ListsEveryLoggerWithStableKeys) {
    ASSERT_EQ(Zorv({"list", "--json"}), 0) << err.toStdString();
    const QJsonArray loggers = QJsonDocument::fromJson(out.toUtf8()).array();
    ASSERT_EQ(loggers.size(), 3);
    for (int k = 0; k < 3; ++k) {
        const QJsonObject o = loggers[k].toObject();
        EXPECT_EQ(o["port"].toString(), Port(k));
        EXPECT_EQ(o["unit"].toInt(), k + 1) << "a number, as set unit= takes it";
        EXPECT_EQ(o["model"].toString(), "10");
        EXPECT_EQ(o["records"].toInt(), 120);
        EXPECT_EQ(o["capacity"].toInt(), 32000);
        EXPECT_EQ(o["state"].toString(), "running");
        EXPECT_TRUE(o["updatable"].toBool());
        EXPECT_EQ(Transcript(k), "mmpp") << "the window's connection, and nothing else";
    }
}

TEST_F(Fleet, SetsEveryLoggerAndChecksEachAnswer) {
    ASSERT_EQ(Zorv({"set", "--all", "interval=1sec", "buzzer=on", "threshold-detect=off"}), 0) << err.toStdString();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Transcript(k), "mmppjap") << "switches already so send nothing";
        EXPECT_EQ(State(k, "interval"), "a");
    }
    // A logger that stops answering fails alone, named, with status 1.
    Control(1, "silent on");
    ASSERT_TRUE(WaitUntil([&] { return State(1, "silent") == "1"; }));
    EXPECT_EQ(Zorv({"--timeout", "1", "set", "--all", "interval=2min"}), 1);
    EXPECT_EQ(err, QStringLiteral("zorv: %1: does not answer\n").arg(Port(1)));
    EXPECT_EQ(State(0, "interval"), "B");
    EXPECT_EQ(State(2, "interval"), "B");
}

TEST_F(Fleet, UsageErrorsAndBadTargetsExitWith2) {
    const QStringList lines[] = {
        {"status"},             // three loggers, no target
        {"status", "ttyUSB7"},  // no such port
        {"status", "9"},        // no such unit
        {"set", "1", "wait=100"},
        {"schedule", "1", "02/30 10:00"},  // a day the dialog would correct
        {"download", "--all", "-o", "file.csv"},
    };
    for (const QStringList& args : lines) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(Zorv(args), 2);
        EXPECT_TRUE(err.startsWith("zorv: ")) << err.toStdString();
        EXPECT_TRUE(out.isEmpty());
    }
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(Transcript(k).contains('w')) << "nothing was set";
}

// Every logger downloads at once into its own file; one pulled in the middle
// fails alone with what came kept as partial, the others complete whole. A
// cable pulled leaves the port quiet until the silence limit; a logger
// unplugged makes its port fail, which ends the download at once, long
// before a silence limit of ten minutes.
TEST_F(Fleet, APulledLoggerFailsAloneDuringDownloadAll) {
    struct Case {
        const char* control;
        const char* timeout;
        const char* cause;
    };
    const Case cases[] = {
        {"pull", "1", "went silent"},
        {"hangup", "600", "the logger was unplugged (its port failed)"},
    };
    for (int k = 0; k < 3; ++k) Control(k, "set count 400");
    Control(1, "pace on");  // 400 records take about 1.5 s on the wire
    ASSERT_TRUE(WaitUntil([&] { return State(1, "paced") == "1" && State(2, "count") == "400"; }));
    const QString date = QDate::currentDate().toString("yyyyMMdd");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        QDir(dir.filePath("out")).removeRecursively();
        Start({"--timeout", c.timeout, "download", "--all", "-o", "out/"});
        // Pulled while its answer is on the wire (how much of it came is timing).
        ASSERT_TRUE(WaitUntil([&] { return Transcript(1).endsWith('D') && State(1, "queued").toInt() > 0; }, 20000));
        Control(1, c.control);
        ASSERT_EQ(Finish(), 1);

        const QString whole0 = dir.filePath("out/ZORV10_U01_" + date + ".csv");
        const QString whole2 = dir.filePath("out/ZORV10_U03_" + date + ".csv");
        const QString cut = dir.filePath("out/ZORV10_U02_" + date + ".csv");
        EXPECT_EQ(Lines(whole0), 402);
        EXPECT_EQ(Lines(whole2), 402);
        EXPECT_FALSE(QFile::exists(cut)) << "nothing incomplete under the final name";
        const int kept = Lines(cut + ".partial");
        EXPECT_GE(kept, 2) << "the two header lines at least";
        EXPECT_LT(kept, 402);
        EXPECT_EQ(out, QStringLiteral("out/ZORV10_U01_%1.csv\nout/ZORV10_U03_%1.csv\n").arg(date));
        EXPECT_EQ(err, QStringLiteral("zorv: %1: %2 after %3 of 400 records; kept in out/ZORV10_U02_%4.csv.partial\n")
                           .arg(Port(1), QLatin1String(c.cause))
                           .arg(kept - 2)
                           .arg(date));

        // Plugged in again for the next case, with its transcript read anew.
        Control(1, "plug");
        Control(1, "silent off");
        ASSERT_TRUE(WaitUntil([&] { return State(1, "plugged") == "1" && State(1, "silent") == "0"; }));
        QFile::resize(fleet.File("transcript", 1), 0);
    }
}

// Where a download goes is checked before a byte goes to any logger.
TEST_F(Fleet, AnOutputThatCannotBeWrittenIsRefusedBeforeAnythingIsSent) {
    QFile taken(dir.filePath("taken.csv"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("kept\n");
    taken.close();
    struct Case {
        QStringList args;
        QString said;
    };
    const Case cases[] = {
        {{"download", "1", "-o", "nofolder/run.csv"},
         "cannot save nofolder/run.csv: the folder nofolder does not exist"},
        {{"download", "1", "-o", "taken.csv/run.csv"},
         "cannot save taken.csv/run.csv: the folder taken.csv does not exist"},
        {{"download", "1", "-o", "taken.csv"}, "taken.csv exists; --force replaces it"},
        {{"download", "1", "-o", "taken"}, "taken.csv exists; --force replaces it"},
        {{"download", "--all", "-o", "taken.csv/sub/"}, "cannot make the directory taken.csv/sub/"},
        {{"download", "1", "-o", "/proc/run.csv"}, "cannot write in /proc"},
        {{"download", "--all", "-o", "/proc/"}, "cannot write in /proc/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(Zorv(c.args), 1);
        EXPECT_TRUE(err.startsWith("zorv: " + c.said)) << err.toStdString();
        EXPECT_TRUE(out.isEmpty());
    }
    workDir = "/proc";
    EXPECT_EQ(Zorv({"download", "2"}), 1);
    EXPECT_TRUE(err.startsWith("zorv: cannot write in the working folder /proc")) << err.toStdString();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Transcript(k), "") << "not even the connection";
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "kept\n");
}

// A save that fails after the download keeps every record that came, where
// it can; -o - puts the file on standard output.
TEST_F(Fleet, NothingThatCameIsThrownAway) {
    Control(0, "set count 2000");
    Control(0, "pace on");  // about 7 s on the wire
    ASSERT_TRUE(WaitUntil([&] { return State(0, "paced") == "1"; }));
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    Start({"download", "ttyUSB0", "-o", "sub/run.csv"});
    zorv.closeWriteChannel();
    ASSERT_TRUE(WaitUntil([&] { return Transcript(0).endsWith('D') && State(0, "queued").toInt() > 0; }, 20000));
    ASSERT_TRUE(QDir(dir.filePath("sub")).removeRecursively());  // the folder goes while the records come
    ASSERT_EQ(Finish(), 1);
    EXPECT_EQ(Lines(dir.filePath("run.csv.partial")), 2002) << "kept in the working folder";
    EXPECT_TRUE(err.startsWith(QStringLiteral("zorv: %1: could not save sub/run.csv").arg(Port(0))))
        << err.toStdString();
    EXPECT_TRUE(err.endsWith("; the 2000 records are kept in run.csv.partial\n")) << err.toStdString();
    EXPECT_TRUE(out.isEmpty());

    Control(1, "set start 2026/03/04 05:06:00");  // both downloads read the same recording
    ASSERT_EQ(Zorv({"download", "2", "-o", "rec.csv"}), 0) << err.toStdString();
    QFile saved(dir.filePath("rec.csv"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    ASSERT_EQ(Zorv({"download", "2", "-o", "-"}), 0) << err.toStdString();
    EXPECT_EQ(zorvBytes, saved.readAll()) << "the file's bytes on standard output";
    EXPECT_EQ(Zorv({"convert", "rec.csv", "-o", "-"}), 0) << err.toStdString();
    EXPECT_TRUE(zorvBytes.startsWith("time,x_g,y_g,z_g,temperature_c,irregular\r\n"));
    EXPECT_FALSE(QFile::exists(dir.filePath("-"))) << "no file named '-'";

    // A reader that goes away loses nothing: the file is kept instead.
    const QString name = "ZORV10_U03_" + QDate::currentDate().toString("yyyyMMdd") + ".csv";
    QProcess pipeline;
    pipeline.setProcessEnvironment(zorv.processEnvironment());
    pipeline.setWorkingDirectory(dir.path());
    pipeline.start("bash", {"-c", "set -o pipefail; \"$0\" download 3 -o - </dev/null | true", ZORV_CLI_EXE});
    ASSERT_TRUE(pipeline.waitForFinished(60000));
    EXPECT_EQ(pipeline.exitCode(), 1) << "zorv's status, through the pipe";
    EXPECT_EQ(QString::fromUtf8(pipeline.readAllStandardError()),
              QStringLiteral("zorv: %1: standard output could not be written; the 120 records are kept in %2.partial\n")
                  .arg(Port(2), name));
    EXPECT_EQ(Lines(dir.filePath(name + ".partial")), 122);

    // Cut short, the records that came are kept under the file's own name.
    Control(1, "set count 2000");
    Control(1, "pace on");
    ASSERT_TRUE(WaitUntil([&] { return State(1, "paced") == "1"; }));
    Start({"download", "2", "-o", "-"});
    zorv.closeWriteChannel();
    ASSERT_TRUE(WaitUntil([&] { return Transcript(1).endsWith('D') && State(1, "queued").toInt() > 0; }, 20000));
    Control(1, "hangup");
    ASSERT_EQ(Finish(), 1);
    EXPECT_TRUE(zorvBytes.isEmpty()) << "nothing incomplete on standard output";
    const QString partial = "ZORV10_U02_" + QDate::currentDate().toString("yyyyMMdd") + ".csv.partial";
    const int kept = Lines(dir.filePath(partial));
    EXPECT_GE(kept, 2);
    EXPECT_EQ(err, QStringLiteral(
                       "zorv: %1: the logger was unplugged (its port failed) after %2 of 2000 records; kept in %3\n")
                       .arg(Port(1))
                       .arg(kept - 2)
                       .arg(partial));
}

// A new start erases the recording: asked first, on the terminal, naming
// the records; no answer (no terminal) is a no, and nothing is sent.
TEST_F(Fleet, ANewStartAsksBeforeItErasesARecording) {
    Control(2, "set count 0");
    ASSERT_TRUE(WaitUntil([&] { return State(2, "count") == "0"; }));
    const QString question =
        QStringLiteral(
            "The logger on %1 (unit 01) holds 120 records; a new start erases them.\nStart a new recording? [y/N] ")
            .arg(Port(0));
    struct Case {
        QStringList args;
        QByteArray input;
        int status;
        bool asked;
        bool started;
    };
    const Case cases[] = {
        {{"new-start", "1"}, "", 1, true, false},
        {{"new-start", "1"}, "n\n", 1, true, false},
        {{"new-start", "1"}, "y\n", 0, true, true},
        {{"new-start", "1", "--yes"}, "", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString() + " <" + c.input.toStdString());
        QFile::resize(fleet.File("transcript", 0), 0);
        EXPECT_EQ(Zorv(c.args, c.input), c.status);
        EXPECT_EQ(err.startsWith(question), c.asked) << err.toStdString();
        EXPECT_EQ(Transcript(0).endsWith('t'), c.started) << Transcript(0).toStdString();
        if (!c.started) {
            EXPECT_TRUE(err.endsWith(QStringLiteral("zorv: %1: not confirmed; nothing was sent\n").arg(Port(0))));
            EXPECT_EQ(Transcript(0), "mmpp");
        }
    }
    EXPECT_EQ(Zorv({"new-start", "3"}), 0) << "a logger without records is not asked about";
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();

    Control(0, "set count 120");
    ASSERT_TRUE(WaitUntil([&] { return State(0, "count") == "120"; }));
    EXPECT_EQ(Zorv({"new-start", "--all"}, "\n"), 1);
    EXPECT_TRUE(err.startsWith(
        QStringLiteral("A new start erases the recordings the loggers hold:\n  %1 (unit 01): 120 records\n"
                       "  %2 (unit 02): 120 records\nStart new recordings on 3 loggers? [y/N] ")
            .arg(Port(0), Port(1))))
        << err.toStdString();
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(Transcript(k).endsWith('t')) << k;
}

// A new unit number must not be another logger's; --force gives it anyway.
TEST_F(Fleet, AUnitNumberAnotherLoggerHasIsRefused) {
    EXPECT_EQ(Zorv({"set", "ttyUSB0", "unit=2"}), 1);
    EXPECT_EQ(err,
              QStringLiteral("zorv: %1: unit: 02 is the unit of the logger on %2 already; --force sets it anyway\n")
                  .arg(Port(0), Port(1)));
    EXPECT_EQ(Transcript(0), "mmpp") << "nothing set";
    EXPECT_EQ(Zorv({"set", "3", "unit=9"}), 0) << err.toStdString();
    EXPECT_EQ(State(2, "unit"), "9");
    EXPECT_EQ(Zorv({"set", "1", "unit=02", "--force"}), 0) << err.toStdString();
    EXPECT_EQ(State(0, "unit"), "2");
}

// status --all: every logger's values, as one JSON array or one block each.
TEST_F(Fleet, StatusOfEveryLogger) {
    ASSERT_EQ(Zorv({"status", "--all", "--json"}), 0) << err.toStdString();
    const QJsonArray loggers = QJsonDocument::fromJson(out.toUtf8()).array();
    ASSERT_EQ(loggers.size(), 3);
    for (int k = 0; k < 3; ++k) {
        const QJsonObject o = loggers[k].toObject();
        EXPECT_EQ(o["port"].toString(), Port(k));
        EXPECT_EQ(o["interval"].toString(), "10min");
        EXPECT_FALSE(o.contains("reservation")) << "the logger reports no scheduled start";
        EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d \\d\\d:\\d\\d$").match(o["connected_at"].toString()).hasMatch());
    }
    ASSERT_EQ(Zorv({"status", "--all"}), 0) << err.toStdString();
    EXPECT_EQ(out.count("Port:"), 3);
    EXPECT_EQ(out.count("\n\nPort:"), 2) << "a blank line between the loggers";
    EXPECT_EQ(out.count("Connected at:"), 3);
    ASSERT_EQ(Zorv({"status", "2", "--json"}), 0);
    EXPECT_EQ(QJsonDocument::fromJson(out.toUtf8()).object()["unit"].toInt(), 2) << "one logger: one object";
}

// One logger's set-up, as status --json prints it, copies to the fleet with
// set --from; the JSON's values are typed as set takes them.
TEST_F(Fleet, OneLoggersSetUpCopiesToTheFleet) {
    ASSERT_EQ(Zorv({"set", "1", "interval=2min", "sampling=8Hz", "threshold=7", "wait=12", "buzzer=off",
                    "threshold-detect=on"}),
              0)
        << err.toStdString();
    ASSERT_EQ(Zorv({"status", "1", "--json"}), 0) << err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(out.toUtf8()).object();
    EXPECT_EQ(o["unit"], QJsonValue(1));
    EXPECT_EQ(o["model"], QJsonValue("10"));
    EXPECT_EQ(o["interval"], QJsonValue("2min"));
    EXPECT_EQ(o["sampling"], QJsonValue("8Hz"));
    EXPECT_EQ(o["threshold"], QJsonValue(7));
    EXPECT_EQ(o["wait"], QJsonValue(12));
    EXPECT_EQ(o["buzzer"], QJsonValue(false));
    EXPECT_EQ(o["threshold_detect"], QJsonValue(true));
    EXPECT_TRUE(o["detection_flag"].isBool());
    EXPECT_TRUE(o["start_year"].isDouble());
    const QJsonObject service = o["service"].toObject();
    for (const char* key : {"hazard", "display", "df", "lvalue", "adjust_x", "adjust_y", "adjust_z"})
        EXPECT_TRUE(service[key].isDouble()) << key;
    for (const char* key : {"gravity", "endless", "hz100"}) EXPECT_TRUE(service[key].isBool()) << key;

    QFile file(dir.filePath("one.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(out.toUtf8());
    file.close();
    ASSERT_EQ(Zorv({"set", "--all", "--from", "one.json"}), 0) << err.toStdString();
    for (int k = 1; k < 3; ++k) {
        for (const char* key : {"interval", "sampling", "threshold", "wait", "buzzer", "detect"})
            EXPECT_EQ(State(k, key), State(0, key)) << k << " " << key;
        EXPECT_EQ(State(k, "unit"), QString::number(k + 1)) << "each keeps its unit number";
    }
}

// A unit number that may be a logger that did not answer is that logger's
// failure (1), not a usage error; a port that will not open says why.
TEST_F(Fleet, ALoggerThatCannotBeReachedIsAFailure) {
    Control(2, "silent on");
    ASSERT_TRUE(WaitUntil([&] { return State(2, "silent") == "1"; }));
    EXPECT_EQ(Zorv({"--timeout", "1", "status", "3"}), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("zorv: no logger that answered has unit 03"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("zorv: %1: does not answer").arg(Port(2)))) << err.toStdString();

    const QString dev = Port(0);
    ASSERT_TRUE(QFile::remove(dev));
    ASSERT_TRUE(QFile::link(dir.filePath("gone"), dev));
    EXPECT_EQ(Zorv({"status", "ttyUSB0"}), 1);
    EXPECT_TRUE(err.startsWith(QStringLiteral("zorv: %1: the port has gone (").arg(dev))) << err.toStdString();
    EXPECT_TRUE(err.endsWith("): the logger was unplugged; check its USB cable and plug it in again\n"))
        << err.toStdString();
    EXPECT_EQ(err.count('\n'), 1);
}

// Ctrl+C and SIGTERM end a download with what came, kept as partial, and
// the exit status a shell gives a command a signal ended.
TEST_F(Fleet, CtrlCKeepsWhatCameAsPartial) {
    struct Case {
        int signal;
        int logger;  // each on a logger of its own: the first one's rest is still on its way
        int status;
    };
    for (const Case& c : {Case{SIGINT, 0, 130}, Case{SIGTERM, 1, 143}}) {
        SCOPED_TRACE(c.signal);
        Control(c.logger, "set count 2000");
        Control(c.logger, "pace on");  // about 7 s on the wire
        ASSERT_TRUE(WaitUntil([&] { return State(c.logger, "paced") == "1"; }));
        const QString name = QStringLiteral("run%1.csv").arg(c.logger);
        Start({"download", QStringLiteral("ttyUSB%1").arg(c.logger), "-o", name});
        ASSERT_TRUE(WaitUntil(
            [&] { return Transcript(c.logger).endsWith('D') && State(c.logger, "queued").toInt() > 0; }, 20000));
        ::kill(static_cast<pid_t>(zorv.processId()), c.signal);
        ASSERT_EQ(Finish(), c.status);
        EXPECT_FALSE(QFile::exists(dir.filePath(name)));
        const int kept = Lines(dir.filePath(name + ".partial"));
        EXPECT_GE(kept, 2);
        EXPECT_LT(kept, 2002);
        EXPECT_TRUE(err.contains(QStringLiteral("interrupted after %1 of 2000 records").arg(kept - 2)))
            << err.toStdString();
    }
}

TEST_F(Fleet, FirmwareUpdateOfAnUpdatableLogger) {
    EXPECT_EQ(Zorv({"firmware-update", "2", "--yes"}), 2) << "the stand-in image needs --test-image";
    EXPECT_TRUE(err.contains("--test-image"));
    Control(2, "set updatable 0");
    ASSERT_TRUE(WaitUntil([&] { return State(2, "updatable") == "0"; }));
    EXPECT_EQ(Zorv({"firmware-update", "3", "--yes", "--test-image"}), 1);
    EXPECT_EQ(err, QStringLiteral("zorv: %1: the logger does not report itself updatable\n").arg(Port(2)));

    ASSERT_EQ(Zorv({"firmware-update", "2", "--yes", "--test-image"}), 0) << err.toStdString();
    QFile loaded(fleet.File("loaded", 1));
    ASSERT_TRUE(loaded.open(QIODevice::ReadOnly));
    EXPECT_GT(loaded.readAll().count('\n'), 3000) << "the whole image went to logger 2";
    EXPECT_TRUE(Transcript(1).endsWith("qsm")) << "left the loader and woke the logger";
}

// What the tool says of a download and a firmware update comes from the
// operations' results: the irregular records the download found, and where
// the update stopped.
TEST_F(Fleet, OutcomesAreSaidFromTheOperationsResults) {
    Control(2, "set irregular repeat:40");
    ASSERT_TRUE(WaitUntil([&] { return State(2, "irregular") != "none"; }));
    ASSERT_EQ(Zorv({"download", "3", "-o", "odd.csv"}), 0) << err.toStdString();
    EXPECT_EQ(err,
              QStringLiteral("zorv: %1: records whose time does not advance are marked in odd.csv\n").arg(Port(2)));
    ASSERT_EQ(Zorv({"download", "2", "-o", "even.csv"}), 0) << err.toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();

    Control(1, "set hex_stall 100");
    ASSERT_TRUE(WaitUntil([&] { return State(1, "hex_stall") == "100"; }));
    EXPECT_EQ(Zorv({"firmware-update", "2", "--yes", "--test-image"}), 1);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^zorv: %1: Firmware update stopped: no answer to line \\d+ of 3073\\.\n$")
                               .arg(QRegularExpression::escape(Port(1))))
            .match(err)
            .hasMatch())
        << err.toStdString();
}

// The analysis file straight from a download, and from a saved listing:
// the same bytes either way.
TEST_F(Fleet, AnalysisFilesFromADownloadAndFromASavedListing) {
    const QString name = "ZORV10_U02_" + QDate::currentDate().toString("yyyyMMdd") + "-analysis.csv";
    ASSERT_EQ(Zorv({"download", "2", "--format", "analysis"}), 0) << err.toStdString();
    EXPECT_EQ(out, name + "\n");
    ASSERT_EQ(Zorv({"download", "2", "-o", "rec"}), 0) << err.toStdString();
    ASSERT_EQ(Zorv({"convert", "rec.csv"}), 0) << err.toStdString();
    EXPECT_EQ(out, "rec-analysis.csv\n");
    QFile direct(dir.filePath(name)), converted(dir.filePath("rec-analysis.csv"));
    ASSERT_TRUE(direct.open(QIODevice::ReadOnly));
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    const QByteArray bytes = direct.readAll();
    EXPECT_TRUE(bytes.startsWith("time,x_g,y_g,z_g,temperature_c,irregular\r\n"));
    EXPECT_EQ(bytes.count('\n'), 121);
    EXPECT_EQ(converted.readAll(), bytes);

    EXPECT_EQ(Zorv({"convert", "rec.csv"}), 1) << "an existing file needs --force";
    QFile junk(dir.filePath("junk.csv"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("Start Year=2026 @1G=10\r\nheader\r\nnot a record\r\n");
    junk.close();
    EXPECT_EQ(Zorv({"convert", "junk.csv"}), 1);
    EXPECT_TRUE(err.contains("line 3")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("junk-analysis.csv")));
    EXPECT_EQ(Zorv({"convert", "rec.csv", "--format", "logger"}), 2);
}

}  // namespace
}  // namespace zorv::test
#endif
