// The command-line tool against eight virtual loggers paced at wire speed:
// download --all of 5,000 records each against the wire time of one
// logger's download ("of_one_wire", target 1.10 or less), list (target
// 300 ms) and the time from starting `zorv status` to its first byte on the
// wire (target 30 ms).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <thread>

#include "integration/VirtualLogger.h"

namespace zorv {
namespace {

constexpr int kLoggers = 8;
constexpr int kRecords = 5000;
constexpr double kWireBytesPerSecond = 11520.0;  // 115200 baud, 10 bits a byte

// Eight virtual loggers that answer at wire speed, reached through one root directory. The index k
// runs from 0 to kLoggers - 1, and logger k has its port at dev/ttyUSBk under that root.
class PacedFleet {
public:
    explicit PacedFleet(int records) {
        for (int k = 0; k < kLoggers; ++k) {
            Control(k, QStringLiteral("set count %1").arg(records));
            Control(k, QStringLiteral("pace on"));
        }
        test::WaitUntil([&] { return State(kLoggers - 1, "paced") == "1"; });
    }
    QString Root() const { return fleet_.Root(); }
    void Control(int k, const QString& line) { fleet_.Control(line, k); }
    QString State(int k, const QString& key) const { return fleet_.State(key, k); }
    // A new QFileInfo for each call, since one object may keep the size it read first, and a
    // caller that polls would not see the transcript grow.
    qint64 TranscriptSize(int k) const { return QFileInfo(fleet_.File("transcript", k)).size(); }

    // The bytes of one logger's answer to "D", read from its port directly.
    qint64 DownloadAnswerBytes(int k) const {
        const QByteArray path = QStringLiteral("%1/dev/ttyUSB%2").arg(Root()).arg(k).toLocal8Bit();
        const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY);
        if (fd < 0) return 0;
        // Raw mode keeps the terminal layer from echoing, waiting for whole lines or changing CR
        // and LF, so the bytes counted are those the logger sent. The flush drops input left from
        // before the request.
        termios tio{};
        ::tcgetattr(fd, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(fd, TCSANOW, &tio);
        ::tcflush(fd, TCIFLUSH);
        qint64 bytes = 0;
        if (::write(fd, "D", 1) == 1) {
            char buffer[4096];
            bool end = false;
            while (!end) {
                pollfd p{fd, POLLIN, 0};
                // The 20 s limit each silence, not the whole answer. On a timeout or an error the
                // count so far is returned.
                if (::poll(&p, 1, 20000) <= 0) break;
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n <= 0) break;
                bytes += n;
                end = std::find(buffer, buffer + n, '#') != buffer + n;
            }
        }
        ::close(fd);
        return bytes;
    }

private:
    test::VirtualLogger fleet_{{"--loggers", QString::number(kLoggers)}};
};

struct Run {
    double seconds = 0;
    int status = -1;
};

// Runs the tool as a process of its own on the fleet's root and times it from just before the
// start until its end. whileRunning is called on this thread between start and wait, so if it
// outlasts the tool, seconds grows with it.
Run Zorv(const PacedFleet& fleet, const QStringList& args, const QString& dir,
         const std::function<void(QElapsedTimer&)>& whileRunning = {}) {
    QProcess zorv;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZORV_SYSROOT", fleet.Root());
    zorv.setProcessEnvironment(env);
    zorv.setWorkingDirectory(dir);
    QElapsedTimer clock;
    clock.start();
    zorv.start(QStringLiteral(ZORV_CLI_EXE), args);
    if (whileRunning) whileRunning(clock);
    zorv.waitForFinished(300000);
    return {clock.nsecsElapsed() / 1e9, zorv.exitCode()};
}

void BM_CliDownloadAllOfEightPaced(benchmark::State& st) {
    PacedFleet fleet(kRecords);
    // Measured once, before the timed loop: an answer of 230,400 bytes, for instance, would make
    // 20 s of wire.
    const double oneWire = fleet.DownloadAnswerBytes(0) / kWireBytesPerSecond;
    double total = 0;
    for (auto _ : st) {
        // A fresh directory for each run, so files of an earlier run cannot make up the count of
        // one per logger.
        QTemporaryDir dir;
        const Run run = Zorv(fleet, {"download", "--all", "-o", "out/"}, dir.path());
        if (run.status != 0 || QDir(dir.filePath("out")).entryList(QDir::Files).size() != kLoggers)
            st.SkipWithError("the downloads did not all complete");
        st.SetIterationTime(run.seconds);
        total += run.seconds;
    }
    const double mean = total / static_cast<double>(st.iterations());
    st.counters["one_wire_s"] = oneWire;
    st.counters["total_s"] = mean;
    // With 20 s of wire, a mean of 22 s gives 1.1; eight downloads one after another would give
    // about 8.
    st.counters["of_one_wire"] = mean / oneWire;
}
BENCHMARK(BM_CliDownloadAllOfEightPaced)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);

void BM_CliListOfEightPaced(benchmark::State& st) {
    PacedFleet fleet(120);
    QTemporaryDir dir;
    for (auto _ : st) {
        const Run run = Zorv(fleet, {"list"}, dir.path());
        if (run.status != 0) st.SkipWithError("list failed");
        st.SetIterationTime(run.seconds);
    }
}
BENCHMARK(BM_CliListOfEightPaced)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// From starting the program to the first byte the logger receives.
void BM_CliStatusToFirstByte(benchmark::State& st) {
    PacedFleet fleet(120);
    QTemporaryDir dir;
    std::vector<double> firsts;
    for (auto _ : st) {
        // The fleet serves all the runs, so only growth beyond this size counts as the current
        // run's first byte.
        const qint64 before = fleet.TranscriptSize(3);
        double first = -1;
        const Run run = Zorv(fleet, {"status", "ttyUSB3"}, dir.path(), [&](QElapsedTimer& clock) {
            while (clock.elapsed() < 5000) {
                if (fleet.TranscriptSize(3) > before) {
                    first = clock.nsecsElapsed() / 1e9;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        });
        if (run.status != 0 || first < 0) st.SkipWithError("status failed");
        // Only the time to the first byte is reported; run.seconds goes on to the end of the
        // process.
        st.SetIterationTime(first);
        firsts.push_back(first);
    }
    std::sort(firsts.begin(), firsts.end());
    // After sorting, index 15 / 2 = 7 is the eighth of the fifteen times, the middle one.
    st.counters["median_ms"] = firsts[firsts.size() / 2] * 1000.0;
}
BENCHMARK(BM_CliStatusToFirstByte)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorv

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows; anything left over ends the program with 1
    // before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
