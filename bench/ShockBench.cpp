// What the shock analysis costs on a whole record store (72,020 samples):
// the series, events and summary from the recording; events and summary
// again after the threshold changes (the window's threshold box); the PDF
// report of it (its size as a counter).
#include <benchmark/benchmark.h>

#include "analysis/ShockEvents.h"
#include "analysis/ShockRecordings.h"
#include "core/ListingDocument.h"
#include "core/LoggerModel.h"
#include "report/ShockReport.h"
#include "support/QuietFakes.h"
#include "ui/graph/EventsWindow.h"
#include "ui/graph/GraphState.h"
#include "ui/graph/GraphWindow.h"
#include "ui/graph/TForm2.h"

namespace zorv {
namespace {

constexpr std::size_t kWholeStore = 72020;

void ShockEventsAndSummary(benchmark::State& st) {
    const Recording recording = testing::TransportRecording(kWholeStore);
    std::size_t events = 0;
    for (auto _ : st) {
        const ShockAnalysis a = AnalyseShocks(MakeShockSeries(recording), 2.0);
        events = a.events.size();
        benchmark::DoNotOptimize(a.summary.largestVectorSquare);
    }
    st.counters["events"] = double(events);
}
BENCHMARK(ShockEventsAndSummary)->Unit(benchmark::kMillisecond);

void ShockThresholdChange(benchmark::State& st) {
    const ShockSeries series = MakeShockSeries(testing::TransportRecording(kWholeStore));
    const double thresholds[] = {1.5, 2.0, 3.5, 0.5};
    std::size_t i = 0;
    for (auto _ : st) {
        const ShockAnalysis a = AnalyseShocks(series, thresholds[i++ % 4]);
        benchmark::DoNotOptimize(a.events.data());
    }
}
BENCHMARK(ShockThresholdChange)->Unit(benchmark::kMillisecond);

// The events window's threshold box changed by the user on a whole record
// store: events, summary, the table's rows and the summary's text.
void ShockWindowThresholdChange(benchmark::State& st) {
    LoggerValues logger;
    ListingDocument source;
    GraphState graph;
    test::QuietDialogs dialogs;
    TForm2 form2(logger, source, graph, dialogs);
    Listing listing;
    listing.ReplaceAll(testing::TransportRecording(kWholeStore));
    form2.Behaviour().Button12Click(listing);
    form2.ShowEvents();
    EventsWindow& events = form2.Events();
    const double thresholds[] = {1.5, 2.0, 3.5, 0.5};
    std::size_t i = 0;
    for (auto _ : st) {
        events.ui.thresholdBox->setValue(thresholds[i++ % 4]);
        QCoreApplication::processEvents();
    }
    st.counters["events"] = double(events.Analysis().events.size());
}
BENCHMARK(ShockWindowThresholdChange)->Unit(benchmark::kMillisecond);

void ShockReportOfWholeStore(benchmark::State& st) {
    const ShockSeries series = MakeShockSeries(testing::TransportRecording(kWholeStore));
    const ShockAnalysis analysis = AnalyseShocks(series, 2.0);
    ReportRequest request;
    request.series = &series;
    request.analysis = &analysis;
    request.source.model = QStringLiteral("ZORV10");
    request.source.unit = QStringLiteral("01");
    request.language = ReportLanguage::Japanese;
    qint64 bytes = 0;
    for (auto _ : st) bytes = ShockReportPdf(request).size();
    st.counters["bytes"] = double(bytes);
    st.counters["events"] = double(analysis.events.size());
}
BENCHMARK(ShockReportOfWholeStore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorv
