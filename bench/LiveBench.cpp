// A long answer streamed into the main window at the wire's pace (115200
// baud, 11,520 bytes a second), as the logger sends it: the share of one core
// the program takes meanwhile. Arg 0: the lines are shown in the listing as
// they come (an answer that is not a download); arg 1: they go into the
// download's record store, and the listing is built once at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <ctime>
#include <string>

#include "app/TForm1.h"
#include "data/RecordDownload.h"
#include "support/FakeComPort.h"
#include "support/QuietFakes.h"

namespace zorv {
namespace {

constexpr double kWireBytesPerSecond = 11520.0;
constexpr int kTickMs = 5;  // how often the pseudo-wire delivers what is due

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_LiveAnswerAtWireRate(benchmark::State& st) {
    const bool download = st.range(0) == 1;
    test::FakeComPort port;
    test::NoPorts catalog;
    test::QuietDialogs dialogs;
    TForm1 form(
        {port, catalog, dialogs, [] { return QDateTime::currentDateTime(); }, [] { return QSize(1280, 1024); }});
    form.show();
    QApplication::processEvents();
    form.Session().Modes().Leave(LinkMode::Connecting);
    form.Session().SetLoggerReady(true);

    // About four seconds of wire: record-like lines of 18 digits, CR LF.
    std::string answer;
    for (int i = 0; answer.size() < 4 * kWireBytesPerSecond; ++i)
        answer += "C4A1" + std::to_string(100000000 + i).substr(1) + "00FF0119\r\n";

    for (auto _ : st) {
        form.Timer1().SetInterval(0);
        if (download) {
            form.Download().DownloadRecords();
        } else {
            form.Memo1().Clear();
            port.SetOpen(true);
        }
        QApplication::processEvents();

        QEventLoop loop;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        std::size_t sent = 0;
        QElapsedTimer wall;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            const auto due =
                std::min(answer.size(), std::size_t(double(wall.nsecsElapsed()) / 1e9 * kWireBytesPerSecond));
            if (due > sent) {
                port.Receive(std::string_view(answer).substr(sent, due - sent));
                sent = due;
            }
            if (sent == answer.size()) loop.quit();
        });
        const double cpu0 = ProcessCpuSeconds();
        wall.start();
        tick.start(kTickMs);
        loop.exec();
        QApplication::processEvents();
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        const double cpu = ProcessCpuSeconds() - cpu0;
        st.SetIterationTime(seconds);
        st.counters["core_share"] = cpu / seconds;
        port.Receive("#");  // the answer ends
        QApplication::processEvents();
    }
    if (!download && form.Memo1().Count() < 100) st.SkipWithError("the lines did not reach the listing");
    if (download && form.Download().LineTotal() < 100) st.SkipWithError("the records did not reach the store");
}
BENCHMARK(BM_LiveAnswerAtWireRate)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace zorv
