// The graph's drawing, rendered into images and onto a recording device.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <functional>

#include "graph/ListingMaker.h"
#include "graph/PaintRecorder.h"
#include "ui/graph/GraphPainter.h"

namespace zorv::test {
namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kGray = qRgb(128, 128, 128);
const QRgb kSilver = qRgb(192, 192, 192);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kFuchsia = qRgb(255, 0, 255);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kLime = qRgb(0, 255, 0);

const TimeScale kSecond{100, 10, 250};  // "秒": 40 pixels per second

class GraphPaint : public ::testing::Test {
protected:
    // Converts the samples as lines 2.. of a listing.
    void Load(const std::vector<Sample>& samples, int countsPerG = 10) {
        lines = MakeListing(samples, countsPerG);
        conversion = ConvertLines([&](int i) { return std::string_view(lines[std::size_t(i)]); }, int(lines.size()),
                                  kFirstRecordLine, arrays);
        ASSERT_FALSE(conversion.notAnInteger);
        in.lineTotal = int(lines.size());
        in.firstSample = conversion.firstConverted;
        in.lastConverted = conversion.lastConverted;
        in.medianStepMs = conversion.medianStepMs;
        in.countsPerG = countsPerG;
    }

    QImage Render(QSize outer = {800, 550}) {
        QImage image(outer, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter_.Paint(painter, outer, in, state);
        return image;
    }

    // Columns x in [from, to) whose pixel at row y has the colour.
    static int CountColumns(const QImage& image, int y, int from, int to, QRgb color) {
        int n = 0;
        for (int x = std::max(from, 0); x < std::min(to, image.width()); ++x) n += image.pixel(x, y) == color;
        return n;
    }
    static int CountAll(const QImage& image, QRgb color, QRect area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += image.pixel(x, y) == color;
        return n;
    }

    std::vector<std::string> lines;
    GraphArrays arrays;
    ConversionResult conversion;
    GraphPaintInput in{arrays};
    GraphPaintState state;
    GraphPainter painter_;
};

TEST_F(GraphPaint, GeometryOfTheDefaultWindow) {
    Load(Ramp(50, 1000));
    in.marker = 20;
    in.selectionWidth = 100;
    const QImage img = Render();
    EXPECT_EQ(state.MarkerX, 388);
    EXPECT_EQ(state.MarkerY, 275);
    // The marker line is black from y 75 to 475; the bracket hangs off it.
    for (int y : {76, 150, 474}) EXPECT_EQ(img.pixel(388, y), kBlack) << y;
    EXPECT_EQ(img.pixel(388, 60), kWhite);
    // Other vertical grid lines are grey, 40 pixels apart.
    EXPECT_EQ(img.pixel(348, 100), kGray);
    EXPECT_EQ(img.pixel(788, 100), kGray);
    EXPECT_EQ(img.pixel(368, 100), kWhite);
    // Grid rows: grey text colour every 20 counts, silver between, y 75 to 475.
    const QRgb grayText = in.colors.grayText.rgb();
    EXPECT_EQ(img.pixel(600, 75), grayText);
    EXPECT_EQ(img.pixel(600, 95), kSilver);
    EXPECT_EQ(img.pixel(600, 85), kWhite);
    EXPECT_EQ(img.pixel(600, 475), grayText);
    EXPECT_EQ(img.pixel(600, 74), kWhite);
    EXPECT_EQ(img.pixel(600, 476), kWhite);
    // The zero line is black between two grey lines; the vertical axis is black.
    EXPECT_EQ(img.pixel(600, 274), kGray);
    EXPECT_EQ(img.pixel(600, 275), kBlack);
    EXPECT_EQ(img.pixel(600, 276), kGray);
    EXPECT_EQ(img.pixel(28, 20), kBlack);
    EXPECT_EQ(img.pixel(29, 520), kBlack);
    // Legend rows, each line in its curve's colour.
    const GraphLegend legend = LegendLayout(in.font);
    const QRgb legendColors[] = {kRed, in.colors.highlight.rgb(), kFuchsia, kBlue, kGreen};
    for (int k = 0; k < kLegendRows; ++k)
        EXPECT_EQ(img.pixel(legend.rows[k].lineX + 5, legend.rows[k].lineY), legendColors[k]) << k;
    // The selection bracket, 100 pixels wide and 200 high.
    EXPECT_EQ(img.pixel(488, 200), kLime);
    EXPECT_EQ(img.pixel(450, 175), kLime);
    EXPECT_EQ(img.pixel(450, 375), kLime);
    EXPECT_EQ(img.pixel(489, 200), kWhite);
    // The controls' places.
    EXPECT_EQ(state.label4Pos, QPoint(388, 75));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(state.checkBoxPos[k], legend.checkBoxes[k]) << k;
}

// The legend reads whole: no label runs into another or under a check box,
// none is cut at the window's top, and all stay above the grid's top row and
// its label, in the design font and in a larger one.
TEST_F(GraphPaint, LegendReadsWhole) {
    Load(Ramp(50, 1000));
    for (const int pixels : {12, 13, 16}) {
        SCOPED_TRACE(pixels);
        in.font.setPixelSize(pixels);
        const QFontMetrics fm(in.font);
        PaintRecorder rec(QSize(800, 550));
        {
            QPainter painter(&rec);
            painter_.Paint(painter, QSize(800, 550), in, state);
        }
        std::vector<QRect> rects;
        for (int k = 0; k < kLegendRows; ++k) {
            const QString text = LegendText(k);
            const auto drawn = std::find_if(rec.Texts().begin(), rec.Texts().end(),
                                            [&](const DrawnText& t) { return t.text == text && t.baseline.x() < 200; });
            ASSERT_NE(drawn, rec.Texts().end()) << text.toStdString();
            rects.push_back(QRect(qRound(drawn->baseline.x()), qRound(drawn->baseline.y()) - fm.ascent(),
                                  fm.horizontalAdvance(text), fm.height()));
        }
        for (const QPoint box : state.checkBoxPos) rects.push_back(QRect(box, QSize(kCheckBoxSide, kCheckBoxSide)));
        const int gridTop = in.plotOriginY - 200 - 9;  // the top row's acceleration label
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_GE(rects[i].top(), 0) << i;
            EXPECT_LT(rects[i].bottom(), gridTop) << i;
            EXPECT_GT(rects[i].left(), in.plotOriginX + 1) << i;
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(rects[i].intersects(rects[j])) << i << " and " << j;
        }
    }
}

TEST_F(GraphPaint, LabelsAndTexts) {
    Load(Ramp(200, 1000));
    in.marker = 100;
    in.scale = kSecond;  // one sample per 40 pixels: a time label every second sample
    const QFontMetrics fm(in.font);
    PaintRecorder rec(QSize(800, 550));
    {
        QPainter painter(&rec);
        painter_.Paint(painter, QSize(800, 550), in, state);
    }
    const int a = fm.ascent();
    for (int v = 100; v >= -100; v -= 10)
        EXPECT_TRUE(rec.HasTextAt(QString::number(v / 10) + "G", 5, 275 - 2 * v - 9, a)) << v;
    const struct { int v, x; } temps[] = {{40, 40}, {20, 40}, {0, 40}, {-20, 35}, {-40, 35}};
    for (const auto& t : temps)
        EXPECT_TRUE(rec.HasTextAt(QString::number(t.v) + "℃", t.x, 275 - 2 * t.v - 9, a)) << t.v;
    EXPECT_FALSE(rec.HasText("60℃"));
    const char* legend[] = {"'C (G*10)", "RH(G*10)", "X", "Y", "Z"};
    const GraphLegend layout = LegendLayout(in.font);
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(rec.HasTextAt(legend[k], layout.rows[k].text.x(), layout.rows[k].text.y(), a)) << legend[k];
    // Time labels with hundredths at numerator 100, every 80 pixels both ways.
    // (line 100 holds the sample of 11:01:38)
    EXPECT_TRUE(rec.HasTextAt("↑11:01:38.00", 383, 425, a));
    EXPECT_TRUE(rec.HasTextAt("↑11:01:40.00", 463, 425, a));
    EXPECT_TRUE(rec.HasTextAt("↑11:01:36.00", 303, 425, a));
    EXPECT_FALSE(rec.HasText("↑11:01:39.00"));

    // Other scales: hh:mm:ss, and labels by counts per G.
    Load(Ramp(200, 1000), 50);
    in.scale = TimeScale{1, 10, 25};  // "10秒": 4 pixels per second
    PaintRecorder rec2(QSize(800, 550));
    {
        QPainter painter(&rec2);
        painter_.Paint(painter, QSize(800, 550), in, state);
    }
    EXPECT_TRUE(rec2.HasTextAt("↑11:01:38", 383, 425, a));
    EXPECT_TRUE(rec2.HasTextAt("↑11:01:58", 463, 425, a));
    EXPECT_TRUE(rec2.HasTextAt("0.20G", 5, 275 - 20 - 9, a));
    EXPECT_TRUE(rec2.HasTextAt("1.0G", 5, 275 - 100 - 9, a));
    EXPECT_TRUE(rec2.HasTextAt("-0.20G", 5, 275 + 20 - 9, a));
    // Where a division is an hour or more, the labels carry the date beneath
    // the time. Of the samples that share the marker's column the last
    // one's label is drawn, once. (Samples ten minutes apart from midnight
    // of 01/17; line 100 holds 16:20, line 150 the next day's 00:40.)
    Load(Ramp(200, 600000, 0));
    const int dateX = 383 + fm.horizontalAdvance(QStringLiteral("↑"));
    const struct {
        TimeScale scale;
        int marker;
        const char* time;
        const char* date;  // nullptr: none
    } dated[] = {
        {TimeScale{1, 10, 4500}, 100, "↑16:20:00", nullptr},  // "30分": 45 s a pixel
        {TimeScale{1, 10, 9000}, 100, "↑16:20", "01/17"},     // "時間": 90 s a pixel
        {TimeScale{1, 10, 9000}, 150, "↑00:40", "01/18"},
        {TimeScale{1, 10, 216000}, 100, "↑16:50", "01/17"},  // "日": 36 min a pixel, four samples in the column
        {TimeScale{1, 10, 500000}, 100, "↑17:40", "01/17"},  // typed, coarser still
    };
    for (const auto& d : dated) {
        SCOPED_TRACE(d.time);
        in.scale = d.scale;
        in.marker = d.marker;
        PaintRecorder r(QSize(800, 550));
        {
            QPainter painter(&r);
            painter_.Paint(painter, QSize(800, 550), in, state);
        }
        EXPECT_TRUE(r.HasTextAt(QString::fromUtf8(d.time), 383, 425, a));
        if (d.date) {
            EXPECT_TRUE(r.HasTextAt(QString::fromUtf8(d.date), dateX, 425 + fm.height(), a));
        }
        const auto atMarker = std::count_if(r.Texts().begin(), r.Texts().end(), [&](const DrawnText& t) {
            return t.text.startsWith(u'↑') && qRound(t.baseline.x()) == 383;
        });
        EXPECT_EQ(atMarker, 1);
    }

    Load(Ramp(200, 1000), 5);
    PaintRecorder rec3(QSize(800, 550));
    {
        QPainter painter(&rec3);
        painter_.Paint(painter, QSize(800, 550), in, state);
    }
    EXPECT_TRUE(rec3.HasTextAt("20G", 5, 75 - 9, a));
    EXPECT_TRUE(rec3.HasTextAt("2G", 5, 255 - 9, a));
}

TEST_F(GraphPaint, CurvesByColourAndCheckBoxes) {
    std::vector<Sample> s;
    for (int i = 0; i < 60; ++i) s.push_back({11 * 3600000LL + i * 1000, 20, -20, 40, 250});
    Load(s);
    in.marker = 30;
    in.scale = kSecond;
    const QImage all = Render();
    // Between samples (x 390..420) each curve is a flat line at 2 pixels per count.
    EXPECT_EQ(all.pixel(400, 275 - 50), kRed);
    EXPECT_EQ(all.pixel(400, 275 - 40), kFuchsia);
    EXPECT_EQ(all.pixel(400, 275 + 40), kBlue);
    EXPECT_EQ(all.pixel(400, 275 - 80), kGreen);
    EXPECT_EQ(all.pixel(200, 275 + 40), kBlue);                                       // left of the marker too
    EXPECT_EQ(CountAll(all, in.colors.highlight.rgb(), QRect(60, 80, 740, 400)), 0);  // no fifth field: no RH

    in.showY = false;
    const QImage noY = Render();
    int changed = 0;
    for (int y = 0; y < 550; ++y)
        for (int x = 0; x < 800; ++x)
            if (all.pixel(x, y) != noY.pixel(x, y)) {
                ++changed;
                EXPECT_EQ(all.pixel(x, y), kBlue) << x << "," << y;
            }
    EXPECT_GT(changed, 700);
    EXPECT_EQ(CountAll(noY, kBlue, QRect(60, 80, 740, 400)), 0);
    EXPECT_EQ(noY.pixel(400, 225), kRed);  // the temperature cannot be switched off
}

TEST_F(GraphPaint, BreaksAndSamplingGaps) {
    // Samples every 30 s in three blocks, five minutes between blocks; at
    // "10分" 30 s is 2 pixels and a break 20.
    std::vector<Sample> s;
    std::int64_t t = 10 * 3600000LL;
    for (int block = 0; block < 3; ++block) {
        for (int i = 0; i < 40; ++i, t += 30000) s.push_back({t, 20, 0, 0, 250});
        t += 5 * 60000 - 30000;
    }
    Load(s);
    in.marker = 2 + 60;  // the middle block's 21st sample: 20 samples (40 pixels) to its left, 19 to its right
    in.scale = TimeScale{1, 10, 1500};
    const QImage img = Render();
    const int y = 275 - 50;  // temperature row
    // The middle block spans 388-40 .. 388+38; breaks of 20 pixels on each side.
    EXPECT_EQ(CountColumns(img, y, 388 - 40, 388 + 39, kRed), 79);
    EXPECT_EQ(CountColumns(img, y, 388 + 39, 388 + 58, kRed), 0);  // empty right of the marker
    EXPECT_EQ(CountColumns(img, y, 388 - 59, 388 - 40, kRed), 0);  // and left of it
    EXPECT_GT(CountColumns(img, y, 388 + 58, 388 + 130, kRed), 60);
    EXPECT_GT(CountColumns(img, y, 388 - 130, 388 - 59, kRed), 60);

    // A sampling gap under three minutes is drawn, in grey for X, Y and Z.
    s.clear();
    t = 10 * 3600000LL;
    for (int i = 0; i < 40; ++i, t += 1000) s.push_back({t, 20, 0, 0, 250});
    t += 119000;  // two minutes
    for (int i = 0; i < 40; ++i, t += 1000) s.push_back({t, 20, 0, 0, 250});
    Load(s);
    in.marker = 3 + 20;
    in.scale = TimeScale{1, 10, 75};  // "30秒": 4 pixels per 3 s
    const QImage gap = Render();
    // 19 samples of 1.33 px to the gap, then a 160-pixel stroke.
    const int gapStart = 388 + int(TimeOffsetPixels(17000, in.scale)) + 3;
    EXPECT_EQ(gap.pixel(gapStart + 60, 275 - 40), kGray);
    EXPECT_EQ(gap.pixel(gapStart + 60, 275 - 50), kRed);
    EXPECT_EQ(gap.pixel(388 + 5, 275 - 40), kFuchsia);
}

TEST_F(GraphPaint, EndsOfTheData) {
    std::vector<Sample> s;
    for (int i = 0; i < 100; ++i) s.push_back({11 * 3600000LL + i * 1000, 20, -20, 40, 250});
    Load(s);
    in.scale = kSecond;
    // Marker at the first converted line: nothing left of it.
    in.marker = conversion.firstConverted;
    QImage img = Render();
    EXPECT_EQ(GraphCaption(state).left(8), QStringLiteral("start= 2"));
    EXPECT_EQ(CountAll(img, kRed, QRect(30, 80, 357, 390)), 0);
    EXPECT_GT(CountAll(img, kRed, QRect(389, 80, 400, 390)), 300);

    // Marker at the last converted line: no strokes from the unconverted
    // tail, and the strokes to the left keep their colour.
    in.marker = conversion.lastConverted;
    img = Render();
    EXPECT_EQ(state.walkEnd, conversion.lastConverted);
    EXPECT_EQ(CountAll(img, kRed, QRect(389, 80, 400, 390)), 0);
    EXPECT_EQ(img.pixel(388 - 20, 275 - 40), kFuchsia);
    EXPECT_EQ(img.pixel(388 - 20, 275 + 40), kBlue);
    EXPECT_GT(CountAll(img, kFuchsia, QRect(30, 80, 357, 390)), 300);

    // A marker past the last converted line (a range set for a longer
    // listing) draws from the last one.
    in.marker = conversion.lastConverted + 1;
    img = Render();
    EXPECT_EQ(state.markerSample, conversion.lastConverted);
    EXPECT_GT(CountAll(img, kFuchsia, QRect(30, 80, 357, 390)), 200);
}

TEST_F(GraphPaint, FarAndLongDataStayBounded) {
    // Ten hours of 1 s samples at 8 ms per division, marker in the middle:
    // far samples would wrap around in 32 bits; the walks stop at the edges.
    Load(Ramp(20000, 1000, 0));
    in.marker = 10000;
    in.scale = TimeScale{100, 10, 2};
    Render();
    EXPECT_LT(state.walkEnd - in.marker, 5);
    EXPECT_LT(in.marker - state.walkStart, 5);

    // Thirty-four days of samples 2.5 minutes apart at one day per
    // division, the marker 33 days in: beyond 32 bits of milliseconds.
    Load(Ramp(20000, 150000, 0));
    in.marker = 19000;
    ASSERT_GT(arrays.SampleTimeMs[19000], std::int64_t{INT32_MAX});
    in.scale = TimeScale{1, 10, 216000};
    in.showX = in.showY = in.showZ = false;
    const QImage img = Render();
    // Nine days left of the marker, 41 hours right of it.
    EXPECT_NEAR(CountColumns(img, 275 - 50, 0, 800, kRed), 360 + 69, 3);
    EXPECT_NEAR(state.walkStart, 19000 - 9 * 24 * 24, 30);
}

TEST_F(GraphPaint, BatchedCurvesDrawTheSamePixelsAsStrokeByStroke) {
    // Noisy X, 1 s apart, at "30分": about 45 samples share each pixel
    // column, strokes alternate between colour and grey. The temperature
    // lies above the window.
    std::vector<Sample> s;
    for (int i = 0; i < 6000; ++i) s.push_back({8 * 3600000LL + i * 1000, (i * 37) % 101 - 50, 0, 0, 2000});
    Load(s);
    in.marker = 3000;
    in.scale = TimeScale{1, 10, 4500};
    in.showY = in.showZ = false;
    in.showX = false;
    QImage reference = Render();
    in.showX = true;
    const QImage batched = Render();

    // The same strokes, one line each, by the stroke rule.
    const int p = in.marker;
    const std::int64_t t0 = arrays.SampleTimeMs[p];
    auto X = [&](int i) { return int(TimeOffsetPixels(arrays.SampleTimeMs[i] - t0, in.scale) + 388); };
    const int meanStep = (X(p + 10) - 388) / 10;
    QPainter painter(&reference);
    auto stroke = [&](int a, int b, int width) {
        painter.setPen(QPen(width > 2 * meanStep ? QColor(128, 128, 128) : QColor(255, 0, 255), 1));
        painter.drawLine(X(a), 275 - 2 * arrays.SampleX[a], X(b), 275 - 2 * arrays.SampleX[b]);
    };
    for (int i = p; i < state.walkEnd; ++i) stroke(i, i + 1, X(i + 1) - X(i));
    for (int i = p; i > state.walkStart; --i) stroke(i, i - 1, X(i) - X(i - 1));
    painter.end();
    int differing = 0;
    for (int y = 0; y < 550; ++y)
        for (int x = 0; x < 800; ++x) differing += reference.pixel(x, y) != batched.pixel(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(CountAll(batched, kFuchsia, QRect(30, 170, 770, 210)), 2000);
}

TEST_F(GraphPaint, SelectionEndIsFoundByTheRightWalk) {
    Load(Ramp(100, 1000));
    in.scale = kSecond;
    in.marker = 40;
    in.selectionWidth = 120;  // three samples: 0, 40 and 80 pixels right of the marker
    Render();
    EXPECT_EQ(state.SelectionStart, 40);
    EXPECT_EQ(state.SelectionEnd, 43);
    EXPECT_EQ(state.selectionEndLabel, 43);
    // Beyond the data the end is not found.
    in.marker = conversion.lastConverted - 1;
    Render();
    EXPECT_EQ(state.SelectionEnd, 0);
    EXPECT_EQ(state.selectionEndLabel, -1);
    EXPECT_EQ(state.SelectionStart, 40);  // kept from the last paint that found it
}

}  // namespace
}  // namespace zorv::test

namespace zorv::test {
namespace {

// A recording at the logger's slow intervals draws its curves; a break of
// more than twice its step still stays open.
TEST_F(GraphPaint, SlowRecordingsAreDrawn) {
    std::vector<Sample> s = Ramp(30, 10 * 60000, 0);  // every ten minutes from midnight
    for (Sample& sample : s) sample.x = 20;
    for (std::size_t i = 20; i < s.size(); ++i) s[i].ms += 2 * 3600000;  // a two-hour break after sample 19
    Load(s);
    EXPECT_EQ(conversion.medianStepMs, 10 * 60000);
    in.scale = TimeScale{1, 10, 18000};  // "2時間": 10 minutes are 3.3 pixels
    in.marker = 3 + 5;
    const QImage img = Render();
    const int y = 275 - 50;  // temperature row
    // Samples 8 .. 22 (lines) right of the marker: 14 steps, 46 pixels, joined.
    const int joined = int(TimeOffsetPixels(14 * 600000, in.scale));
    EXPECT_GE(CountColumns(img, y, 388, 388 + joined, kRed), joined - 4);  // a step rounds to 3 or 4 pixels
    // Then the break of two hours and ten minutes (43 pixels) stays empty.
    EXPECT_EQ(CountColumns(img, y, 388 + joined + 2, 388 + joined + 40, kRed), 0);
}

}  // namespace
}  // namespace zorv::test
