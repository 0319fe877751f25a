// The "イベント" window driven as the user drives it: opened from the graph
// (Ctrl+E), its table choosing events with the keyboard (the graph's marker
// on the peak, the statistics window on the span), sorting by time and by
// peak, the threshold box recomputing at once, and the report saved.
#include <gtest/gtest.h>

#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "support/Form1Fixture.h"
#include "support/GraphWindows.h"
#include "support/ScriptedFileDialog.h"
#include "ui/graph/EventsWindow.h"
#include "ui/graph/GraphState.h"
#include "ui/graph/GraphWindow.h"
#include "ui/graph/TForm2.h"
#include "ui/graph/TForm4.h"

namespace zorv::test {
namespace {

// Samples a second apart from 11:00:00, gravity on Z, with shocks: a run at
// 10-12 (peak X +3.5 g at 11), one sample at 30 (Z -6.1 g), one at 50 (Y +2.4 g).
std::vector<std::string> ShockListing() {
    std::vector<std::string> lines{"Start Year=2012 @1G=10", "Date Time,X,Y,Z,T"};
    for (int i = 0; i < 60; ++i) {
        int x = 0, y = 0, z = 10;
        if (i == 10) x = 22;
        if (i == 11) x = 35, y = -4;
        if (i == 12) x = 21;
        if (i == 30) z = -61;
        if (i == 50) y = 24;
        char line[64];
        std::snprintf(line, sizeof line, "2012/01/17 11:%02d:%02d.000,%3d,%3d,%3d, 25.%d", i / 60, i % 60, x, y, z,
                      i % 10);
        lines.push_back(line);
    }
    return lines;
}

class EventsWindowTest : public Form1Fixture, protected GraphWindows {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        MakeGraphWindows(*form, values(), dialogs);
        for (const auto& line : ShockListing()) form->Memo1().Add(line);
        form->ui().Button12->click();
        ASSERT_TRUE(form2->isVisible());
        // Ctrl+E on the graph opens the events window.
        form2->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form2.get()));
        QTest::keyClick(form2.get(), Qt::Key_E, Qt::ControlModifier);
        ASSERT_TRUE(form2->Events().isVisible());
    }
    void TearDown() override { CloseGraphWindows(); }
    EventsWindow& events() { return form2->Events(); }
    QTableView* table() { return events().ui.eventTable; }
    int Marker() { return form2->ui.ScrollBar1->value(); }
};

TEST_F(EventsWindowTest, TableAndSummaryOfTheGraphsRecording) {
    EXPECT_DOUBLE_EQ(events().ui.thresholdBox->value(), 2.0);  // no logger: the default
    ASSERT_EQ(table()->model()->rowCount(), 3);
    EXPECT_EQ(table()->model()->index(0, 1).data().toString(), QStringLiteral("2012-01-17 11:00:10.000"));
    EXPECT_EQ(table()->model()->index(0, 3).data().toString(), QStringLiteral("+3.50"));
    EXPECT_EQ(table()->model()->index(1, 5).data().toString(), QStringLiteral("-6.10"));
    const QString summary = events().ui.summaryLabel->text();
    EXPECT_TRUE(summary.contains(QStringLiteral("2012-01-17 11:00:00.000 – 2012-01-17 11:00:59.000")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("-6.10")));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
}

// The keyboard walks the table; each event it reaches moves the marker to
// its peak and gives the statistics window its span on the dominant axis.
TEST_F(EventsWindowTest, KeyboardChoosesEventsAndTheMarkerFollows) {
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_Down);  // the first row
    EXPECT_EQ(Marker(), 2 + 11);             // line of sample 11: the run's peak
    EXPECT_TRUE(form4->isVisible());
    EXPECT_EQ(graph.StatAxis, 0);
    EXPECT_EQ(graph.stats.StatCount, 3);  // samples 10 to 12
    EXPECT_EQ(graph.stats.StatMax, 35);
    EXPECT_EQ(graph.stats.StatMin, 21);
    EXPECT_TRUE(graph.SelectionStartText.endsWith(QStringLiteral("11:00:10.000")));
    EXPECT_TRUE(graph.SelectionEndText.endsWith(QStringLiteral("11:00:12.000")));
    QTest::keyClick(table(), Qt::Key_Down);
    EXPECT_EQ(Marker(), 2 + 30);
    EXPECT_EQ(graph.StatAxis, 2);
    EXPECT_EQ(form2->ui.ComboBox2->currentText(), QStringLiteral("Z"));
    EXPECT_EQ(graph.stats.StatMin, -61);

    // By peak, largest first: the Z shock heads the table.
    events().ui.sortBox->setFocus();
    QTest::keyClick(events().ui.sortBox, Qt::Key_Down);
    EXPECT_EQ(events().ui.sortBox->currentIndex(), 1);
    EXPECT_EQ(events().RowOf(1), 0);
    EXPECT_EQ(events().RowOf(0), 1);
    EXPECT_EQ(events().RowOf(2), 2);
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(table(), Qt::Key_Down);
    EXPECT_EQ(Marker(), 2 + 11);  // the second largest
    QTest::keyClick(table(), Qt::Key_Up);
    EXPECT_EQ(Marker(), 2 + 30);
}

TEST_F(EventsWindowTest, ThresholdBoxRecomputesAtOnce) {
    QDoubleSpinBox* box = events().ui.thresholdBox;
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("3"));  // 3.00 g: the run and the Z shock
    EXPECT_EQ(table()->model()->rowCount(), 2);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("6.2"));
    EXPECT_EQ(table()->model()->rowCount(), 0);
    EXPECT_TRUE(events().ui.eventsLabel->text().startsWith(QStringLiteral("イベント数: 0 (")))
        << events().ui.eventsLabel->text().toStdString();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("0.5"));  // gravity itself: the whole recording is one event
    EXPECT_EQ(table()->model()->rowCount(), 1);
}

// A new "グラフ" with the window open shows the new recording's events.
TEST_F(EventsWindowTest, FollowsANewRecording) {
    form->Memo1().Clear();
    auto lines = ShockListing();
    lines.resize(2 + 20);  // only the run
    for (const auto& line : lines) form->Memo1().Add(line);
    form->ui().Button12->click();
    EXPECT_EQ(table()->model()->rowCount(), 1);
}

TEST_F(EventsWindowTest, ReportButtonSavesThePdf) {
    QTemporaryDir dir;
    auto* dialog = new ScriptedFileDialog;
    dialog->answers = {dir.filePath(QStringLiteral("shocks"))};
    events().reportDialog.reset(dialog);
    events().ui.reportButton->click();
    ASSERT_EQ(dialog->shown.size(), 1u);
    EXPECT_TRUE(dialog->shown[0].options & FileDialog::OverwritePrompt);
    const QString path = dir.filePath(QStringLiteral("shocks.pdf"));
    ASSERT_TRUE(QFile::exists(path)) << dialogs.errors.join('\n').toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // The window speaks the design's Japanese here: so does the report.
    EXPECT_TRUE(text.contains(QStringLiteral("衝撃レポート"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("6.10")));
    // A folder that cannot be written: the error names it, nothing is lost.
    dialog->answers = {QStringLiteral("/proc/no/shocks.pdf")};
    events().ui.reportButton->click();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("/proc/no"))) << dialogs.errors[0].toStdString();
}

}  // namespace
}  // namespace zorv::test
