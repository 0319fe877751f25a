// A recording downloaded from the virtual logger, graphed, navigated and
// measured: the graph window takes the listing the download left, a click
// right of the marker selects a stretch, and the statistics window shows
// the chosen axis over exactly the samples of that stretch.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "integration/LoggerFixture.h"
#include "support/GraphWindows.h"
#include "ui/graph/GraphState.h"
#include "ui/graph/TForm2.h"
#include "ui/graph/TForm4.h"

namespace zorv::test {
namespace {

class GraphIntegration : public LoggerFixture, protected GraphWindows {
protected:
    virtual QStringList Settings() const { return {"count 300", "interval a", "start 2026/03/04 05:06:00"}; }
    void BeforeStart() override {
        QStringList settings = Settings() << "unit 3";
        for (const QString& s : settings) logger.Control("set " + s);
        ASSERT_TRUE(WaitUntil([&] { return logger.State("unit") == "3"; }));
    }
    void SetUp() override {
        LoggerFixture::SetUp();
        MakeGraphWindows(*form, values(), dialogs);
        ASSERT_TRUE(ConnectedAndIdle());
    }
    void TearDown() override {
        CloseGraphWindows();
        LoggerFixture::TearDown();
    }
    bool Download() {
        ui().Button30->click();
        return WaitUntil([&] { return !form->Session().Modes().In(LinkMode::Download) && !ui().Memo1->isHidden(); },
                         60000);
    }

    // The X values of the listing's records whose time ("hh:mm:ss" at
    // positions 11 to 18) lies from `first` up to, not including, `last`.
    std::vector<int> XBetween(const std::string& first, const std::string& last) {
        std::vector<int> xs;
        for (const std::string& line : form->Memo1().Lines()) {
            if (line.size() < 30 || line[4] != '/') continue;
            const std::string time = line.substr(11, 8);
            if (time >= first && time < last) xs.push_back(std::stoi(line.substr(24, 3)));
        }
        return xs;
    }

    // Graphs the download, picks one second a division, selects three
    // divisions right of the marker and checks the statistics of X.
    void GraphAndMeasure() {
        ui().Button12->click();
        ASSERT_TRUE(form2->isVisible());
        UserPick(form2->ui.ComboBox1, QStringLiteral("秒"));
        form2->grab();
        EXPECT_EQ(form2->windowTitle().left(6), QStringLiteral("start="));  // set by the paint
        QTest::mouseClick(form2.get(), Qt::LeftButton, {}, QPoint(388 + 120, 300));
        form2->grab();  // one paint: the statistics are taken while drawing
        ASSERT_TRUE(form4->isVisible());
        ASSERT_TRUE(WaitUntil([&] { return !form4->ui.Label1->text().isEmpty(); }, 3000));

        // "開始:03/04 05:08:27.000" is the marker sample's time, "終了:..." the
        // time of the first sample past the selection.
        const std::string first = graph.SelectionStartText.mid(9, 8).toStdString();
        const std::string last = graph.SelectionEndText.mid(9, 8).toStdString();
        const std::vector<int> xs = XBetween(first, last);
        ASSERT_FALSE(xs.empty()) << first << " .. " << last;
        EXPECT_EQ(graph.stats.StatCount, static_cast<int>(xs.size()));
        EXPECT_EQ(graph.stats.StatMax, *std::max_element(xs.begin(), xs.end()));
        EXPECT_EQ(graph.stats.StatMin, *std::min_element(xs.begin(), xs.end()));
        EXPECT_TRUE(WaitUntil([&] { return form4->ui.Label5->text().contains(QString::number(xs.size())); }, 3000))
            << form4->ui.Label5->text().toStdString();
    }
};

TEST_F(GraphIntegration, DownloadedRecordingIsGraphedAndMeasured) {
    ASSERT_TRUE(Download());
    ASSERT_EQ(form->Memo1().Count(), 302u);
    GraphAndMeasure();
    EXPECT_EQ(graph.GraphLineTotal, 302);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();

    // Every record is graphed: the first and the last of the download are
    // the graph's first and last samples ("MM/DD hh:mm:ss" from position 5).
    const std::vector<std::string>& lines = form->Memo1().Lines();
    EXPECT_EQ(graph.conversion.firstConverted, 2);
    EXPECT_EQ(graph.conversion.lastConverted, 301);
    EXPECT_EQ(form2->ui.Label2->text().toStdString(), lines[2].substr(5, 14));
    EXPECT_EQ(form2->ui.Label3->text().toStdString(), lines[301].substr(5, 14));
    QTest::keyClick(form2.get(), Qt::Key_End);
    EXPECT_EQ(form2->ui.Label4->text().toStdString(), lines[301].substr(5, 18));
}

class IrregularGraphIntegration : public GraphIntegration {
    QStringList Settings() const override { return GraphIntegration::Settings() << "irregular repeat:100"; }
};

// The marker lines of the irregular records stay out of the graph: the
// whole recording is converted, not only the part before the first marker.
TEST_F(IrregularGraphIntegration, WholeRecordingIsGraphed) {
    ASSERT_TRUE(Download());
    ASSERT_GT(form->Memo1().Count(), 302u);  // the marker lines
    GraphAndMeasure();
    EXPECT_EQ(graph.GraphLineTotal, 302);
    EXPECT_EQ(dialogs.messages, QStringList{"時間不整合"});  // the download's warning, and nothing from the graph
}

}  // namespace
}  // namespace zorv::test
