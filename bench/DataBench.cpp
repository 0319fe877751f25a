// The data path of a download and the listing's files: decoding a full
// recording, showing a listing of 72,022 lines (and 144,000 with the
// irregular markers), the end-of-download step as the window lives it,
// saving and loading the CSV, the memory a listing costs, and a whole
// download from the virtual logger over a pseudo-terminal.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QProgressBar>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/TForm1.h"
#include "core/Listing.h"
#include "data/AnalysisExport.h"
#include "data/ListingFile.h"
#include "data/RecordDecoder.h"
#include "data/RecordDownload.h"
#include "platform/Dialogs.h"
#include "platform/PortCatalog.h"
#include "protocol/StatusHandling.h"
#include "session/LinkSession.h"
#include "support/FakeComPort.h"
#include "support/QuietFakes.h"
#include "ui/widgets/ListingView.h"

#ifdef ZORV_VLOGGER_EXE
#include "integration/VirtualLogger.h"
#include "platform/QtComPort.h"
#include "platform/SysfsPortCatalog.h"
#endif

namespace zorv {
namespace {

constexpr int kRecords = 72020;

using test::NoPorts;
using test::QuietDialogs;

// A recording as the logger sends it: 18 characters a record, 10 s apart
// from 2012/12/31 22:00:00 (so a month roll-back and a year wrap are in it);
// `repeatAt` > 0 repeats that record's time stamp, which makes every later
// record carry the irregular marker.
std::vector<std::string> RecordLines(int count, int repeatAt = 0) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    long long t = 22 * 3600;  // seconds since 2012/12/31 00:00:00
    for (int i = 0; i < count; ++i) {
        const bool repeat = i == repeatAt && repeatAt > 0;
        const long long s = repeat ? t - 10 : t;
        const long long day = s / 86400;
        const int month = day == 0 ? 12 : 1 + static_cast<int>((day - 1) / 31) % 12;
        const int dom = day == 0 ? 31 : 1 + static_cast<int>((day - 1) % 31);
        const int yearBits = day == 0 ? 0 : 1;
        const int sod = static_cast<int>(s % 86400);
        const unsigned w = (unsigned(month) << 28) | (unsigned(yearBits) << 26) | (unsigned(dom) << 21) |
                           (unsigned(sod / 3600) << 16) | (unsigned(sod / 60 % 60) << 10) | (unsigned(sod % 60) << 4) |
                           unsigned(i % 10);
        char buf[24];
        std::snprintf(buf, sizeof buf, "%08X%02X%02X0A%02X%02X", w, unsigned((i * 7) % 41 - 20) & 0xFF,
                      unsigned(15 - (i * 11) % 31) & 0xFF, unsigned(i % 70 - 35) & 0xFF,
                      unsigned((repeat ? i - 1 : i) % 100));
        lines.emplace_back(buf);
        t += 10;
    }
    return lines;
}

// The listing a download makes of the records: the two header lines, then
// the samples (with the marker line before each from the first irregular one).
Recording DecodeAll(const std::vector<std::string>& records) {
    RecordDecoderState decoder;
    decoder.StartRun(2012);
    RecordBuffer buffer;
    Recording out;
    out.Reserve(records.size() + 2, records.size());
    out.AddRaw("Start Year=2012 @1G=10");
    out.AddRaw("date time,x(G),y(G),z(G),temperature(C)");
    for (const auto& r : records) {
        buffer.Assign(r);
        decoder.MonthBefore = decoder.DecodeMonth;
        const Sample sample = DecodeRecord(buffer.View(), decoder, 0);
        if (decoder.IrregularFound) out.AddRaw(kIrregularMarkerLine);
        out.AddSample(sample);
    }
    return out;
}

// The same listing as lines of text, as the listing held it before it held
// a recording.
std::vector<std::string> DecodeAllAsLines(const std::vector<std::string>& records) {
    RecordDecoderState decoder;
    decoder.StartRun(2012);
    RecordBuffer buffer;
    std::vector<std::string> out;
    out.reserve(records.size() + 2);
    out.emplace_back("Start Year=2012 @1G=10");
    out.emplace_back("date time,x(G),y(G),z(G),temperature(C)");
    for (const auto& r : records) {
        buffer.Assign(r);
        decoder.MonthBefore = decoder.DecodeMonth;
        if (DecodeRecordLine(buffer, decoder, 0)) out.emplace_back(kIrregularMarkerLine);
        out.emplace_back(buffer.View());
    }
    return out;
}

// The analysis file of a full download (72,020 records, the irregular
// marker once) from the listing in memory: target 60 ms, the heap growing by
// 20 MB at most ("heap_mb": held once the file's text is made).
void BM_AnalysisExportOfAFullDownload(benchmark::State& st) {
    const auto lines = DecodeAll(RecordLines(kRecords, 100));
    double grown = 0;
    for (auto _ : st) {
        const std::size_t before = mallinfo2().uordblks;
        AnalysisText text = AnalysisCsv(lines);
        grown = std::max(grown, double(mallinfo2().uordblks - before) / (1024.0 * 1024.0));
        if (!text.problem.isEmpty()) st.SkipWithError("the listing was refused");
        benchmark::DoNotOptimize(text.bytes.data());
    }
    st.counters["heap_mb"] = grown;
}
BENCHMARK(BM_AnalysisExportOfAFullDownload)->Unit(benchmark::kMillisecond);

void BM_DecodeRecording(benchmark::State& st) {
    const auto records = RecordLines(kRecords);
    Recording lines;
    for (auto _ : st) {
        lines = DecodeAll(records);
        benchmark::DoNotOptimize(&lines);
        st.PauseTiming();  // freeing the lines is the next download's business
        lines = {};
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * kRecords);
}
BENCHMARK(BM_DecodeRecording)->Unit(benchmark::kMillisecond);

// The decoder alone, without making the listing's lines.
void BM_DecodeRecordLine(benchmark::State& st) {
    const auto records = RecordLines(kRecords);
    RecordDecoderState decoder;
    RecordBuffer buffer;
    for (auto _ : st) {
        decoder.StartRun(2012);
        for (const auto& r : records) {
            buffer.Assign(r);
            decoder.MonthBefore = decoder.DecodeMonth;
            benchmark::DoNotOptimize(DecodeRecordLine(buffer, decoder, 0));
        }
    }
    st.SetItemsProcessed(st.iterations() * kRecords);
}
BENCHMARK(BM_DecodeRecordLine)->Unit(benchmark::kMillisecond);

// Document to visible view: the lines replace the listing, the view lays
// out and paints.
void BM_ShowListing(benchmark::State& st) {
    const auto lines = DecodeAll(RecordLines(kRecords, static_cast<int>(st.range(0))));
    Listing listing;
    QListView view;
    view.resize(320, 235);
    BindListingView(listing, view);
    view.show();
    QApplication::processEvents();
    for (auto _ : st) {
        st.PauseTiming();
        auto copy = lines;
        listing.Clear();
        QApplication::processEvents();
        st.ResumeTiming();
        listing.ReplaceAll(std::move(copy));
        QApplication::processEvents();
        view.viewport()->repaint();
    }
    st.counters["lines"] = static_cast<double>(listing.Count());
    UnbindListingView(view);
}
BENCHMARK(BM_ShowListing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#if defined(__GLIBC__)
// The heap a recording of 72,020 samples holds: "recording_MB" as the
// listing keeps it now (samples and entries), "lines_MB" as it kept it
// before, one string a line; "bytes_per_sample" of the recording.
void BM_RecordingMemory(benchmark::State& st) {
    const auto records = RecordLines(kRecords);
    double recording = 0, lines = 0;
    for (auto _ : st) {
        malloc_trim(0);
        auto before = mallinfo2().uordblks;
        {
            const Recording held = DecodeAll(records);
            recording = static_cast<double>(mallinfo2().uordblks - before);
            benchmark::DoNotOptimize(&held);
        }
        malloc_trim(0);
        before = mallinfo2().uordblks;
        {
            const std::vector<std::string> held = DecodeAllAsLines(records);
            lines = static_cast<double>(mallinfo2().uordblks - before);
            benchmark::DoNotOptimize(held.data());
        }
    }
    st.counters["recording_MB"] = recording / (1024.0 * 1024.0);
    st.counters["lines_MB"] = lines / (1024.0 * 1024.0);
    st.counters["bytes_per_sample"] = recording / kRecords;
}
BENCHMARK(BM_RecordingMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The heap a shown 72,022-line listing holds (the document plus the view).
void BM_ListingMemory(benchmark::State& st) {
    const auto records = RecordLines(kRecords);
    double megabytes = 0;
    for (auto _ : st) {
        malloc_trim(0);
        const auto before = mallinfo2().uordblks;
        {
            Listing listing;
            QListView view;
            view.resize(320, 235);
            BindListingView(listing, view);
            view.show();
            listing.ReplaceAll(DecodeAll(records));
            QApplication::processEvents();
            view.viewport()->repaint();
            megabytes = static_cast<double>(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
            UnbindListingView(view);
        }
    }
    st.counters["MB"] = megabytes;
}
BENCHMARK(BM_ListingMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

// The end of a download in the main window: storing is done, then the
// end-of-download step decodes, fills the listing, and the window repaints.
// This is how long the window does not answer.
void BM_EndOfDownload(benchmark::State& st) {
    test::FakeComPort port;
    NoPorts catalog;
    QuietDialogs dialogs;
    TForm1 form(
        {port, catalog, dialogs, [] { return QDateTime::currentDateTime(); }, [] { return QSize(1280, 1024); }});
    form.show();
    form.Session().Modes().Leave(LinkMode::Connecting);
    form.Session().SetLoggerReady(true);
    form.Status().HandleLine("@Y=2012");
    std::string reply;
    for (const auto& r : RecordLines(kRecords, static_cast<int>(st.range(0)))) reply += r + "\r\n";
    for (auto _ : st) {
        st.PauseTiming();
        form.Download().DownloadRecords();
        port.Feed(reply);
        form.Session().BytesArrived(static_cast<int>(reply.size()));
        QApplication::processEvents();
        port.Feed("#");
        st.ResumeTiming();
        form.Session().BytesArrived(1);
        QApplication::processEvents();
        form.repaint();
    }
    if (form.Download().LineTotal() != kRecords) st.SkipWithError("records lost");
    st.counters["lines"] = static_cast<double>(form.Memo1().Count());
}
BENCHMARK(BM_EndOfDownload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveCsv(benchmark::State& st) {
    QTemporaryDir dir;
    Listing listing;
    listing.ReplaceAll(DecodeAll(RecordLines(kRecords)));
    const QString path = dir.filePath("run.csv");
    for (auto _ : st) SaveListingFile(listing, path);
    st.SetBytesProcessed(st.iterations() * static_cast<int64_t>(ListingBytes(listing.Data()).size()));
}
BENCHMARK(BM_SaveCsv)->Unit(benchmark::kMillisecond);

void BM_LoadCsv(benchmark::State& st) {
    QTemporaryDir dir;
    Listing listing;
    listing.ReplaceAll(DecodeAll(RecordLines(kRecords)));
    const QString path = dir.filePath("run.csv");
    SaveListingFile(listing, path);
    for (auto _ : st) {
        LoadedListing loaded = LoadListingFile(path);
        benchmark::DoNotOptimize(&loaded);
    }
}
BENCHMARK(BM_LoadCsv)->Unit(benchmark::kMillisecond);

#ifdef ZORV_VLOGGER_EXE
// A whole "取得" download from the virtual logger over a pseudo-terminal:
// from the click to the listing shown. Unpaced, the logger writes as fast as
// the pty takes it, and "x_wire" says how many times faster than 115200 baud
// the host took it; paced at the line rate, "of_wire" is the total time over
// the wire time of the bytes sent (1.00 = the host adds nothing).
void BM_DownloadFromVirtualLogger(benchmark::State& st) {
    const int records = static_cast<int>(st.range(0));
    const bool paced = st.range(1) != 0;
    test::VirtualLogger logger({"--count", QString::number(records)});
    if (!logger.Started()) {
        st.SkipWithError("no virtual logger");
        return;
    }
    QtComPort port{[] { return std::optional<std::string>(); }};
    QuietDialogs dialogs;
    SysfsPortCatalog catalog(logger.Root().toStdString());
    TForm1 form(
        {port, catalog, dialogs, [] { return QDateTime::currentDateTime(); }, [] { return QSize(1280, 1024); }});
    form.show();
    auto idle = [&] {
        return form.ui().Button4->text() == QStringLiteral("接続") && !port.Open() && form.Timer1().Interval() != 0;
    };
    if (!test::WaitUntil(idle, 20000)) {
        st.SkipWithError("not connected");
        return;
    }
    form.Timer1().SetInterval(0);  // no poll tick between the downloads
    if (paced) logger.Control("pace on");
    test::WaitUntil([&] { return logger.State("paced") == (paced ? "1" : "0"); });
    const double bytes = records * 20.0 + 1;  // 18 digits, CR LF; '#'
    const double wireSeconds = bytes * 10.0 / 115200.0;
    double seconds = 0;
    // When the last record has arrived (the bar reaches the count); what
    // follows is the host's own end step.
    std::chrono::steady_clock::time_point lastRecord{};
    QObject::connect(form.ui().ProgressBar1, &QProgressBar::valueChanged, [&](int v) {
        if (v == records && form.Session().Modes().In(LinkMode::Download))
            lastRecord = std::chrono::steady_clock::now();
    });
    double tail = 0;
    for (auto _ : st) {
        const auto start = std::chrono::steady_clock::now();
        form.Download().DownloadRecords();
        if (!test::WaitUntil([&] { return !form.Session().Modes().In(LinkMode::Download); }, 600000) ||
            form.Download().LineTotal() != records) {
            st.SkipWithError("download incomplete");
            break;
        }
        const auto end = std::chrono::steady_clock::now();
        seconds = std::chrono::duration<double>(end - start).count();
        tail = std::chrono::duration<double, std::milli>(end - lastRecord).count();
        st.SetIterationTime(seconds);
        form.Timer1().SetInterval(0);
    }
    st.counters[paced ? "of_wire" : "x_wire"] = paced ? seconds / wireSeconds : wireSeconds / seconds;
    st.counters["wire_s"] = wireSeconds;
    st.counters["end_ms"] = tail;
}
BENCHMARK(BM_DownloadFromVirtualLogger)
    ->Args({kRecords, 0})
    ->Args({5000, 1})
    ->Args({kRecords, 1})  // about two minutes: the wire time of the whole recording
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace zorv
