// The graph and statistics windows driven as the user drives them, from the
// main window's listing and its "グラフ" button.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QWheelEvent>
#include <functional>

#include "core/Listing.h"
#include "data/RecordDownload.h"
#include "graph/ListingMaker.h"
#include "support/Form1Fixture.h"
#include "support/GraphWindows.h"
#include "ui/graph/GraphState.h"
#include "ui/graph/GraphWindow.h"
#include "ui/graph/StatisticsDisplay.h"
#include "ui/graph/TForm2.h"
#include "ui/graph/TForm4.h"

namespace zorv::test {
namespace {

class GraphWindowTest : public Form1Fixture, protected GraphWindows {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        MakeGraphWindows(*form, values(), dialogs);
        form2->Behaviour().screenHeight = [this] { return screenHeight; };
    }
    void TearDown() override { CloseGraphWindows(); }

    // The listing arrives in the main window (as a download leaves it) and
    // the user presses "グラフ".
    void Graph(const std::vector<std::string>& lines) {
        form->Memo1().Clear();
        for (const auto& line : lines) form->Memo1().Add(line);
        form->ui().Button12->click();
    }
    // One paint of the window as it stands.
    QImage Paint() { return form2->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The user picks an item of the list, or types a text the list lacks.
    void Pick(QComboBox* box, const QString& text) {
        if (box->findText(text) >= 0)
            UserPick(box, text);
        else
            UserType(box, text);
    }
    void Click(int x) { QTest::mouseClick(form2.get(), Qt::LeftButton, {}, QPoint(x, 300)); }
    Ui::TForm2& ui2() { return form2->ui; }
    Ui::TForm4& ui4() { return form4->ui; }

    int screenHeight = 1024;
};

TEST_F(GraphWindowTest, GraphButtonHandsTheListingOverAndShowsTheGraph) {
    auto lines = MakeListing(Ramp(1000, 1000), 50);
    Graph(lines);
    ASSERT_TRUE(form2->isVisible());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(form2->Outer(), QSize(800, 550));
    EXPECT_EQ(values().countsPerG, 50);
    EXPECT_EQ(graph.GraphLineTotal, 1002);
    EXPECT_EQ(graph.GraphLines.Line(5), lines[5]);
    EXPECT_EQ(form2->Behaviour().Memo1Lines().size(), 1002u);
    EXPECT_EQ(ui2().Label2->text(), QStringLiteral("01/17 11:00:00"));  // line 2: the first record
    EXPECT_EQ(ui2().Label3->text(), QStringLiteral("01/17 11:16:39"));  // line 1001: the last
    EXPECT_EQ(ui2().Label1->text(), QStringLiteral("0"));
    EXPECT_EQ(ui2().ScrollBar1->minimum(), 2);
    EXPECT_EQ(ui2().ScrollBar1->maximum(), 1001);
    EXPECT_EQ(ui2().ScrollBar1->value(), 499);
    EXPECT_EQ(ui2().Label4->text(), QStringLiteral("01/17 11:08:17.000"));
    EXPECT_EQ(graph.PlotOriginY, 275);

    const QImage img = Paint();
    EXPECT_EQ(img.pixel(388, 100), qRgb(0, 0, 0));
    EXPECT_EQ(ui2().Label4->pos(), QPoint(388, 75));
    EXPECT_EQ(ui2().CheckBox2->pos(), LegendLayout(form2->font()).checkBoxes[1]);
    EXPECT_TRUE(ui2().CheckBox1->isChecked() && ui2().CheckBox2->isChecked() && ui2().CheckBox3->isChecked());
    EXPECT_TRUE(form2->windowTitle().startsWith(QStringLiteral("start= ")));
    EXPECT_TRUE(form2->windowTitle().contains(QStringLiteral("end=")));

    // Scrolling moves the marker sample and its label.
    ui2().ScrollBar1->setValue(500);
    EXPECT_EQ(ui2().Label4->text(), QStringLiteral("01/17 11:08:18.000"));

    // The copy below the graph shows the lines once the user enlarges the
    // window to see it.
    form2->SetOuterSize(1054, 780);
    EXPECT_EQ(ui2().Memo1->document()->blockCount(), 1002);

    // A listing that does not begin with "Start" changes nothing.
    form->Memo1().Clear();
    form->Memo1().Add("date time,x(G),y(G),z(G),temperature(C)");
    form->ui().Button12->click();
    EXPECT_EQ(graph.GraphLineTotal, 1002);
    EXPECT_EQ(ui2().ScrollBar1->value(), 500);
}

TEST_F(GraphWindowTest, ALaterDownloadLeavesTheGraphsLinesAlone) {
    auto lines = MakeListing(Ramp(100, 100), 10);
    Graph(lines);
    form->Download().Lines()[0] = "0000000000000000";  // a download stores a record meanwhile
    ui2().Button1->click();
    ui2().Button4->click();
    EXPECT_EQ(form2->Behaviour().Memo1Lines().size(), 102u);
    EXPECT_EQ(form2->Behaviour().Memo1Lines()[0], lines[0]);
    EXPECT_EQ(graph.conversion.lastConverted, 101);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
}

TEST_F(GraphWindowTest, HandOverLimitsAndIrregularRecords) {
    // A whole record store: every one of its 72,020 records is graphed, and
    // End reaches the last.
    Graph(MakeListing(Ramp(72020, 1000, 9 * 3600000LL)));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    EXPECT_EQ(graph.GraphLineTotal, 72022);
    EXPECT_EQ(graph.conversion.firstConverted, 2);
    EXPECT_EQ(graph.conversion.lastConverted, 72021);
    EXPECT_EQ(ui2().ScrollBar1->maximum(), 72021);
    EXPECT_EQ(ui2().Label2->text(), QStringLiteral("01/17 09:00:00"));
    EXPECT_EQ(ui2().Label3->text(), QStringLiteral("01/18 05:00:19"));
    QTest::keyClick(form2.get(), Qt::Key_End);
    EXPECT_EQ(ui2().Label4->text(), QStringLiteral("01/18 05:00:19.000"));
    QTest::keyClick(form2.get(), Qt::Key_Home);
    EXPECT_EQ(ui2().Label4->text(), QStringLiteral("01/17 09:00:00.000"));

    // More lines than the graph has room for: the user is told how many are drawn.
    Graph(MakeListing(Ramp(kGraphCapacity, 1000, 0)));
    EXPECT_EQ(graph.GraphLineTotal, kGraphCapacity);
    EXPECT_EQ(graph.conversion.lastConverted, kGraphCapacity - 1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("72502")) &&
                dialogs.messages[0].contains(QStringLiteral("72500")))
        << dialogs.messages[0].toStdString();

    // Irregular records: the markers are left out, the records kept and drawn.
    auto lines = MakeListing(Ramp(40, 1000));
    lines.insert(lines.begin() + 20, "//\x81\xabIrregular Record //");
    lines[21][0] = '\x81';
    lines.insert(lines.begin() + 30, "//\x81\xabIrregular Record //");
    lines[31][0] = '\x81';
    dialogs.errors.clear();
    Graph(lines);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(graph.GraphLineTotal, 42);
    EXPECT_EQ(graph.conversion.lastConverted, 41);
    EXPECT_EQ(graph.arrays.SampleX[20], 18);  // the irregular record itself
    EXPECT_EQ(graph.arrays.SampleX[29], 27);

    // A header of 0 counts per G is refused; the value in force stays.
    dialogs.messages.clear();
    values().countsPerG = 10;
    auto zero = MakeListing(Ramp(40, 1000), 0);
    Graph(zero);
    EXPECT_EQ(values().countsPerG, 10);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(form2->isVisible());
}

TEST_F(GraphWindowTest, ConversionFailures) {
    // A listing with a few records graphs them all; one without records
    // says so, and the graph shows nothing of an earlier listing.
    struct Case {
        int records;
        int last;  // -1: nothing to graph
    };
    for (const Case c : {Case{3, 4}, Case{1, 2}, Case{0, -1}}) {
        SCOPED_TRACE(c.records);
        dialogs.messages.clear();
        Graph(MakeListing(Ramp(c.records, 1000)));
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
        if (c.last < 0) {
            ASSERT_EQ(dialogs.messages.size(), 1);
            EXPECT_EQ(dialogs.messages[0], QStringLiteral("この一覧にはグラフにする記録がありません"));
            EXPECT_EQ(ui2().Label3->text(), QString());
            EXPECT_EQ(ui2().Label4->text(), QString());
        } else {
            EXPECT_TRUE(dialogs.messages.isEmpty());
            EXPECT_EQ(ui2().ScrollBar1->minimum(), 2);
            EXPECT_EQ(ui2().ScrollBar1->maximum(), c.last);
            EXPECT_FALSE(ui2().Label4->text().isEmpty());
        }
        Paint();  // and the paint still works
    }

    // A line whose time is not a number stops the conversion with the platform's message.
    auto lines = MakeListing(Ramp(30, 1000));
    lines[10] = "2012/01/17 1x:00:02.000,  1,  1,  1, 20.0";
    Graph(lines);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("'1x' は整数ではありません"));
    EXPECT_EQ(graph.conversion.lastConverted, 9);
    Paint();
}

TEST_F(GraphWindowTest, TimeScaleBox) {
    Graph(MakeListing(Ramp(100, 1000)));
    EXPECT_EQ(graph.scale.MsPerPixel, 300);  // the design text "分" is not applied until changed
    Pick(ui2().ComboBox1, QStringLiteral("秒"));
    EXPECT_EQ(ui2().Edit8->text(), QStringLiteral("250"));
    EXPECT_EQ(graph.scale.TimeScaleNumerator, 100);
    EXPECT_EQ(graph.scale.MsPerPixel, 250);
    Pick(ui2().ComboBox1, QStringLiteral("分"));
    EXPECT_EQ(ui2().Edit8->text(), QStringLiteral("150"));
    EXPECT_EQ(graph.scale.TimeScaleNumerator, 1);
    EXPECT_EQ(graph.scale.TimeScaleDenominator, 10);
    EXPECT_EQ(graph.scale.MsPerPixel, 150);

    // 600 typed into Edit8 and " " chosen: 4 minutes per division.
    ui2().Edit8->setText(QStringLiteral("600"));
    Pick(ui2().ComboBox1, QStringLiteral(" "));
    EXPECT_EQ(graph.scale.MsPerPixel, 600);
    EXPECT_EQ(graph.scale.TimeScaleNumerator, 1);
    EXPECT_EQ(graph.scale.TimeScaleDenominator, 10);
    EXPECT_EQ(TimeOffsetPixels(240000, graph.scale), 40);

    // Text that is not an integer, and 0, are refused; the scale stays.
    ui2().Edit8->setText(QStringLiteral("Edit8"));
    Pick(ui2().ComboBox1, QStringLiteral(" "));
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("'Edit8' は整数ではありません"));
    ui2().Edit8->setText(QStringLiteral("0"));
    Pick(ui2().ComboBox1, QStringLiteral(" "));
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(graph.scale.MsPerPixel, 600);
    Paint();

    // The axis box: exactly "X", "Y" or "Z".
    Pick(ui2().ComboBox2, QStringLiteral("Y"));
    EXPECT_EQ(graph.StatAxis, 1);
    Pick(ui2().ComboBox2, QStringLiteral("y"));
    EXPECT_EQ(graph.StatAxis, 1);
    Pick(ui2().ComboBox2, QStringLiteral("Z"));
    EXPECT_EQ(graph.StatAxis, 2);
}

TEST_F(GraphWindowTest, KeysMoveTheMarkerWithinTheConvertedSamples) {
    // One sample a second; at the first scale (300 ms a pixel) a division of
    // 40 pixels is 12 seconds. Samples 2 .. 101 are converted.
    Graph(MakeListing(Ramp(100, 1000)));
    ASSERT_EQ(ui2().ScrollBar1->value(), 49);
    ASSERT_EQ(graph.conversion.lastConverted, 101);
    struct Step {
        Qt::Key key;
        int marker;
    };
    const Step steps[] = {
        {Qt::Key_Right, 50},  {Qt::Key_Left, 49},      {Qt::Key_PageDown, 61}, {Qt::Key_PageUp, 49},
        {Qt::Key_PageUp, 37}, {Qt::Key_Home, 2},       {Qt::Key_Left, 2},      {Qt::Key_PageUp, 2},
        {Qt::Key_Right, 3},   {Qt::Key_End, 101},      {Qt::Key_Right, 101},   {Qt::Key_PageDown, 101},
        {Qt::Key_PageUp, 89}, {Qt::Key_PageDown, 101},
    };
    for (const Step& step : steps) {
        QTest::keyClick(form2.get(), step.key);
        EXPECT_EQ(ui2().ScrollBar1->value(), step.marker) << QKeySequence(step.key).toString().toStdString();
    }
    // The marker's label follows as with the scroll bar.
    EXPECT_EQ(ui2().Label4->text(), QString::fromLatin1(graph.arrays.SampleLabel[101].View()));

    // At "30秒" a division is 30 seconds: 30 samples.
    Pick(ui2().ComboBox1, QStringLiteral("30秒"));
    QTest::keyClick(form2.get(), Qt::Key_PageUp);
    EXPECT_EQ(ui2().ScrollBar1->value(), 71);

    // Keys typed into an edit box stay there.
    QTest::keyClick(ui2().Edit8, Qt::Key_Left);
    QTest::keyClick(ui2().Edit8, Qt::Key_Home);
    EXPECT_EQ(ui2().ScrollBar1->value(), 71);
}

TEST_F(GraphWindowTest, CtrlPlusMinusAndWheelStepTheTimeScale) {
    Graph(MakeListing(Ramp(100, 1000)));
    ASSERT_EQ(ui2().ComboBox1->currentIndex(), 7);  // "分"
    const auto wheel = [this](int delta) {
        QWheelEvent event(QPointF(400, 300), form2->mapToGlobal(QPointF(400, 300)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(form2.get(), &event);
    };
    struct Step {
        std::function<void()> act;
        const char* what;
        const char* item;
        std::int32_t msPerPixel;
    };
    const Step steps[] = {
        {[&] { QTest::keyClick(form2.get(), Qt::Key_Plus, Qt::ControlModifier); }, "Ctrl+Plus", "30秒", 75},
        {[&] { QTest::keyClick(form2.get(), Qt::Key_Equal, Qt::ControlModifier); }, "Ctrl+=", "10秒", 25},
        {[&] { QTest::keyClick(form2.get(), Qt::Key_Minus, Qt::ControlModifier); }, "Ctrl+Minus", "30秒", 75},
        {[&] { wheel(-120); }, "wheel toward the user", "分", 150},
        {[&] { wheel(60); }, "half a notch", "分", 150},
        {[&] { wheel(60); }, "the other half", "30秒", 75},
        {[&] { wheel(240); }, "two notches", "秒", 250},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(ui2().ComboBox1->currentText(), QString::fromUtf8(step.item)) << step.what;
        EXPECT_EQ(ui2().Edit8->text(), QString::number(step.msPerPixel)) << step.what;
        EXPECT_EQ(graph.scale.MsPerPixel, step.msPerPixel) << step.what;
    }
    EXPECT_EQ(graph.scale.TimeScaleNumerator, 100);

    // Both ends stop: nothing is picked again and nothing changes.
    Pick(ui2().ComboBox1, QStringLiteral("0.01秒"));
    ui2().Edit8->setText(QStringLiteral("7"));  // left as typed unless an entry is picked
    QTest::keyClick(form2.get(), Qt::Key_Plus, Qt::ControlModifier);
    wheel(120);
    EXPECT_EQ(ui2().ComboBox1->currentIndex(), 0);
    EXPECT_EQ(ui2().Edit8->text(), QStringLiteral("7"));
    Pick(ui2().ComboBox1, QStringLiteral("日"));
    QTest::keyClick(form2.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(ui2().ComboBox1->currentText(), QStringLiteral("日"));
    EXPECT_EQ(graph.scale.MsPerPixel, 216000);
    // A scale typed by hand (the box's text no entry's): finer goes to the
    // coarsest entry, there is nothing coarser.
    ui2().Edit8->setText(QStringLiteral("600"));
    Pick(ui2().ComboBox1, QStringLiteral(" "));
    ASSERT_EQ(graph.scale.MsPerPixel, 600);
    QTest::keyClick(form2.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(graph.scale.MsPerPixel, 600);
    QTest::keyClick(form2.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(ui2().ComboBox1->currentText(), QStringLiteral("日"));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
}

TEST_F(GraphWindowTest, SelectionAndStatistics) {
    // X runs 4, -2, 7 from the marker sample on, one second apart; at "秒"
    // a sample is 40 pixels, so a 120-pixel selection holds three.
    std::vector<Sample> s;
    for (int i = 0; i < 60; ++i) s.push_back({11 * 3600000LL + i * 1000, 50, 30, 10, 200});
    const int p = (60 + 2 - 3) / 2;  // the marker index after the hand-over
    const int xs[] = {4, -2, 7, 9};
    const int ys[] = {1, 2, 3, 9};
    for (int k = 0; k < 4; ++k) {
        s[std::size_t(p - 2 + k)].x = xs[k];
        s[std::size_t(p - 2 + k)].y = ys[k];
    }
    Graph(MakeListing(s));
    ASSERT_EQ(ui2().ScrollBar1->value(), p);
    Pick(ui2().ComboBox1, QStringLiteral("秒"));
    form2->move(200, 300);
    Paint();

    Click(388 + 120);
    EXPECT_EQ(graph.SelectionWidth, 120);
    EXPECT_TRUE(form4->isVisible());
    Click(388 + 120);  // placed again, now that its frame is known
    EXPECT_EQ(form4->pos(), QPoint(200 + 800 / 3, 300 - form4->frameGeometry().height() + 20));
    QImage img = Paint();
    EXPECT_EQ(img.pixel(508, 220), qRgb(0, 255, 0));
    EXPECT_EQ(graph.stats.StatMax, 7);
    EXPECT_EQ(graph.stats.StatMin, -2);
    EXPECT_EQ(graph.stats.StatAverage, 3);
    EXPECT_EQ(graph.stats.StatCount, 3);
    // The window shows them within its 500 ms tick.
    QTRY_COMPARE_WITH_TIMEOUT(ui4().Label3->text(), QStringLiteral("●最大値  :   0.700g    (7)dgt"), 3000);
    EXPECT_EQ(ui4().Label4->text(), QStringLiteral("●最小値  : - 0.200g    (-2)dgt"));
    EXPECT_EQ(ui4().Label7->text(), QStringLiteral("●平均値  :   0.300g    (3)dgt"));
    EXPECT_EQ(ui4().Label5->text(), QStringLiteral("●データ数  : 3個"));
    EXPECT_EQ(ui4().Label1->text(), QStringLiteral("開始:01/17 11:00:27.000"));
    EXPECT_EQ(ui4().Label2->text(), QStringLiteral("終了:01/17 11:00:30.000"));

    // The zero level stands in for the mean; a double-click puts "VOID" back.
    ui2().Edit1->setText(QStringLiteral("5"));
    Paint();
    EXPECT_EQ(graph.stats.StatAverage, 5);
    ui2().Edit1->setText(QStringLiteral("20"));
    Paint();
    EXPECT_EQ(graph.stats.StatAverage, 3);
    ui2().Edit1->setText(QStringLiteral("5"));
    QTest::mouseDClick(ui2().Edit1, Qt::LeftButton);
    EXPECT_EQ(ui2().Edit1->text(), QStringLiteral("VOID"));
    Paint();
    EXPECT_EQ(graph.stats.StatAverage, 3);

    // The axis box switches the statistics to Y at the next paint.
    Pick(ui2().ComboBox2, QStringLiteral("Y"));
    Paint();
    EXPECT_EQ(graph.stats.StatMax, 3);
    EXPECT_EQ(graph.stats.StatMin, 1);
    Pick(ui2().ComboBox2, QStringLiteral("X"));

    // Scrolling one sample keeps the width: the range moves with the marker,
    // the start text stays.
    ui2().ScrollBar1->setValue(p + 1);
    img = Paint();
    EXPECT_EQ(img.pixel(508, 220), qRgb(0, 255, 0));
    EXPECT_EQ(graph.stats.StatMax, 9);
    EXPECT_EQ(graph.stats.StatMin, -2);
    EXPECT_EQ(graph.stats.StatCount, 3);
    EXPECT_EQ(graph.SelectionStartText, QStringLiteral("開始:01/17 11:00:27.000"));
    // The mean of -2, 7 and 9 is 4.667 counts: its g value exactly, its whole counts in brackets.
    QTRY_COMPARE_WITH_TIMEOUT(ui4().Label7->text(), QStringLiteral("●平均値  :   0.467g    (4)dgt"), 3000);

    // At the end of the data the range is empty: count 0 and dashes.
    ui2().ScrollBar1->setValue(ui2().ScrollBar1->maximum());
    Paint();
    EXPECT_TRUE(graph.stats.empty);
    form4->Behaviour().Timer1Timer();
    EXPECT_EQ(ui4().Label5->text(), QStringLiteral("●データ数  : 0個"));
    EXPECT_FALSE(ui4().Label3->text().contains(QStringLiteral("9")));

    // A click left of the marker removes the selection and hides the window.
    Click(300);
    EXPECT_EQ(graph.SelectionWidth, 0);
    EXPECT_FALSE(form4->isVisible());
    img = Paint();
    EXPECT_NE(img.pixel(508, 220), qRgb(0, 255, 0));

    // On a small screen the window sits inside the graph window's top.
    screenHeight = 600;
    Click(450);
    EXPECT_EQ(form4->pos(), QPoint(200 + 800 / 6, 300 + 10));
    // Closing the graph window closes the statistics window.
    form2->close();
    EXPECT_FALSE(form4->isVisible());
}

// Ctrl+0 and the context menu's entry put the whole recording in view: the
// finest entry of the time-scale box that shows it, or beyond the last entry
// a scale as typed into Edit8.
TEST_F(GraphWindowTest, WholeRecordingInView) {
    QAction* whole = nullptr;
    for (QAction* action : form2->actions())
        if (action->text() == QStringLiteral("記録全体を表示")) whole = action;
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    struct Case {
        const char* name;
        int n;
        std::int64_t stepMs;
        const char* item;  // the box's text afterwards; nullptr: its blank entry
        bool byKey;
    };
    const Case cases[] = {
        {"a whole record store at 1 s", 72020, 1000, "2時間", true},
        {"two minutes at 1 s", 120, 1000, "10秒", false},
        {"forty days at 10 min", 5760, 600000, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph(MakeListing(Ramp(c.n, c.stepMs, 0)));
        if (c.byKey) {
            form2->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form2.get()));
            QTest::keyClick(form2.get(), Qt::Key_0, Qt::ControlModifier);
        } else {
            whole->trigger();
        }
        if (c.item) {
            EXPECT_EQ(ui2().ComboBox1->currentText(), QString::fromUtf8(c.item));
        } else {
            EXPECT_EQ(ui2().ComboBox1->currentIndex(), kTimeScaleSteps);  // the list's blank entry
        }
        EXPECT_EQ(ui2().Edit8->text(), QString::number(graph.scale.MsPerPixel));
        Paint();
        EXPECT_EQ(graph.paint.walkStart, graph.conversion.firstConverted);
        EXPECT_EQ(graph.paint.walkEnd, graph.conversion.lastConverted);
        EXPECT_EQ(ui2().ScrollBar1->value(), graph.paint.markerSample);
    }
    // The typed scale stands: a coarser step from it does nothing, a finer goes to "日".
    ASSERT_EQ(ui2().ComboBox1->currentIndex(), kTimeScaleSteps);
    QTest::keyClick(form2.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(ui2().ComboBox1->currentText(), QStringLiteral("日"));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
}

TEST_F(GraphWindowTest, CheckBoxesAndEditedCopy) {
    std::vector<Sample> s;
    for (int i = 0; i < 100; ++i) s.push_back({11 * 3600000LL + i * 1000, 20, -20, 40, 250});
    Graph(MakeListing(s));
    const QRgb blue = qRgb(0, 0, 255);
    EXPECT_EQ(Paint().pixel(390, 315), blue);
    ui2().CheckBox2->click();
    EXPECT_NE(Paint().pixel(390, 315), blue);
    EXPECT_EQ(Paint().pixel(390, 235), qRgb(255, 0, 255));
    ui2().CheckBox2->click();

    // The user enlarges the window, edits the copy below the graph and converts it again.
    form2->SetOuterSize(1054, 780);
    QTextCursor cursor(ui2().Memo1->document()->findBlockByNumber(50));
    cursor.select(QTextCursor::LineUnderCursor);
    cursor.insertText(QStringLiteral("2012/01/17 11:00:48.000, 99, 99, 99, 25.0"));
    ui2().Button4->click();
    EXPECT_EQ(graph.arrays.SampleX[50], 99);
    EXPECT_EQ(graph.arrays.SampleX[51], 20);
    // Showing again re-copies the handed-over lines.
    form->ui().Button12->click();
    EXPECT_EQ(graph.arrays.SampleX[50], 20);
}

}  // namespace
}  // namespace zorv::test
