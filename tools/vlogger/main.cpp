// vlogger: plays a ZORV logger on a pseudo-terminal. See README.md.
#include "CommandReader.h"
#include "Control.h"
#include "Faults.h"
#include "Device.h"
#include "SysRoot.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <termios.h>
#include <unistd.h>
#include <vector>

using namespace vlogger;
using namespace std::chrono_literals;

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int sig)
{
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] auto r = write(g_signalPipe[1], &b, 1);
    errno = saved;
}

struct Options {
    std::string root;
    UsbIdentity id;
    DeviceOptions device;
    bool paced = true;
    long baud = 115200;
    int idleMs = 20;
    bool exitOnStdinEof = false;
    bool keepRoot = false;
};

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
        "  --updatable           announce a firmware-updatable model (default)\n"
        "  --no-updatable        announce a model that cannot be updated\n"
        "  --enq-on-connect      send ENQ in front of the first answer\n"
        "  --unpaced             write answers at once instead of at the line rate\n"
        "  --baud N              line rate used for pacing (default 115200, 10 bits a byte)\n"
        "  --idle-ms N           idle gap that ends a variable-length argument (default 20)\n"
        "  --sample-hz N         online-capture sample rate (default 200)\n"
        "  --exit-on-stdin-eof   exit when standard input reaches end of file\n"
        "  --keep-root           leave the root directory behind on exit\n"
        "  --help                this text\n",
        f);
}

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
            if (s.empty() || s.find('/') != std::string::npos || s.find('\n') != std::string::npos) {
                std::fprintf(stderr, "vlogger: bad value for %s\n", a.c_str());
                return 1;
            }
            (a == "--vendor" ? o.id.vendor : a == "--product" ? o.id.product : a == "--serial" ? o.id.serial : o.id.driver) = s;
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
        } else {
            std::fprintf(stderr, "vlogger: unknown option %s\n", a.c_str());
            usage(stderr);
            return 1;
        }
    }
    return 0;
}

// The line at its rate: byte k of a busy stretch cannot have left before
// start + (k + 1) / rate. Bytes go out in chunks of about kChunk once their
// time has come; a late wake-up sends what the wire would have sent
// meanwhile, so the average rate is the line rate however the process is
// scheduled, and nothing is banked while the line is idle.
class Pacer {
public:
    explicit Pacer(double bytesPerSecond) : rate_(bytesPerSecond) {}
    static constexpr double kChunk = 16;

    // `start` is when a new answer could first go on an idle line (it was
    // queued, or the command behind it had crossed): a late wake-up does not
    // delay the answer on the wire.
    void refill(Clock::time_point now, Clock::time_point start)
    {
        if (!busy_) {
            wireFree_ = std::min(start, now);
            busy_ = true;
        }
        now_ = now;
    }
    // How many bytes may go now (0 = wait).
    std::size_t allowance(std::size_t queued) const
    {
        const double sent = std::chrono::duration<double>(now_ - wireFree_).count() * rate_;
        const double need = std::min<double>(kChunk, static_cast<double>(queued));
        if (sent < need)
            return 0;
        return std::min<std::size_t>(queued, static_cast<std::size_t>(sent));
    }
    void spend(std::size_t n)
    {
        wireFree_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(static_cast<double>(n) / rate_));
    }
    // Everything queued has left: the line goes idle.
    void idle() { busy_ = false; }
    Clock::time_point readyAt(std::size_t queued, Clock::time_point start) const
    {
        const double need = std::min<double>(kChunk, static_cast<double>(queued));
        return (busy_ ? wireFree_ : start) + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(need / rate_));
    }

private:
    double rate_;
    bool busy_ = false;
    Clock::time_point wireFree_{};  // when the bytes sent so far have left the wire
    Clock::time_point now_{};
};

void writeAll(int fd, std::string_view s)
{
    while (!s.empty()) {
        const ssize_t n = write(fd, s.data(), s.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        s.remove_prefix(static_cast<std::size_t>(n));
    }
}

class App {
public:
    explicit App(Options o) : opt_(std::move(o)), reader_(std::chrono::milliseconds(opt_.idleMs)), pacer_(static_cast<double>(opt_.baud) / 10.0) {}
    int run();

private:
    bool setup();
    void cleanup();
    void onMasterReadable(Clock::time_point now);
    void onControlReadable();
    void runControl(const std::string& line);
    void handleTokens(std::vector<Token>& tokens, Clock::time_point now);
    void flushOutput(Clock::time_point now);
    void writeState();
    std::size_t queued() const { return out_.size() - outHead_; }
    // Queues bytes for the host; false (nothing queued) when the queue is full.
    bool enqueue(std::string_view bytes, Clock::time_point now)
    {
        if (queued() + bytes.size() > kMaxQueued)
            return false;
        if (queued() == 0 && !bytes.empty())
            queuedAt_ = now;
        out_ += bytes;
        return true;
    }

    Options opt_;
    CommandReader reader_;
    Device device_;
    SysRoot root_;
    Pacer pacer_;
    PauseJitter jitter_;  // random pauses inside answers (control "jitter")
    Clock::time_point jitterUntil_{};
    int master_ = -1, slaveHold_ = -1, control_ = -1, transcript_ = -1, transcriptLog_ = -1;
    int loaded_ = -1;  // <root>/loaded: the lines of firmware transfers
    // Paced: an answer starts once the command's bytes would have crossed
    // the line (a pty delivers them at once); the pacer then gives each of
    // the answer's own bytes its time.
    Clock::time_point holdUntil_{};
    Clock::time_point queuedAt_{};  // when the queue last went from empty to not
    Clock::duration lineTime(std::size_t bytes) const
    {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(static_cast<double>(bytes) * 10.0 / opt_.baud));
    }
    std::string slavePath_;
    std::string stateWritten_;  // the state file's text as last written
    std::string out_;
    std::size_t outHead_ = 0;
    bool blocked_ = false;  // the pty's buffer is full: wait for POLLOUT
    bool quit_ = false;
    bool dirty_ = true;
    std::optional<Clock::time_point> stateDueAt_;  // the deferred state write
    static constexpr auto kStateDelay = std::chrono::milliseconds(1);
    LineCollector controlLines_;
    Clock::time_point masterBackoff_{};
    long dropped_ = 0;
    long controls_ = 0;  // control lines carried out

    static constexpr std::size_t kMaxQueued = 16u << 20;
};

bool App::setup()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        std::fprintf(stderr, "vlogger: cannot create a pseudo-terminal: %s\n", std::strerror(errno));
        return false;
    }
    const char* name = ptsname(master_);
    if (!name) {
        std::fprintf(stderr, "vlogger: ptsname: %s\n", std::strerror(errno));
        return false;
    }
    slavePath_ = name;
    // Keep one descriptor of the slave open for the whole run and never read
    // it: the host closes and reopens the port all the time, and with no slave
    // open the master would only report EIO. What we write while the host's
    // port is closed waits in the slave's input queue.
    slaveHold_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slaveHold_ < 0) {
        std::fprintf(stderr, "vlogger: cannot open %s: %s\n", slavePath_.c_str(), std::strerror(errno));
        return false;
    }
    termios tio{};
    if (tcgetattr(slaveHold_, &tio) == 0) {
        cfmakeraw(&tio);
        cfsetispeed(&tio, B115200);
        cfsetospeed(&tio, B115200);
        tcsetattr(slaveHold_, TCSANOW, &tio);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slaveHold_, F_SETFD, FD_CLOEXEC);

    std::string error;
    if (!root_.create(opt_.root, opt_.id, slavePath_, error)) {
        std::fprintf(stderr, "vlogger: %s\n", error.c_str());
        return false;
    }
    const auto root = root_.root();
    const std::string controlPath = (root / "control").string();
    if (mkfifo(controlPath.c_str(), 0600) != 0) {
        std::fprintf(stderr, "vlogger: mkfifo %s: %s\n", controlPath.c_str(), std::strerror(errno));
        return false;
    }
    // Read-write, so that the FIFO never reports end of file between writers.
    control_ = open(controlPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    transcript_ = open((root / "transcript").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    transcriptLog_ = open((root / "transcript.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    loaded_ = open((root / "loaded").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (control_ < 0 || transcript_ < 0 || transcriptLog_ < 0 || loaded_ < 0) {
        std::fprintf(stderr, "vlogger: cannot open files in %s: %s\n", root.c_str(), std::strerror(errno));
        return false;
    }

    std::time_t t = std::time(nullptr);
    std::tm lt{};
    localtime_r(&t, &lt);
    CivilTime now{lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec};
    device_ = Device(opt_.device, now);
    writeState();
    return true;
}

void App::cleanup()
{
    for (int* fd : {&master_, &slaveHold_, &control_, &transcript_, &transcriptLog_, &loaded_}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
    if (!opt_.keepRoot)
        root_.remove();
}

void App::writeState()
{
    if (root_.root().empty())
        return;
    std::string text = device_.stateText();
    text += "plugged=" + std::string(root_.plugged() ? "1" : "0") + "\n";
    text += "paced=" + std::string(opt_.paced ? "1" : "0") + "\n";
    text += "jitter=" + std::to_string(jitter_.maxMs()) + "\n";
    text += "queued=" + std::to_string(queued()) + "\n";
    text += "dropped=" + std::to_string(dropped_) + "\n";
    text += "controls=" + std::to_string(controls_) + "\n";
    text += "pty=" + slavePath_ + "\n";
    if (text == stateWritten_) {
        dirty_ = false;
        stateDueAt_.reset();
        return;  // unchanged: spare the file system on every record
    }
    const auto tmp = root_.root() / "state.tmp";
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    writeAll(fd, text);
    close(fd);
    std::rename(tmp.c_str(), (root_.root() / "state").c_str());
    stateWritten_ = std::move(text);
    dirty_ = false;
    stateDueAt_.reset();
}

void App::handleTokens(std::vector<Token>& tokens, Clock::time_point now)
{
    for (const Token& t : tokens) {
        writeAll(transcriptLog_, t.logText() + "\n");
        const std::string answer = device_.handle(t, now);
        if (!enqueue(answer, now))
            ++dropped_;  // the host stopped reading long ago
        dirty_ = true;
    }
    tokens.clear();
    if (const std::string got = device_.transfer().takeReceived(); !got.empty())
        writeAll(loaded_, got);
    if (device_.transfer().died())
        quit_ = true;
}

void App::onMasterReadable(Clock::time_point now)
{
    char buf[4096];
    std::vector<Token> tokens;
    for (int rounds = 0; rounds < 16; ++rounds) {
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) {
            writeAll(transcript_, std::string_view(buf, static_cast<std::size_t>(n)));
            if (opt_.paced)
                holdUntil_ = std::max(holdUntil_, now) + lineTime(static_cast<std::size_t>(n));
            reader_.feed(std::string_view(buf, static_cast<std::size_t>(n)), now, tokens);
            handleTokens(tokens, now);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EIO)  // no slave open (cannot happen while we hold one)
            masterBackoff_ = now + 20ms;
        break;
    }
}

void App::runControl(const std::string& line)
{
    const ControlLine c = splitControlLine(line);
    std::string error;
    if (c.verb.empty()) {
        return;
    } else if (c.verb == "quit") {
        quit_ = true;
    } else if (c.verb == "unplug") {
        if (!root_.unplug(error))
            std::fprintf(stderr, "vlogger: %s\n", error.c_str());
    } else if (c.verb == "plug") {
        if (!root_.plug(error))
            std::fprintf(stderr, "vlogger: %s\n", error.c_str());
    } else if (c.verb == "silent") {
        if (c.rest == "on" || c.rest == "off")
            device_.setSilent(c.rest == "on");
        else
            std::fprintf(stderr, "vlogger: silent on|off\n");
    } else if (c.verb == "pace") {
        if (c.rest == "on" || c.rest == "off")
            opt_.paced = c.rest == "on";
        else
            std::fprintf(stderr, "vlogger: pace on|off\n");
    } else if (c.verb == "send") {
        const std::string bytes = unescape(c.rest);
        if (queued() + bytes.size() <= kMaxQueued)
            out_ += bytes;
    } else if (c.verb == "pull") {  // the cable pulled: gone, quiet, and what was on its way lost
        if (!root_.unplug(error))
            std::fprintf(stderr, "vlogger: %s\n", error.c_str());
        device_.setSilent(true);
        out_.clear();
        outHead_ = 0;
    } else if (c.verb == "baud") {
        if (const std::optional<long> rate = parseLineRate(c.rest)) {
            opt_.baud = *rate;
            pacer_ = Pacer(static_cast<double>(*rate) / 10.0);
        } else {
            std::fprintf(stderr, "vlogger: baud 300-4000000\n");
        }
    } else if (c.verb == "jitter") {
        if (!jitter_.configure(c.rest, error))
            std::fprintf(stderr, "vlogger: %s\n", error.c_str());
    } else if (c.verb == "enq") {
        device_.armEnq();
    } else if (c.verb == "set") {
        const ControlLine kv = splitControlLine(c.rest);
        if (!device_.set(kv.verb, kv.rest, error))
            std::fprintf(stderr, "vlogger: %s\n", error.c_str());
    } else {
        std::fprintf(stderr, "vlogger: unknown control command: %s\n", c.verb.c_str());
    }
    ++controls_;
    dirty_ = true;
}

void App::onControlReadable()
{
    char buf[4096];
    std::vector<std::string> lines;
    for (int rounds = 0; rounds < 16; ++rounds) {
        const ssize_t n = read(control_, buf, sizeof buf);
        if (n > 0) {
            controlLines_.feed(std::string_view(buf, static_cast<std::size_t>(n)), lines);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    for (const std::string& l : lines)
        runControl(l);
}

void App::flushOutput(Clock::time_point now)
{
    if (opt_.paced && now < holdUntil_)
        return;
    if (jitter_.on() && now < jitterUntil_)
        return;
    while (queued() > 0 && !blocked_) {
        std::size_t n = queued();
        if (opt_.paced) {
            pacer_.refill(now, std::max(queuedAt_, holdUntil_));
            n = pacer_.allowance(n);
            if (n == 0)
                break;
        } else {
            n = std::min<std::size_t>(n, 65536);
        }
        if (jitter_.on())
            n = jitter_.nextPiece(n);
        const ssize_t w = write(master_, out_.data() + outHead_, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            blocked_ = true;  // EAGAIN: the slave's input queue is full
            break;
        }
        outHead_ += static_cast<std::size_t>(w);
        if (jitter_.on()) {
            jitterUntil_ = now + jitter_.nextPause();
            break;  // the rest after the pause
        }
        if (opt_.paced) {
            pacer_.spend(static_cast<std::size_t>(w));
            break;  // one chunk per turn; the next when its time has come
        }
        if (static_cast<std::size_t>(w) < n) {
            blocked_ = true;
            break;
        }
    }
    if (outHead_ == out_.size()) {
        pacer_.idle();
        if (!out_.empty())
            dirty_ = true;  // the state file shows queued=0 once all has left
        out_.clear();
        outHead_ = 0;
    } else if (outHead_ > 65536) {
        out_.erase(0, outHead_);
        outHead_ = 0;
    }
}

int App::run()
{
    if (pipe2(g_signalPipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return 1;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    if (!setup()) {
        cleanup();
        return 1;
    }
#ifdef __linux__
    prctl(PR_SET_TIMERSLACK, 1UL);  // paced answers leave on time, not up to 50 us late
#endif
    std::printf("ZORV_SYSROOT=%s\nPTY=%s\n", root_.root().c_str(), slavePath_.c_str());
    std::fflush(stdout);

    std::vector<Token> tokens;
    while (!quit_) {
        auto now = Clock::now();
        reader_.expire(now, tokens);
        handleTokens(tokens, now);
        enqueue(device_.tick(now), now);
        if (device_.takeStateChanged())
            dirty_ = true;
        // The state file is current before the answer that follows from it
        // leaves, so a test that has read an answer may read the state at once.
        if (dirty_ && (queued() > 0 || (stateDueAt_ && now >= *stateDueAt_)))
            writeState();
        flushOutput(now);
        // What changed as the answer left (the queue emptied) is written a
        // little later: the host usually answers at once, and its bytes
        // should not wait behind the file system.
        if (dirty_ && !stateDueAt_)
            stateDueAt_ = now + kStateDelay;

        std::optional<Clock::time_point> wake;
        auto consider = [&](std::optional<Clock::time_point> t) {
            if (t && (!wake || *t < *wake))
                wake = t;
        };
        consider(reader_.deadline());
        if (dirty_)
            consider(stateDueAt_);
        consider(device_.nextTick());
        if (queued() > 0 && !blocked_ && opt_.paced)
            consider(pacer_.readyAt(queued(), std::max(queuedAt_, holdUntil_)));
        if (masterBackoff_ > now)
            consider(masterBackoff_);
        if (queued() > 0 && !blocked_ && jitter_.on())
            consider(jitterUntil_);

        pollfd fds[4];
        nfds_t nfds = 0;
        fds[nfds++] = {g_signalPipe[0], POLLIN, 0};
        fds[nfds++] = {control_, POLLIN, 0};
        const nfds_t masterIdx = nfds;
        const bool masterPolled = masterBackoff_ <= now;
        if (masterPolled) {
            short ev = POLLIN;
            if (blocked_)
                ev |= POLLOUT;
            fds[nfds++] = {master_, ev, 0};
        }
        const nfds_t stdinIdx = nfds;
        if (opt_.exitOnStdinEof)
            fds[nfds++] = {STDIN_FILENO, POLLIN, 0};

        timespec ts{};
        timespec* tsp = nullptr;
        now = Clock::now();  // the state file may have taken a while
        if (wake) {
            const auto d = std::max(Clock::duration::zero(), *wake - now);
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
            ts.tv_sec = static_cast<time_t>(ns / 1000000000);
            ts.tv_nsec = static_cast<long>(ns % 1000000000);
            tsp = &ts;
        }
        const int r = ppoll(fds, nfds, tsp, nullptr);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            std::fprintf(stderr, "vlogger: poll: %s\n", std::strerror(errno));
            break;
        }
        now = Clock::now();
        if (fds[0].revents & POLLIN)
            quit_ = true;
        if (fds[1].revents & POLLIN)
            onControlReadable();
        if (masterPolled) {
            const short rev = fds[masterIdx].revents;
            if (rev & POLLOUT)
                blocked_ = false;
            if (rev & (POLLIN | POLLHUP | POLLERR))
                onMasterReadable(now);
        }
        if (opt_.exitOnStdinEof && (fds[stdinIdx].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buf[256];
            const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
                quit_ = true;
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
    if (rc != 0)
        return rc < 0 ? 0 : rc;
    App app(std::move(o));
    return app.run();
}
