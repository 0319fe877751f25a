// The shock report read back as a PDF viewer's user reads it: its text
// through pdftotext (the header, the summary's values, the largest event,
// the page numbers), its page count, both languages, and a folder that
// cannot be written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "analysis/ShockEvents.h"
#include "analysis/ShockRecordings.h"
#include "platform/PlatformError.h"
#include "report/ShockReport.h"

namespace zorv {
namespace {

using testing::At;
using testing::MakeRecording;

// The text of a PDF, page by page (pdftotext ends each with a form feed),
// normalized as a reader compares it (a CJK font may map 大 to its radical).
QStringList PdfPages(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList pages =
        QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).split(QChar(u'\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

int PdfPageCount(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(p.waitForFinished(30000));
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// Samples a second apart; shocks as given, gravity on Z elsewhere.
Recording ShockedRecording() {
    std::vector<At> s;
    for (int i = 0; i < 60; ++i) s.push_back({i * 1000LL, 0, 1, 10, 200 + i});
    s[10] = {10000, 25, -3, 10, 215};   // 2.71 g
    s[11] = {11000, 12, -31, 14, 216};  // 3.61 g: the run's peak
    s[40] = {40000, -2, 4, -47, 180};   // 4.72 g, the largest; coldest
    return MakeRecording(s);
}

struct Made {
    ShockSeries series;
    ShockAnalysis analysis;
    ReportRequest request;
};

Made Make(const Recording& r, double threshold, ReportLanguage language) {
    Made m;
    m.series = MakeShockSeries(r);
    m.analysis = AnalyseShocks(m.series, threshold);
    m.request.source.model = QStringLiteral("ZORV10");
    m.request.source.unit = QStringLiteral("07");
    m.request.source.file = QStringLiteral("/data/run7.csv");
    m.request.source.interval = QStringLiteral("1sec");
    m.request.source.thresholdOrigin = ThresholdOrigin::Given;
    m.request.language = language;
    m.request.made = QDateTime(QDate(2026, 3, 5), QTime(9, 30));
    return m;
}

TEST(ShockReport, EnglishTextReadsBack) {
    QTemporaryDir dir;
    Made m = Make(ShockedRecording(), 2.0, ReportLanguage::English);
    m.request.series = &m.series;
    m.request.analysis = &m.analysis;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    SaveShockReport(m.request, path);
    ASSERT_EQ(PdfPageCount(path), 1);
    const QStringList pages = PdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    const QString& t = pages[0];
    for (const char* expected :
         {"Shock report", "Made: 2026-03-05 09:30",
          // Header.
          "ZORV10 07", "run7.csv", "1sec", "2.00 g (given)", "Counts per G",
          // Summary: period, samples, extremes with their times.
          "2026-03-04 05:00:00.000 – 2026-03-04 05:00:59.000", "60", "+2.50", "2026-03-04 05:00:10.000", "-4.70",
          "2026-03-04 05:00:40.000", "4.72 g", "Events", "Page 1 of 1",
          // Temperature: 18.0 at the shock, 25.9 at the end.
          "18.0", "25.9"}) {
        EXPECT_TRUE(t.contains(QString::fromUtf8(expected))) << expected << "\n" << t.toStdString();
    }
    // The largest event comes first in the list: number 2, 4.72 g on Z.
    const QRegularExpression largest(QStringLiteral("\\b2\\s+2026-03-04 05:00:40.000 .*-4.70\\s+4.72\\s+Z"));
    const QRegularExpression second(
        QStringLiteral("\\b1\\s+2026-03-04 05:00:10.000 .*\\+2.50\\s+-3.10\\s+\\+1.40\\s+3.61\\s+Y"));
    const auto a = largest.match(t), b = second.match(t);
    ASSERT_TRUE(a.hasMatch()) << t.toStdString();
    ASSERT_TRUE(b.hasMatch());
    EXPECT_LT(a.capturedStart(), b.capturedStart());
}

TEST(ShockReport, JapaneseTextReadsBack) {
    QTemporaryDir dir;
    Made m = Make(ShockedRecording(), 2.0, ReportLanguage::Japanese);
    m.request.series = &m.series;
    m.request.analysis = &m.analysis;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    SaveShockReport(m.request, path);
    const QString t = PdfPages(path).join(u'\f');
    for (const char* expected : {"衝撃レポート", "ロガー", "しきい値", "2.00 g (指定値)", "概要", "イベント数",
                                 "全イベント (2)", "1 / 1 ページ", "4.72"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(expected))) << expected << "\n" << t.toStdString();
}

// More events than page 1 lists: the ten largest, then all of them in time
// order on numbered pages that follow.
TEST(ShockReport, EveryEventOnTheFollowingPages) {
    std::vector<At> s;
    for (int i = 0; i < 300; ++i) s.push_back({i * 1000LL, 0, 0, i % 2 == 1 ? 20 + i % 50 : 10});
    Made m = Make(MakeRecording(s), 2.0, ReportLanguage::English);
    m.request.series = &m.series;
    m.request.analysis = &m.analysis;
    ASSERT_EQ(m.analysis.events.size(), 150u);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.pdf"));
    SaveShockReport(m.request, path);
    const QStringList pages = PdfPages(path);
    const int count = PdfPageCount(path);
    ASSERT_EQ(count, 4);  // page 1, then 150 events at 58 a page
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("The largest events (10 / 150)")));
    for (int p = 0; p < 4; ++p) EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1 of 4").arg(p + 1))) << p;
    EXPECT_TRUE(pages[1].contains(QStringLiteral("All events (150)")));
    // The first event opens page 2 and the last closes page 4.
    const QRegularExpression first(QStringLiteral("\\b1\\s+2026-03-04 05:00:01.000"));
    const QRegularExpression last(QStringLiteral("\\b150\\s+2026-03-04 05:04:59.000"));
    EXPECT_TRUE(first.match(pages[1]).hasMatch());
    EXPECT_TRUE(last.match(pages[3]).hasMatch());
    EXPECT_FALSE(last.match(pages[2]).hasMatch());
}

TEST(ShockReport, NoEventsSaysSo) {
    Made m = Make(MakeRecording({{0, 0, 0, 10}, {1000, 0, 0, 10}}), 2.0, ReportLanguage::English);
    m.request.series = &m.series;
    m.request.analysis = &m.analysis;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quiet.pdf"));
    SaveShockReport(m.request, path);
    const QString t = PdfPages(path).join(u'\f');
    EXPECT_TRUE(t.contains(QStringLiteral("No sample reaches the threshold")));
    EXPECT_EQ(PdfPageCount(path), 1);
}

// A folder that cannot take the file: a clear error naming the path, and
// the report already there stays as it was.
TEST(ShockReport, UnwritableFolderLosesNothing) {
    Made m = Make(ShockedRecording(), 2.0, ReportLanguage::English);
    m.request.series = &m.series;
    m.request.analysis = &m.analysis;
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no-such-folder/r.pdf"));
    try {
        SaveShockReport(m.request, missing);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const PlatformError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(missing)) << e.what();
    }
    // A folder where no file can be made, whoever runs the test.
    const QString proc = QStringLiteral("/proc/zorv-report.pdf");
    EXPECT_THROW(SaveShockReport(m.request, proc), PlatformError);
    EXPECT_FALSE(QFile::exists(proc));
    // A folder given as the file.
    EXPECT_THROW(SaveShockReport(m.request, dir.path()), PlatformError);
    EXPECT_TRUE(QDir(dir.path()).exists());
    // Replacing a report writes the new one whole.
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old report");
    old.close();
    SaveShockReport(m.request, path);
    QFile now(path);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    EXPECT_TRUE(now.readAll().startsWith("%PDF"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() == 1);  // no temporary left
}

TEST(ShockReport, PathBesideTheListing) {
    EXPECT_EQ(ReportPathBeside(QStringLiteral("out/ZORV10_U07_20260304.csv")),
              QStringLiteral("out/ZORV10_U07_20260304-report.pdf"));
    EXPECT_EQ(ReportPathBeside(QStringLiteral("run.CSV")), QStringLiteral("run-report.pdf"));
    EXPECT_EQ(ReportPathBeside(QStringLiteral("run")), QStringLiteral("run-report.pdf"));
}

}  // namespace
}  // namespace zorv
