// What the graph costs: one paint of the default 800 x 550 window with
// 20,000 and with 72,020 samples in view, the whole press of "グラフ" on a full-size
// listing (hand-over, conversion and the first paint), and one PNG of the
// window.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

#include "core/ListingDocument.h"
#include "core/LoggerModel.h"
#include "platform/Dialogs.h"
#include "support/QuietFakes.h"
#include "ui/graph/GraphPainter.h"
#include "ui/graph/GraphPrint.h"
#include "ui/graph/GraphState.h"
#include "ui/graph/GraphWindow.h"
#include "ui/graph/TForm2.h"

namespace zorv {
namespace {

using test::QuietDialogs;

// A listing line per second from 06:00, with moving values on every curve.
std::string Line(int i) {
    const int t = 6 * 3600 + i;
    char line[64];
    std::snprintf(line, sizeof line, "2012/01/17 %02d:%02d:%02d.000,%3d,%3d,%3d,%3d.%d", t / 3600, t / 60 % 60, t % 60,
                  (i * 7) % 101 - 50, (i * 13) % 61 - 30, 10 + (i * 3) % 21, 20 + (i / 97) % 10, i % 10);
    return line;
}

// The listing as a download or a loaded file leaves it: samples under the
// two header lines.
Listing MakeListing(int records) {
    std::vector<std::string> lines{"Start Year=2012 @1G=10", "date time,x(G),y(G),z(G),temperature(C)"};
    for (int i = 0; i < records; ++i) lines.push_back(Line(i));
    Listing listing;
    listing.ReplaceAll(lines);
    return listing;
}

// One paint of the default window with `records` samples, one second apart,
// converted from a listing, at the scale given: the whole recording in view
// when the scale shows it.
void PaintInView(benchmark::State& st, int records, TimeScale scale) {
    GraphArrays arrays;
    std::vector<std::string> lines{"Start", "header"};
    for (int i = 0; i < records; ++i) lines.push_back(Line(i));
    const auto conversion = ConvertLines([&](int i) { return std::string_view(lines[std::size_t(i)]); },
                                         int(lines.size()), kFirstRecordLine, arrays);
    GraphPaintInput in{arrays};
    in.lineTotal = int(lines.size());
    in.firstSample = conversion.firstConverted;
    in.lastConverted = conversion.lastConverted;
    in.medianStepMs = conversion.medianStepMs;
    in.marker = int(lines.size()) / 2;
    in.scale = scale;
    GraphPaintState state;
    GraphPainter painter;
    QImage image(800, 550, QImage::Format_RGB32);
    for (auto _ : st) {
        image.fill(Qt::white);
        QPainter p(&image);
        painter.Paint(p, QSize(800, 550), in, state);
    }
    st.counters["samples_drawn"] = double(state.walkEnd - state.walkStart + 1);
}

// 20,000 samples, all inside the window at "時間" (40 pixels an hour).
void BM_GraphPaint20000InView(benchmark::State& st) { PaintInView(st, 20000, TimeScale{1, 10, 9000}); }
BENCHMARK(BM_GraphPaint20000InView)->Unit(benchmark::kMillisecond);

// A whole record store, 72,020 samples (20 hours), all inside the window at
// "2時間" (40 pixels for two hours), as Ctrl+0 shows it. One frame is 16 ms.
void BM_GraphPaint72020InView(benchmark::State& st) { PaintInView(st, 72020, TimeScale{1, 10, 18000}); }
BENCHMARK(BM_GraphPaint72020InView)->Unit(benchmark::kMillisecond);

// "グラフ" on a 72,022-line listing: hand-over, conversion and first paint.
void BM_GraphButtonOnFullListing(benchmark::State& st) {
    LoggerValues logger;
    ListingDocument source;
    GraphState graph;
    QuietDialogs dialogs;
    TForm2 form2(logger, source, graph, dialogs);
    const Listing listing = MakeListing(72020);
    for (auto _ : st) {
        form2.Behaviour().Button12Click(listing);
        QPixmap shot = form2.grab();
        benchmark::DoNotOptimize(shot);
    }
    st.counters["lines_handed_over"] = graph.GraphLineTotal;
}
BENCHMARK(BM_GraphButtonOnFullListing)->Unit(benchmark::kMillisecond);

// One picture of the graph window at its size, saved as PNG, with a full
// listing converted and a division's worth of samples per pixel column
// ("時間": 20,000 samples in view).
void BM_GraphPngAtWindowSize(benchmark::State& st) {
    LoggerValues logger;
    ListingDocument source;
    GraphState graph;
    QuietDialogs dialogs;
    TForm2 form2(logger, source, graph, dialogs);
    form2.Behaviour().Button12Click(MakeListing(72020));
    graph.scale = TimeScale{1, 10, 9000};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("graph.png"));
    for (auto _ : st) form2.Printing().SaveImage(path, 1);
    st.counters["bytes"] = double(QFileInfo(path).size());
    st.counters["samples_drawn"] = double(graph.paint.walkEnd - graph.paint.walkStart);
}
BENCHMARK(BM_GraphPngAtWindowSize)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorv
