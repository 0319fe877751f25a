// The firmware update: the host's own time per record (the dispatcher and the
// sender between an answer and the next line's write), and a whole update of
// the carried image against the virtual logger paced at wire speed, whose
// total time should stay within 5% of the wire time of the bytes exchanged.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <chrono>

#include "app/TForm1.h"
#include "core/SharedState.h"
#include "firmware/FirmwareUpdate.h"
#include "platform/Dialogs.h"
#include "platform/PortCatalog.h"
#include "platform/QtComPort.h"
#include "platform/SysfsPortCatalog.h"
#include "support/FakeComPort.h"

namespace zorv {
namespace {

class NoPorts : public PortCatalog {
public:
    std::vector<SerialMapEntry> SerialPortMap() override { return {}; }
    std::optional<std::string> DevicePortName(const UsbSerialDevice&) override { return std::nullopt; }
};

// The user who confirms every question and closes every box at once.
class YesDialogs : public Dialogs {
public:
    void ShowMessage(const QString&) override {}
    void ShowError(const QString& text) override { errors << text; }
    bool Confirm(const QString&) override { return true; }
    QStringList errors;
};

using Phase = FirmwareUpdate::Phase;

// From one answer of the logger to the write of the next line, through the
// data-available event, the dispatcher and the sender, with the progress bar
// and Edit12 updated: the whole update of the carried image per iteration.
void BM_FirmwareHostTimePerRecord(benchmark::State& st) {
    SharedState state;
    test::FakeComPort port;
    NoPorts catalog;
    YesDialogs dialogs;
    TForm1 form({state, port, catalog, dialogs, [] { return QDateTime::currentDateTime(); }, [] { return QSize(1280, 1024); }});
    state.HandshakeDone = 1;
    state.DeviceReady = 1;
    const auto lines = static_cast<int64_t>(form.Firmware().Image().lines.size());
    for (auto _ : st) {
        form.Firmware().Button39Click();
        port.Receive("#");
        while (form.Firmware().CurrentPhase() == Phase::Sending) port.Receive(".");
        port.Receive("M");
        if (form.Firmware().CurrentPhase() != Phase::Idle || state.FirmwareLine != lines - 1)
            st.SkipWithError("the update did not run through");
        port.ClearWrites();
        port.SetOpen(false);
    }
    st.counters["per_record"] =
        benchmark::Counter(static_cast<double>(st.iterations() * lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FirmwareHostTimePerRecord)->Unit(benchmark::kMillisecond);

#ifdef ZORV_VLOGGER_EXE
// Runs the event loop until `done` holds or `ms` pass; true when it holds.
bool RunUntil(const std::function<bool()>& done, int ms) {
    if (done()) return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    check.start(1);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

void BM_FirmwareUpdateAtWireSpeed(benchmark::State& st) {
    QProcess vlogger;
    vlogger.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    vlogger.start(QStringLiteral(ZORV_VLOGGER_EXE), {QStringLiteral("--exit-on-stdin-eof")});
    QString root;
    RunUntil(
        [&] {
            while (vlogger.canReadLine()) {
                const QString line = QString::fromUtf8(vlogger.readLine()).trimmed();
                if (line.startsWith("ZORV_SYSROOT=")) root = line.mid(13);
            }
            return !root.isEmpty();
        },
        10000);
    if (root.isEmpty()) {
        st.SkipWithError("the virtual logger did not start");
        return;
    }
    SharedState state;
    QtComPort port{[] { return std::optional<std::string>(); }};
    SysfsPortCatalog catalog(root.toStdString());
    YesDialogs dialogs;
    TForm1 form({state, port, catalog, dialogs, [] { return QDateTime::currentDateTime(); }, [] { return QSize(1280, 1024); }});
    auto idle = [&] { return form.ui().Button4->text() == QStringLiteral("接続") && !port.Open() && form.Timer1().Interval() != 0; };
    if (!RunUntil(idle, 20000)) {
        st.SkipWithError("no connection to the virtual logger");
        return;
    }

    // The bytes on the wire: "e", lines 0 to N - 2 and "qs" one way; the
    // loader's "OK e" answer, one answer per line sent, the answer that
    // releases the finish and the final 'M' the other way.
    const auto& lines = form.Firmware().Image().lines;
    double hostBytes = 1 + 2, loggerBytes = 7 + 1 + 1;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        hostBytes += static_cast<double>(lines[i].size());
        if (!lines[i].empty()) loggerBytes += 1;
    }
    const double wireSeconds = (hostBytes + loggerBytes) * 10.0 / 115200.0;

    double total = 0;
    for (auto _ : st) {
        const auto start = std::chrono::steady_clock::now();
        form.Firmware().Button39Click();
        const bool over = RunUntil([&] { return form.Firmware().CurrentPhase() == Phase::Idle; }, 120000);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        st.SetIterationTime(seconds);
        total += seconds;
        if (!over || state.FirmwareLine != static_cast<int>(lines.size()) - 1) {
            st.SkipWithError("the update did not run through");
            break;
        }
        RunUntil(idle, 20000);  // the answer to the wake-up "m"
    }
    const double mean = total / static_cast<double>(std::max<benchmark::IterationCount>(st.iterations(), 1));
    st.counters["wire_s"] = wireSeconds;
    st.counters["total_s"] = mean;
    st.counters["over_wire_%"] = (mean / wireSeconds - 1.0) * 100.0;
    st.counters["bytes"] = hostBytes + loggerBytes;
    if (!dialogs.errors.isEmpty()) st.SkipWithError(dialogs.errors.join('\n').toStdString().c_str());
    vlogger.closeWriteChannel();
    vlogger.waitForFinished(5000);
}
BENCHMARK(BM_FirmwareUpdateAtWireSpeed)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);
#endif

}  // namespace
}  // namespace zorv
