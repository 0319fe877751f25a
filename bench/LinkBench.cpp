// How fast the receive side handles the logger's traffic (the wire brings at
// most 11,520 bytes/s), how fast a status line is read, and what one port
// search over sysfs costs the poll tick.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "app/TForm1.h"
#include "core/RecordStore.h"
#include "link/PortSearch.h"
#include "platform/Dialogs.h"
#include "platform/PortCatalog.h"
#include "platform/SysfsPortCatalog.h"
#include "protocol/RecordingTables.h"
#include "protocol/StatusLine.h"
#include "session/LinkSession.h"
#include "support/FakeComPort.h"
#include "support/QuietFakes.h"

namespace zorv {
namespace {

using test::NoPorts;
using test::QuietDialogs;

// Stores download lines the way a download does, so the dispatcher's whole
// record path is measured.
class Store : public DownloadCollector {
public:
    // A line that arrives when the store is full is dropped but still answered with true; count
    // then stays at kRecordLineCapacity, so the index never passes the last slot.
    bool CollectRecordLine(std::string_view line) override {
        if (count < kRecordLineCapacity) lines[static_cast<std::size_t>(count++)] = line;
        return true;
    }
    std::optional<std::string> EndOfDownload() override { return std::nullopt; }
    // Written by index; count alone tells how many slots are in use. Setting count to 0 therefore
    // empties the store, and the next reply overwrites the same slots.
    RecordStore lines{kRecordLineCapacity};
    int count = 0;
};

// Record lines of a download: 40 characters each, 72,000 of them per reply.
void BM_DispatchDownloadReply(benchmark::State& st) {
    test::FakeComPort port;
    NoPorts catalog;
    QuietDialogs dialogs;
    TForm1 form(
        {port, catalog, dialogs, [] { return QDateTime::currentDateTime(); }, [] { return QSize(1280, 1024); }});
    Store store;
    form.Hooks().download = &store;
    // No logger answers here, so the session's state is set by hand: no longer connecting, logger
    // ready.
    form.Session().Modes().Leave(LinkMode::Connecting);
    form.Session().SetLoggerReady(true);

    std::string reply;
    const int lines = static_cast<int>(st.range(0));
    // 32 fixed characters and a number that keeps eight digits (10000000 to 10071999 for 72,000
    // lines) make the 40; CR LF brings a line to 42 bytes and the reply, with its closing #, to
    // 3,024,001.
    for (int i = 0; i < lines; ++i) reply += "0123456789ABCDEF0123456789ABCDEF" + std::to_string(10000000 + i) + "\r\n";
    reply += "#";
    for (auto _ : st) {
        // Mode, count and port are set anew in each iteration. Without the reset of count, lines
        // would pile up across iterations until CollectRecordLine dropped them, and storing them
        // would no longer be measured.
        form.Session().Modes().Enter(LinkMode::Download);
        store.count = 0;
        port.SetOpen(true);
        // The whole reply lies in the fake port before the session is told of it, so no waiting
        // for the wire is timed.
        port.Feed(reply);
        form.Session().BytesArrived(static_cast<int>(reply.size()));
        benchmark::DoNotOptimize(store.count);
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(reply.size()));
    st.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(st.iterations()) * lines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DispatchDownloadReply)->Arg(72000)->Unit(benchmark::kMillisecond);

void BM_ReadStatusLines(benchmark::State& st) {
    const std::string lines[] = {"@M=U0042",
                                 "@T=TYP20",
                                 "@G=1 ZORV QRD-20",
                                 "@I=5",
                                 "@R=J",
                                 "@D=3.7",
                                 "@C=345 64000",
                                 "@Y=2031",
                                 "@A h= 0005, 0001, 0000",
                                 "@F a= 0004,-0005, 0006",
                                 "@L=ADJ09",
                                 "@B=BUZ 1",
                                 "@W=DET 0",
                                 "@w=W07",
                                 "@s=RUN 0"};
    // One iteration reads all fifteen lines, so the items counted below are 15 per iteration and
    // the rate is per line, not per pass.
    for (auto _ : st)
        for (const auto& line : lines) benchmark::DoNotOptimize(ReadStatusLine(line));
    st.SetItemsProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(std::size(lines)));
}
BENCHMARK(BM_ReadStatusLines);

// One search on a machine with 32 serial ports, the logger among them.
void BM_PortSearchSysfs(benchmark::State& st) {
    namespace fs = std::filesystem;
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    auto write = [](const fs::path& f, const std::string& text) { std::ofstream(f) << text; };
    fs::create_directories(root / "sys/class/tty");
    fs::create_directories(root / "sys/bus/usb-serial/drivers/ftdi_sio");
    for (int i = 0; i < 32; ++i) {
        const std::string tty = "ttyUSB" + std::to_string(i), usb = "1-" + std::to_string(i + 1);
        const fs::path dev = root / "sys/devices/usb1" / usb;
        const fs::path port = dev / (usb + ":1.0") / tty;
        fs::create_directories(port / "tty" / tty);
        // Only the last port, ttyUSB31, gets the other ids; the 31 before it share one vendor and
        // product and differ in their serial numbers.
        write(dev / "idVendor", i == 31 ? "0fe3\n" : "0403\n");
        write(dev / "idProduct", i == 31 ? "6002\n" : "6015\n");
        write(dev / "serial", i == 31 ? "00000001\n" : "X" + std::to_string(i) + "\n");
        // The links are relative, so they resolve inside the temporary root: five steps up from
        // the port directory lead to sys, and three up from its tty/ttyUSB0 lead to the directory
        // that holds the port.
        fs::create_directory_symlink("../../../../../bus/usb-serial/drivers/ftdi_sio", port / "driver");
        fs::create_directory_symlink("../../../" + tty, port / "tty" / tty / "device");
        fs::create_directory_symlink("../../devices/usb1/" + usb + "/" + usb + ":1.0/" + tty + "/tty/" + tty,
                                     root / "sys/class/tty" / tty);
    }
    SysfsPortCatalog catalog(root);
    for (auto _ : st) {
        const auto result = SearchLoggerPort(catalog, false);
        // A search that finds nothing must not pass as a timing, so it is reported as an error.
        if (result.outcome != PortSearchResult::Outcome::Found) st.SkipWithError("logger not found");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_PortSearchSysfs)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorv
