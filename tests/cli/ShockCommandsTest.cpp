// The tool's shock commands: what the command line accepts, `events --json`
// with typed values, `report` read back with pdftotext, and `download
// --report` over a fleet of virtual loggers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "analysis/ShockRecordings.h"
#include "cli/Invocation.h"
#include "cli/ShockCommands.h"
#include "data/ListingFile.h"

#ifndef _WIN32
#include "integration/VirtualLogger.h"
#endif

namespace zorv::cli {
namespace {

using zorv::testing::At;
using zorv::testing::MakeRecording;

// One command line and the outcome it should have. A non-empty error needs only a piece of the
// real message, because the loop below looks for it with contains; "--threshold takes g from" is
// enough for the value "two".
struct ParseCase {
    QStringList args;
    const char* error;  // "" accepted
};

TEST(ShockCommandLine, AcceptsAndRefuses) {
    // The rows pair up to show that an option depends on its command and its neighbours.
    // --threshold with download is accepted once --report is there and refused without it, and
    // --lang passes for report but not for events. Both spellings of a value, "--threshold 1.5"
    // and "--threshold=0.5", have to work.
    const ParseCase cases[] = {
        {{"events", "run.csv"}, ""},
        {{"events", "run.csv", "--json", "--threshold", "1.5"}, ""},
        {{"report", "run.csv", "-o", "r.pdf", "--force", "--lang", "en", "--threshold=0.5"}, ""},
        {{"download", "--all", "-o", "out/", "--report", "--threshold", "3"}, ""},
        {{"events"}, "events needs one logger-format file"},
        {{"report", "a.csv", "b.csv"}, "report needs one logger-format file"},
        {{"events", "run.csv", "--threshold", "0"}, "--threshold takes g from 0.01 to 300, not '0'"},
        {{"events", "run.csv", "--threshold", "two"}, "--threshold takes g from"},
        {{"report", "run.csv", "--lang", "de"}, "--lang takes ja or en"},
        {{"events", "run.csv", "--lang", "en"}, "--lang does not go with this command"},
        {{"events", "run.csv", "-o", "x"}, "-o does not go with this command"},
        {{"report", "run.csv", "--json"}, "--json does not go with this command"},
        {{"report", "run.csv", "-o", "-"}, "report writes a file"},
        {{"list", "--report"}, "--report does not go with this command"},
        {{"download", "--threshold", "2"}, "--threshold does not go with this command"},
        {{"download", "--report", "--format", "analysis"}, "--report goes beside the logger's CSV"},
        {{"download", "--report", "-o", "-"}, "--report goes beside the logger's CSV"},
        {{"events", "--all", "run.csv"}, "--all does not go with this command"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Parsed p = ParseCommandLine(c.args);
        // An empty expected error means the line must parse. The ASSERT prints the parser's own
        // message if it does not, and a refused line must give both no invocation and a message.
        if (*c.error == 0) {
            ASSERT_TRUE(p.invocation) << p.error.toStdString();
            EXPECT_TRUE(p.error.isEmpty());
        } else {
            EXPECT_FALSE(p.invocation);
            EXPECT_TRUE(p.error.contains(QString::fromUtf8(c.error))) << p.error.toStdString();
        }
    }
    // The table only asks whether a line is accepted, so this one checks that the values reach the
    // invocation. Both --threshold and --lang are given, so neither depends on a default or on the
    // desktop.
    const Parsed p = ParseCommandLine({"report", "run.csv", "--threshold", "1.5", "--lang", "ja"});
    ASSERT_TRUE(p.invocation);
    EXPECT_EQ(p.invocation->command, Command::Report);
    EXPECT_EQ(p.invocation->input, QStringLiteral("run.csv"));
    EXPECT_DOUBLE_EQ(*p.invocation->thresholdG, 1.5);
    EXPECT_EQ(ReportLanguageFor(*p.invocation), ReportLanguage::Japanese);
    EXPECT_TRUE(ParseCommandLine({"download", "--report"}).invocation->report);
}

TEST(ShockCommandLine, ReportLanguageOfTheDesktop) {
    // No language at all and the plain "C" locale both fall back to Japanese. A list without
    // Japanese gives English, even when it holds only French, and "ja-JP" ahead of "en-US" gives
    // Japanese.
    EXPECT_EQ(ReportLanguageOfDesktop({}), ReportLanguage::Japanese);
    EXPECT_EQ(ReportLanguageOfDesktop({"C"}), ReportLanguage::Japanese);
    EXPECT_EQ(ReportLanguageOfDesktop({"de-DE", "en-GB"}), ReportLanguage::English);
    EXPECT_EQ(ReportLanguageOfDesktop({"ja-JP", "en-US"}), ReportLanguage::Japanese);
    EXPECT_EQ(ReportLanguageOfDesktop({"fr"}), ReportLanguage::English);
}

// Two events, the second of two samples with an irregular record.
Recording JsonRecording() {
    // Each entry is time in ms, x, y and z in counts, temperature in tenths of a degree, and an
    // optional irregular flag. At 10 counts per g the sample at 1000 ms is sqrt(25² + 3² + 10²) =
    // 27.09 counts, or 2.71 g. The two at 3000 ms are 4.72 g and 2.33 g. The others rest at 1 g,
    // and the one at 2000 ms keeps the two events apart at a threshold of 2 g.
    std::vector<At> s = {{0, 0, 0, 10, 215},      {1000, 25, -3, 10, 220},       {2000, 0, 0, 10, 230},
                         {3000, -2, 4, -47, 180}, {3000, 0, -21, 10, 181, true}, {4000, 0, 0, 10, 190}};
    Recording r = MakeRecording(s);
    return r;
}

TEST(ShockJson, TypedValues) {
    const ShockSeries series = MakeShockSeries(JsonRecording());
    const ShockAnalysis analysis = AnalyseShocks(series, 2.0);
    const QJsonObject o = ShockJson(series, analysis, QStringLiteral("run.csv"));
    EXPECT_EQ(o["file"].toString(), QStringLiteral("run.csv"));
    // The type is checked apart from the value, because a number written as a JSON string would be
    // a different format for whoever reads it.
    EXPECT_TRUE(o["threshold_g"].isDouble());
    EXPECT_DOUBLE_EQ(o["threshold_g"].toDouble(), 2.0);
    EXPECT_EQ(o["counts_per_g"].toInt(), 10);
    EXPECT_TRUE(o["counts_per_g_known"].toBool());
    const QJsonObject s = o["summary"].toObject();
    EXPECT_EQ(s["samples"].toInt(), 6);
    // The steps between samples are 1000, 1000, 1000, 0 and 1000 ms, so the repeated time does not
    // move the median.
    EXPECT_EQ(s["median_step_ms"].toInt(), 1000);
    EXPECT_EQ(s["first"].toString(), QStringLiteral("2026-03-04T05:00:00.000"));
    EXPECT_EQ(s["last"].toString(), QStringLiteral("2026-03-04T05:00:04.000"));
    // The largest x is 25 counts, which is 2.5 g at 10 counts per g, and it carries the time of
    // its own sample.
    EXPECT_DOUBLE_EQ(s["x"]["max"]["g"].toDouble(), 2.5);
    EXPECT_EQ(s["x"]["max"]["time"].toString(), QStringLiteral("2026-03-04T05:00:01.000"));
    EXPECT_DOUBLE_EQ(s["z"]["min"]["g"].toDouble(), -4.7);
    // From the sample (-2, 4, -47): sqrt(4 + 16 + 2209) = 47.212 counts, or 4.7212 g, given to
    // four decimals.
    EXPECT_DOUBLE_EQ(s["largest_vector"]["g"].toDouble(), 4.7212);
    EXPECT_DOUBLE_EQ(s["temperature"]["min"]["c"].toDouble(), 18.0);
    EXPECT_DOUBLE_EQ(s["temperature"]["max"]["c"].toDouble(), 23.0);
    EXPECT_DOUBLE_EQ(s["temperature"]["mean_c"].toDouble(), 20.27);  // 1216 / 6 tenths
    EXPECT_EQ(s["events"].toInt(), 2);
    EXPECT_EQ(s["time_above_ms"].toInt(), 1000 + 1000);
    const QJsonArray bands = s["histogram"].toArray();
    // Empty bands between the two peaks stay in the array, so 2.71 g lands in the first of the
    // five and 4.72 g in the last. A change of band width or range shifts these indexes.
    ASSERT_EQ(bands.size(), 5);  // peaks 2.71 and 4.72 g: the bands from 2.5 to 5 g
    EXPECT_DOUBLE_EQ(bands[0].toObject()["from_g"].toDouble(), 2.5);
    EXPECT_EQ(bands[0].toObject()["events"].toInt(), 1);
    EXPECT_EQ(bands[4].toObject()["events"].toInt(), 1);
    const QJsonArray events = o["events"].toArray();
    ASSERT_EQ(events.size(), 2);
    const QJsonObject e = events[1].toObject();
    EXPECT_EQ(e["number"].toInt(), 2);
    EXPECT_EQ(e["start"].toString(), QStringLiteral("2026-03-04T05:00:03.000"));
    // Both samples of this event have the same time, so the span from first to last would be 0;
    // the event is still expected to last 1000 ms.
    EXPECT_EQ(e["duration_ms"].toInt(), 1000);
    EXPECT_EQ(e["samples"].toInt(), 2);
    // The axis peaks are found separately and keep their sign: z comes from the event's first
    // sample, y from its second. The vector peak belongs to a single sample, so it is 4.7212 g and
    // not the 5.15 g that the three axis peaks would make together.
    EXPECT_DOUBLE_EQ(e["peak_x_g"].toDouble(), -0.2);
    EXPECT_DOUBLE_EQ(e["peak_y_g"].toDouble(), -2.1);
    EXPECT_DOUBLE_EQ(e["peak_z_g"].toDouble(), -4.7);
    EXPECT_DOUBLE_EQ(e["peak_vector_g"].toDouble(), 4.7212);
    EXPECT_EQ(e["axis"].toString(), QStringLiteral("Z"));
    EXPECT_DOUBLE_EQ(e["temperature_c"].toDouble(), 18.0);
    // toBool gives false for a value that is not a boolean, so isBool checks the type by itself.
    EXPECT_TRUE(e["irregular"].isBool());
    EXPECT_TRUE(e["irregular"].toBool());
    EXPECT_FALSE(events[0]["irregular"].toBool());
}

#ifndef _WIN32

// What one run of the tool left behind. A status of -1 means that it did not start, did not finish
// in time or crashed, so it cannot be mistaken for the tool's own 0 or 1.
struct ToolRun {
    int status = -1;
    QString out, err;
};

// Runs the built tool as a separate process in dir, so relative names in args are resolved there.
// A root, when given, reaches the tool through ZORV_SYSROOT and leads it to the virtual loggers.
ToolRun Zorv(const QStringList& args, const QString& dir, const QString& root = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!root.isEmpty()) env.insert(QStringLiteral("ZORV_SYSROOT"), root);
    // The report's language follows the desktop when --lang is absent, so the locale is fixed to
    // English here. LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG and have to go, or
    // the result would depend on the machine that runs the test.
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral(ZORV_CLI_EXE), args);
    ToolRun r;
    if (!p.waitForFinished(120000)) return r;
    // exitCode means something only after a normal exit, so a crash is turned into -1.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Returns the text of a PDF as pdftotext prints it to standard output. Text taken from a PDF can
// hold compatibility forms of characters, which KC normalisation folds into the ordinary ones that
// the tests compare with. If pdftotext cannot run, the text is empty and the contains checks fail.
QString PdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

TEST(ShockTool, EventsAndReportOfAFile) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("run.csv"));
    // The recording is stored as a listing, so the tool must read it back from the file before it
    // finds the same two events as the JSON test.
    SaveFileBytes(csv, ListingBytes(JsonRecording()));

    ToolRun r = Zorv({"events", "run.csv", "--json"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["summary"]["events"].toInt(), 2);
    EXPECT_DOUBLE_EQ(o["events"][1]["peak_vector_g"].toDouble(), 4.7212);

    // At 4 g the 2.71 g event drops out and the second event keeps only its 4.72 g sample.
    r = Zorv({"events", "run.csv", "--threshold", "4"}, dir.path());
    ASSERT_EQ(r.status, 0);
    // The pattern allows any number of spaces after "Events", so column alignment can change
    // without breaking the test.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Events +1, 1.000 s above the threshold")).match(r.out).hasMatch())
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("2026-03-04 05:00:03.000"))) << r.out.toStdString();

    // Without -o the report takes the input's name with "-report.pdf" and lands beside it, and the
    // tool prints that name.
    r = Zorv({"report", "run.csv"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString pdf = dir.filePath(QStringLiteral("run-report.pdf"));
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("run-report.pdf"));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Shock report"))) << text.toStdString();  // the desktop's English
    EXPECT_TRUE(text.contains(QStringLiteral("2.00 g (default)")));
    EXPECT_TRUE(text.contains(QStringLiteral("4.72")));

    // An existing report needs --force; a missing folder is named.
    r = Zorv({"report", "run.csv"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("run-report.pdf exists; --force replaces it"))) << r.err.toStdString();
    // The same path is read again, so finding 4.00 g marked as a given value, not as the default,
    // proves that --force replaced the earlier report.
    r = Zorv({"report", "run.csv", "--lang", "ja", "--force", "--threshold", "4"}, dir.path());
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("4.00 g (指定値)")));
    r = Zorv({"report", "run.csv", "-o", "no-folder/r.pdf"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no-folder"))) << r.err.toStdString();
    r = Zorv({"events", "missing.csv"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("missing.csv")));
}

// A fleet's downloads, each with its report beside it, from the logger's
// detection threshold.
TEST(ShockTool, DownloadWritesAReportBesideEachFile) {
    // The fleet has to outlive both runs of the tool below, since each works on the tree that
    // Root() names.
    test::VirtualLogger fleet({"--loggers", "2", "--scenario", "drop-test", "--count", "400"});
    ASSERT_TRUE(fleet.Started());
    QTemporaryDir dir;
    // The temporary folder starts empty, so download creates "out" itself, unlike report, which
    // refuses a missing folder in the test above.
    const ToolRun r = Zorv({"download", "--all", "-o", "out/", "--report", "--lang", "en"}, dir.path(), fleet.Root());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList reports =
        QDir(dir.filePath(QStringLiteral("out"))).entryList({QStringLiteral("*-report.pdf")}, QDir::Files);
    // The count is asserted first because the loop would pass without checking anything if no
    // report were found.
    ASSERT_EQ(reports.size(), 2) << r.out.toStdString();
    for (const QString& name : reports) {
        EXPECT_TRUE(r.out.contains(name));
        const QString text = PdfText(dir.filePath(QStringLiteral("out/") + name));
        EXPECT_TRUE(text.contains(QStringLiteral("ZORV10"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Downloaded")));
        EXPECT_TRUE(text.contains(QStringLiteral("Sampling")));
        // sizeof counts the terminating null, hence the - 1: 11 characters are cut, so
        // "a-report.pdf" becomes "a.csv".
        const QString csv = name.left(name.size() - int(sizeof("-report.pdf") - 1)) + QStringLiteral(".csv");
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out/") + csv))) << csv.toStdString();
    }

    // A report already there stops the download before it begins, as the CSV would.
    for (const QString& csv : QDir(dir.filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.csv")}))
        ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("out/") + csv)));
    // With the CSV files removed, the reports are the only files in the way, so the refusal must
    // come from them.
    const ToolRun again = Zorv({"download", "--all", "-o", "out/", "--report"}, dir.path(), fleet.Root());
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("-report.pdf exists; --force replaces it")))
        << again.err.toStdString();
    // The pattern ends in a star so that it also catches a partly written file whose name
    // continues after ".csv".
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.csv*")}).isEmpty())
        << "nothing downloaded";
}

#endif

}  // namespace
}  // namespace zorv::cli
