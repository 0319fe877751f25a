// Online capture: turning a 360-second capture (72,000 rows) into its
// listing, and how fast the reader copies the stream into rows (the logger
// sends 1,600 bytes/s).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/TForm1.h"
#include "core/Listing.h"
#include "data/CaptureFormat.h"
#include "data/OnlineCapture.h"
#include "platform/Dialogs.h"
#include "platform/PortCatalog.h"
#include "support/FakeComPort.h"
#include "support/QuietFakes.h"

namespace zorv {
namespace {

using test::NoPorts;
using test::QuietDialogs;

constexpr int kRows = 72000;  // 360 s at 200 rows a second

std::string Sample(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "S%02X%02X%02X\r", n & 0xFF, (n >> 8) & 0xFF, 10);
    return buf;
}

void FillRows(CaptureRowArray& rows) {
    for (int w = 1; w <= kRows; ++w) {
        std::string row = Sample(w);
        row.pop_back();
        rows[static_cast<std::size_t>(w)].Assign(row);
    }
}

// The listing document alone: 71,999 lines formatted and handed over at once.
void BM_CaptureListingBuild(benchmark::State& st) {
    const auto rows = std::make_unique<CaptureRowArray>();
    FillRows(*rows);
    Listing listing;
    Recording header;
    header.AddRaw("Start Time=2026/12/13 23:07:20 @1G=10");
    header.AddRaw("X=   -3 Y=    2 Z=   10  T(C) p=23.0");
    const std::string temperature = CaptureTemperatureText(header.Line(1));
    for (auto _ : st) {
        Recording lines = header;
        AppendCaptureLines(lines, rows->data(), kCaptureRowCapacity, kRows, "2026/12/13 23:07:20", temperature);
        lines.AddRaw("End=>2026/12/13 23:13:20");
        listing.ReplaceAll(std::move(lines), true);
        benchmark::DoNotOptimize(listing.Count());
    }
    st.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(st.iterations()) * (kRows - 1), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CaptureListingBuild)->Unit(benchmark::kMillisecond);

struct Window {
    test::FakeComPort port;
    NoPorts catalog;
    QuietDialogs dialogs;
    TForm1 form{
        {port, catalog, dialogs, [] { return QDateTime::currentDateTime(); }, [] { return QSize(1280, 1024); }}};
};

// The whole end of a capture in the main window: the last sample arrives, the
// stream stops and the listing is built and shown in Memo1.
void BM_CaptureEndInWindow(benchmark::State& st) {
    Window w;
    FillRows(w.form.Capture().Rows());
    const std::string last = Sample(kRows + 1);
    for (auto _ : st) {
        st.PauseTiming();
        w.form.Memo1().Clear();
        w.form.Memo1().Add("Start Time=2026/12/13 23:07:20 @1G=10");
        w.form.Memo1().Add("X=   -3 Y=    2 Z=   10  T(C) p=23.0");
        w.form.Capture().Progress().rowsWanted = kRows;
        w.form.Capture().Progress().row = kRows;  // the last wanted row is under way
        w.form.Capture().Progress().column = 0;
        w.form.Capture().Progress().savedPollInterval = 2000;
        w.port.SetOpen(true);
        w.port.Feed(last);
        st.ResumeTiming();
        w.form.Capture().ReadCapture(static_cast<int>(last.size()));
        if (w.form.Capture().Progress().row != 0) st.SkipWithError("capture did not end");
    }
    st.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(st.iterations()) * (kRows - 1), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CaptureEndInWindow)->Unit(benchmark::kMillisecond);

// The reader on the stream of a whole 360-second capture, in 4 KiB events.
void BM_CaptureReader(benchmark::State& st) {
    Window w;
    std::string stream;
    for (int n = 1; n <= kRows - 1; ++n) stream += Sample(n);
    for (auto _ : st) {
        w.form.Capture().Progress().rowsWanted = kRows;
        w.form.Capture().Progress().row = 1;
        w.form.Capture().Progress().column = 0;
        w.port.SetOpen(true);
        for (std::size_t at = 0; at < stream.size(); at += 4096) {
            w.port.Feed(std::string_view(stream).substr(at, 4096));
            w.form.Capture().ReadCapture(4096);
        }
        if (w.form.Capture().Progress().row != kRows) st.SkipWithError("rows lost");
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_CaptureReader)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorv
