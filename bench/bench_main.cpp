// Benchmark entry: an offscreen QApplication, then Google Benchmark.
#include <benchmark/benchmark.h>
#include <QApplication>

#include "support/TestArchive.h"

int main(int argc, char** argv) {
    const zorv::test::TestArchiveScope archive;  // never the user's own archive or settings
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
