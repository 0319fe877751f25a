// The firmware update: the host's own time per record (the dispatcher and the
// sender between an answer and the next line's write), and a whole update of
// the carried image against the virtual logger paced at wire speed, whose
// total time should stay within 5% of the wire time of the bytes exchanged.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>

#ifdef ZORV_VLOGGER_EXE
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#endif

#include "app/TForm1.h"
#include "platform/Dialogs.h"
#include "platform/PortCatalog.h"
#include "platform/QtComPort.h"
#include "platform/SysfsPortCatalog.h"
#include "support/FakeComPort.h"
#include "support/QuietFakes.h"
#include "ui/firmware/FirmwareUpdate.h"
#ifdef ZORV_VLOGGER_EXE
#include "integration/VirtualLogger.h"
#endif

namespace zorv {
namespace {

using test::NoPorts;
using YesDialogs = test::QuietDialogs;

using Phase = FirmwareUpdate::Phase;

// From one answer of the logger to the write of the next line, through the
// data-available event, the dispatcher and the sender, with the progress bar
// and Edit12 updated: the whole update of the carried image per iteration.
void BM_FirmwareHostTimePerRecord(benchmark::State& st) {
    test::FakeComPort port;
    NoPorts catalog;
    YesDialogs dialogs;
    TForm1 form(
        {port, catalog, dialogs, [] { return QDateTime::currentDateTime(); }, [] { return QSize(1280, 1024); }});
    form.Session().Modes().Leave(LinkMode::Connecting);
    form.Session().SetLoggerReady(true);
    const auto lines = static_cast<int64_t>(form.Firmware().Image().lines.size());
    for (auto _ : st) {
        form.Firmware().StartUpdate();
        port.Receive("#");
        while (form.Firmware().CurrentPhase() == Phase::Sending) port.Receive(".");
        port.Receive("M");
        if (form.Firmware().CurrentPhase() != Phase::Idle || form.Firmware().NextLine() != lines - 1)
            st.SkipWithError("the update did not run through");
        port.ClearWrites();
        port.SetOpen(false);
    }
    st.counters["per_record"] = benchmark::Counter(static_cast<double>(st.iterations() * lines),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FirmwareHostTimePerRecord)->Unit(benchmark::kMillisecond);

#ifdef ZORV_VLOGGER_EXE
// Looks for the update's end every 20 ms: a faster check would load the
// event loop it measures, and the end is found at most 20 ms late in a run
// of over ten seconds.
bool RunUntil(const std::function<bool()>& done, int ms) { return test::RunEventsUntil(done, ms, 20); }

// The bytes on the wire in a whole update: "e", lines 0 to N - 2 and "qs"
// one way; the loader's "OK e" answer, one answer per line sent, the answer
// that releases the finish and the final 'M' the other way.
double WireBytes(const FirmwareImage& image) {
    double bytes = 1 + 2 + 7 + 1 + 1;
    for (std::size_t i = 0; i + 1 < image.lines.size(); ++i) {
        bytes += static_cast<double>(image.lines[i].size());
        if (!image.lines[i].empty()) bytes += 1;
    }
    return bytes;
}
double WireSeconds(double bytes) { return bytes * 10.0 / 115200.0; }

// The virtual logger paced at the line rate, as the update meets it.
bool StartPaced(test::VirtualLogger& logger) {
    if (!logger.Started()) return false;
    logger.Control(QStringLiteral("pace on"));
    return test::WaitUntil([&] { return logger.State(QStringLiteral("paced")) == QStringLiteral("1"); });
}

// The test rig alone: the same exchange with the paced virtual logger from a
// bare loop on the pty (no Qt, none of the program). What it takes beyond the
// wire time is the pseudo-terminal's and the machine's own latency, which the
// program's figure below contains as well.
void BM_FirmwareRigBaseline(benchmark::State& st) {
    test::VirtualLogger logger;
    const QString ptyPath = StartPaced(logger) ? logger.State(QStringLiteral("pty")) : QString();
    const int fd = ptyPath.isEmpty() ? -1 : ::open(ptyPath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0) {
        st.SkipWithError("the virtual logger did not start");
        return;
    }
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    auto send = [&](std::string_view s) {
        return s.empty() || ::write(fd, s.data(), s.size()) == static_cast<ssize_t>(s.size());
    };
    auto readUntil = [&](char last) {
        char c = 0;
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, 5000) == 1 && ::read(fd, &c, 1) == 1)
            if (c == last) return true;
        return false;
    };
    auto readOne = [&] {
        char c = 0;
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 5000) == 1 && ::read(fd, &c, 1) == 1;
    };
    const FirmwareImage image = CarriedFirmwareImage();
    double total = 0;
    for (auto _ : st) {
        const auto start = std::chrono::steady_clock::now();
        bool ok = send("e") && readUntil('#');
        for (std::size_t i = 0; ok && i + 1 < image.lines.size(); ++i) ok = send(image.lines[i]) && readOne();
        ok = ok && send("qs") && readUntil('M');
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        st.SetIterationTime(seconds);
        total += seconds;
        if (!ok) {
            st.SkipWithError("the exchange broke off");
            break;
        }
    }
    const double wire = WireSeconds(WireBytes(image));
    const double mean = total / static_cast<double>(std::max<benchmark::IterationCount>(st.iterations(), 1));
    st.counters["wire_s"] = wire;
    st.counters["total_s"] = mean;
    st.counters["over_wire_%"] = (mean / wire - 1.0) * 100.0;
    ::close(fd);
}
BENCHMARK(BM_FirmwareRigBaseline)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_FirmwareUpdateAtWireSpeed(benchmark::State& st) {
    test::VirtualLogger logger;
    if (!StartPaced(logger)) {
        st.SkipWithError("the virtual logger did not start");
        return;
    }
    QtComPort port{[] { return std::optional<std::string>(); }};
    SysfsPortCatalog catalog(logger.Root().toStdString());
    YesDialogs dialogs;
    TForm1 form(
        {port, catalog, dialogs, [] { return QDateTime::currentDateTime(); }, [] { return QSize(1280, 1024); }});
    auto idle = [&] {
        return form.ui().Button4->text() == QStringLiteral("接続") && !port.Open() && form.Timer1().Interval() != 0;
    };
    if (!RunUntil(idle, 20000)) {
        st.SkipWithError("no connection to the virtual logger");
        return;
    }

    const auto& lines = form.Firmware().Image().lines;
    const double bytes = WireBytes(form.Firmware().Image());
    const double wireSeconds = WireSeconds(bytes);

    double total = 0;
    for (auto _ : st) {
        const auto start = std::chrono::steady_clock::now();
        form.Firmware().StartUpdate();
        const bool over = RunUntil([&] { return form.Firmware().CurrentPhase() == Phase::Idle; }, 120000);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        st.SetIterationTime(seconds);
        total += seconds;
        if (!over || form.Firmware().NextLine() != static_cast<int>(lines.size()) - 1) {
            st.SkipWithError("the update did not run through");
            break;
        }
        RunUntil(idle, 20000);  // the answer to the wake-up "m"
    }
    const double mean = total / static_cast<double>(std::max<benchmark::IterationCount>(st.iterations(), 1));
    st.counters["wire_s"] = wireSeconds;
    st.counters["total_s"] = mean;
    st.counters["over_wire_%"] = (mean / wireSeconds - 1.0) * 100.0;
    st.counters["bytes"] = bytes;
    if (!dialogs.errors.isEmpty()) st.SkipWithError(dialogs.errors.join('\n').toStdString().c_str());
}
BENCHMARK(BM_FirmwareUpdateAtWireSpeed)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);
#endif

}  // namespace
}  // namespace zorv
