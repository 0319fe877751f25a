// vlogger: plays a ZORV logger on a pseudo-terminal. See README.md.
#include "Logger.h"
#include "SysRoot.h"

#include <fcntl.h>
#include <poll.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <unistd.h>
#include <vector>

using namespace vlogger;

namespace {

// Carries a signal from the handler to the loop in App::run(): the read end is polled there and is
// never drained, because one byte already ends the loop.
int g_signalPipe[2] = {-1, -1};

// Uses write() because it may be called in a signal handler. errno is put back, as the handler can
// run between a failed call and the code that reads its errno. The pipe does not block, so a full
// one just drops the byte, and the bytes already in it wake the loop.
void onSignal(int sig)
{
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] auto r = write(g_signalPipe[1], &b, 1);
    errno = saved;
}

// The defaults stand unless parseOptions() replaces them; an option given twice keeps its last
// value.
struct Options {
    std::string root;
    UsbIdentity id;
    DeviceOptions device;
    bool paced = true;
    long baud = 115200;
    int idleMs = 20;
    bool exitOnStdinEof = false;
    bool keepRoot = false;
    int loggers = 1;  // the fleet's size
};

constexpr int kMaxLoggers = 32;

void usage(FILE* f)
{
    std::fputs(
        "usage: vlogger [options]\n"
        "  --root DIR            system root to create (default: a new directory under $TMPDIR)\n"
        "  --vendor HEX          USB vendor id (default 0fe3)\n"
        "  --product HEX         USB product id (default 6002)\n"
        "  --serial TEXT         USB serial number (default 00000001)\n"
        "  --driver NAME         usb-serial driver name (default ftdi_sio)\n"
        "  --model M             10, 20, 50, 00 or 02 (default 10)\n"
        "  --count N             record count reported and downloaded (default 120)\n"
        "  --scenario S          what the recording holds: transport (default), rest,\n"
        "                        drop-test, or pattern (a fixed test pattern)\n"
        "  --seed N              seed of the recording's generator, 0-4294967295 (default 1;\n"
        "                        logger k of a fleet: N + k)\n"
        "  --updatable           announce a firmware-updatable model (default)\n"
        "  --no-updatable        announce a model that cannot be updated\n"
        "  --enq-on-connect      send ENQ in front of the first answer\n"
        "  --unpaced             write answers at once instead of at the line rate\n"
        "  --baud N              line rate used for pacing (default 115200, 10 bits a byte)\n"
        "  --idle-ms N           idle gap that ends a variable-length argument (default 20)\n"
        "  --sample-hz N         online-capture sample rate (default 200)\n"
        "  --exit-on-stdin-eof   exit when standard input reaches end of file\n"
        "  --keep-root           leave the root directory behind on exit\n"
        "  --loggers N           loggers to publish in the root, 1-32 (default 1); logger k\n"
        "                        is ttyUSB<k>, unit k+1, serial k+1 in 8 digits (logger 0:\n"
        "                        --serial), its files under <root>/ttyUSB<k>/ (logger 0: <root>/)\n"
        "  --help                this text\n",
        f);
}

// The whole text must be a decimal number from lo to hi, so "12x" and "" both fail, and out is
// written only on success. errno is cleared first because strtol sets it on overflow but never
// resets it.
bool parseLong(const char* s, long lo, long hi, long& out)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (errno || !end || *end || end == s || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

// Returns 0 to go on, otherwise the exit code (1 bad usage, -1 help shown).
int parseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "vlogger: %s needs a value\n", a.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        long n = 0;
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return -1;
        } else if (a == "--root") {
            if (!value(v))
                return 1;
            o.root = v;
        } else if (a == "--vendor" || a == "--product" || a == "--serial" || a == "--driver") {
            if (!value(v))
                return 1;
            std::string s = v;
            // The driver name becomes a path component and the others one-line files, so a slash
            // or a line break would spoil the tree.
            if (s.empty() || s.find('/') != std::string::npos || s.find('\n') != std::string::npos) {
                std::fprintf(stderr, "vlogger: bad value for %s\n", a.c_str());
                return 1;
            }
            (a == "--vendor"    ? o.id.vendor
             : a == "--product" ? o.id.product
             : a == "--serial"  ? o.id.serial
                                : o.id.driver) = s;
        } else if (a == "--model") {
            if (!value(v))
                return 1;
            const std::string m = v;
            if (m != "10" && m != "20" && m != "50" && m != "00" && m != "02") {
                std::fprintf(stderr, "vlogger: --model takes 10, 20, 50, 00 or 02\n");
                return 1;
            }
            o.device.model = m;
        } else if (a == "--count") {
            if (!value(v) || !parseLong(v, -999999, 999999, n)) {
                std::fprintf(stderr, "vlogger: bad --count\n");
                return 1;
            }
            o.device.count = static_cast<int>(n);
        } else if (a == "--scenario") {
            if (!value(v) || !scenarioFromName(v)) {
                std::fprintf(stderr, "vlogger: --scenario takes transport, rest, drop-test or pattern\n");
                return 1;
            }
            o.device.scenario = *scenarioFromName(v);
        } else if (a == "--seed") {
            if (!value(v) || !parseLong(v, 0, 4294967295L, n)) {
                std::fprintf(stderr, "vlogger: bad --seed\n");
                return 1;
            }
            o.device.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--updatable") {
            o.device.updatable = true;
        } else if (a == "--no-updatable") {
            o.device.updatable = false;
        } else if (a == "--enq-on-connect") {
            o.device.enqOnConnect = true;
        } else if (a == "--unpaced") {
            o.paced = false;
        } else if (a == "--baud") {
            if (!value(v) || !parseLong(v, 300, 10000000, n)) {
                std::fprintf(stderr, "vlogger: bad --baud\n");
                return 1;
            }
            o.baud = n;
        } else if (a == "--idle-ms") {
            if (!value(v) || !parseLong(v, 1, 10000, n)) {
                std::fprintf(stderr, "vlogger: bad --idle-ms\n");
                return 1;
            }
            o.idleMs = static_cast<int>(n);
        } else if (a == "--sample-hz") {
            if (!value(v) || !parseLong(v, 1, 10000, n)) {
                std::fprintf(stderr, "vlogger: bad --sample-hz\n");
                return 1;
            }
            o.device.sampleHz = static_cast<int>(n);
        } else if (a == "--exit-on-stdin-eof") {
            o.exitOnStdinEof = true;
        } else if (a == "--keep-root") {
            o.keepRoot = true;
        } else if (a == "--loggers") {
            if (!value(v) || !parseLong(v, 1, kMaxLoggers, n)) {
                std::fprintf(stderr, "vlogger: --loggers takes a number from 1 to %d\n", kMaxLoggers);
                return 1;
            }
            o.loggers = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "vlogger: unknown option %s\n", a.c_str());
            usage(stderr);
            return 1;
        }
    }
    return 0;
}

// What logger k of the fleet starts with: the options, with its own port,
// serial number, unit number and directory.
LoggerSetup setupFor(const Options& o, int k, const std::filesystem::path& root)
{
    LoggerSetup s;
    s.index = k;
    s.dir = k == 0 ? root : root / ("ttyUSB" + std::to_string(k));
    s.id = o.id;
    s.device = o.device;
    // Logger 0 keeps the options as given. Logger 3, for example, gets serial "00000004", unit 4
    // and the seed plus 3; the unsigned sum wraps, so seed 4294967295 gives logger 1 the seed 0.
    if (k > 0) {
        char serial[16];
        std::snprintf(serial, sizeof serial, "%08d", k + 1);
        s.id.serial = serial;
        s.device.unit = k + 1;
        s.device.seed = o.device.seed + static_cast<std::uint32_t>(k);  // each logger its own journey
    }
    s.paced = o.paced;
    s.baud = o.baud;
    s.idleMs = o.idleMs;
    return s;
}

// Owns the root and the loggers from setup() to cleanup(). run() calls both, and cleanup() also
// after a setup() that failed halfway.
class App {
public:
    explicit App(Options o) : opt_(std::move(o)) {}
    int run();

private:
    bool setup();
    void cleanup();

    Options opt_;
    SysRoot root_;
    std::vector<std::unique_ptr<Logger>> loggers_;
};

bool App::setup()
{
    std::string error;
    if (!root_.create(opt_.root, error)) {
        std::fprintf(stderr, "vlogger: %s\n", error.c_str());
        return false;
    }
    for (int k = 0; k < opt_.loggers; ++k) {
        // The logger joins the list before it is opened, so cleanup() closes it too if open()
        // fails.
        loggers_.push_back(std::make_unique<Logger>(setupFor(opt_, k, root_.root())));
        if (!loggers_.back()->open(root_.root(), error)) {
            std::fprintf(stderr, "vlogger: %s\n", error.c_str());
            return false;
        }
    }
    return true;
}

// The loggers close while the root still stands; only then is it removed. If the root was never
// created, remove() does nothing.
void App::cleanup()
{
    for (auto& l : loggers_)
        l->close();
    if (!opt_.keepRoot)
        root_.remove();
}

// Runs the fleet until a signal, a logger's quit request, the end of standard input (if asked for)
// or a failing poll ends it. In each round the loggers work first, then the loop sleeps in
// ppoll(), then each logger is handed what arrived.
int App::run()
{
    // The pipe comes before the handlers, which write to it, and the handlers before setup(): a
    // signal during setup waits in the pipe and ends the loop at its first poll, so cleanup()
    // still runs.
    if (pipe2(g_signalPipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return 1;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &sa, nullptr);
    // Without this, writing to a closed pipe would kill the process before cleanup().
    std::signal(SIGPIPE, SIG_IGN);

    if (!setup()) {
        cleanup();
        return 1;
    }
#ifdef __linux__
    prctl(PR_SET_TIMERSLACK, 1UL);  // paced answers leave on time, not up to 50 us late
#endif
    std::printf("ZORV_SYSROOT=%s\nPTY=%s\n", root_.root().c_str(), loggers_[0]->pty().c_str());
    for (std::size_t k = 1; k < loggers_.size(); ++k)
        std::printf("PTY%zu=%s\n", k, loggers_[k]->pty().c_str());
    // Standard output is block-buffered when it goes to a pipe; without the flush a reader waiting
    // for these lines could get nothing until exit.
    std::fflush(stdout);

    // One loop for the whole fleet: each logger keeps its own line, and the
    // loop sleeps until the earliest moment any of them has work.
    auto quitRequested = [&] {
        for (const auto& l : loggers_)
            if (l->quitRequested())
                return true;
        return false;
    };
    std::vector<pollfd> fds;
    bool quit = false;
    while (!quit && !quitRequested()) {
        // Ends as the earliest time any logger asks for; it stays empty if none does, and the loop
        // then waits for input alone.
        std::optional<Clock::time_point> wake;
        for (auto& l : loggers_) {
            const auto now = Clock::now();  // a state file written before may have taken a while
            l->work(now);
            const auto t = l->wakeAt(now);
            if (t && (!wake || *t < *wake))
                wake = t;
        }
        // A quit request raised during work() must not wait for the sleep below to end.
        if (quitRequested())
            break;

        const auto now = Clock::now();
        fds.clear();
        // The order is fixed: the signal pipe is fds[0], and standard input, when watched, is
        // fds[1]. The checks after ppoll() rely on these places; the loggers' entries follow, and
        // the list is rebuilt in each round.
        fds.push_back({g_signalPipe[0], POLLIN, 0});
        if (opt_.exitOnStdinEof)
            fds.push_back({STDIN_FILENO, POLLIN, 0});
        for (auto& l : loggers_)
            l->addPollFds(fds, now);

        // A null timeout lets ppoll() wait without limit. A wake time already past becomes zero,
        // since a negative timeout is an error. 1.5 s is 1500000000 ns and splits into tv_sec 1
        // and tv_nsec 500000000.
        timespec ts{};
        timespec* tsp = nullptr;
        if (wake) {
            const auto d = std::max(Clock::duration::zero(), *wake - now);
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
            ts.tv_sec = static_cast<time_t>(ns / 1000000000);
            ts.tv_nsec = static_cast<long>(ns % 1000000000);
            tsp = &ts;
        }
        const int r = ppoll(fds.data(), fds.size(), tsp, nullptr);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            std::fprintf(stderr, "vlogger: poll: %s\n", std::strerror(errno));
            break;
        }
        const auto after = Clock::now();
        // quit only stops the next round: the loggers still handle what this poll returned.
        if (fds[0].revents & POLLIN)
            quit = true;
        for (auto& l : loggers_)
            l->onPoll(fds, after);
        // fds[1] is standard input only with this option, so the option is tested first. A closed
        // pipe can report POLLHUP without POLLIN. What is read is thrown away; only a read of 0
        // bytes, or an error other than EINTR and EAGAIN, ends the run.
        if (opt_.exitOnStdinEof && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buf[256];
            const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
                quit = true;
        }
    }
    cleanup();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    const int rc = parseOptions(argc, argv, o);
    // Help (-1) exits with 0, bad usage with 1; in both cases no root has been created yet.
    if (rc != 0)
        return rc < 0 ? 0 : rc;
    App app(std::move(o));
    return app.run();
}
