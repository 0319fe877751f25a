/*
 * Runs one simulated logger behind a pseudo-terminal as non-blocking steps of a poll loop. In each
 * turn work() does what is due, wakeAt() and addPollFds() say how long and on what to sleep, and
 * onPoll() takes in what arrived. Host bytes pass through reader_ as tokens to device_, whose
 * answers collect in out_ until flushOutput() sends them at the line's pace. Lines from the
 * control FIFO change the same state through runControl(). Two flags link the steps: dirty_ asks
 * for a new state file, and blocked_ holds output back until the terminal takes bytes again.
 */
#include "Logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace vlogger {

using namespace std::chrono_literals;

namespace {

// Repeats write() until s is used up, since one call may take just a part, and tries again when a
// signal interrupts it. Any other failure drops the rest without a report, so a full disk costs
// transcript text but does not stop the logger.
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

}  // namespace

// A byte takes ten bit times on the line, so 115200 baud gives the pacer 11520 bytes a second.
// setup_ has to stay declared before reader_ and pacer_ in the class, because both are initialised
// from it.
Logger::Logger(LoggerSetup setup)
    : setup_(std::move(setup)),
      reader_(std::chrono::milliseconds(setup_.idleMs)),
      pacer_(static_cast<double>(setup_.baud) / 10.0)
{
}

// On failure, descriptors already opened stay in master_ and slaveHold_ for the caller to release:
// runControl() does so with closePty(), and after a failed open() it is left to close().
bool Logger::openPty(std::string& error)
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    const char* name = ptsname(master_);
    if (!name) {
        error = std::string("ptsname: ") + std::strerror(errno);
        return false;
    }
    // ptsname() returns a buffer that a later call may overwrite, so the name is copied at once.
    slavePath_ = name;
    // Keep one descriptor of the slave open for the whole run and never read
    // it: the host closes and reopens the port all the time, and with no slave
    // open the master would only report EIO. What we write while the host's
    // port is closed waits in the slave's input queue.
    slaveHold_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slaveHold_ < 0) {
        error = "cannot open " + slavePath_ + ": " + std::strerror(errno);
        return false;
    }
    // In its default mode the terminal would echo our answers back to us as if the host had sent
    // them, hold input until a line ends and translate characters.
    termios tio{};
    if (tcgetattr(slaveHold_, &tio) == 0) {
        cfmakeraw(&tio);
        cfsetispeed(&tio, B115200);
        cfsetospeed(&tio, B115200);
        tcsetattr(slaveHold_, TCSANOW, &tio);
    }
    // onMasterReadable() and flushOutput() both rely on EAGAIN to learn that they must stop; a
    // blocking master would stall the whole poll loop.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slaveHold_, F_SETFD, FD_CLOEXEC);
    return true;
}

void Logger::closePty()
{
    for (int* fd : {&master_, &slaveHold_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    // The mark belongs to the old pair's full queue; a new pseudo-terminal starts with an empty
    // one.
    blocked_ = false;
}

bool Logger::open(const std::filesystem::path& root, std::string& error)
{
    // The pseudo-terminal comes first because the port is built from the slave's path.
    if (!openPty(error))
        return false;
    port_ = UsbPort(root, setup_.index, slavePath_);
    if (!port_.create(setup_.id, error))
        return false;
    const auto& dir = setup_.dir;
    std::error_code ec;
    // ec is not looked at: if the directory is missing, mkfifo() below fails and supplies the
    // message. mkfifo() also fails when the name exists, so the directory must not hold a control
    // entry from an earlier run.
    std::filesystem::create_directories(dir, ec);
    const std::string controlPath = (dir / "control").string();
    if (mkfifo(controlPath.c_str(), 0600) != 0) {
        error = "mkfifo " + controlPath + ": " + std::strerror(errno);
        return false;
    }
    // Read-write, so that the FIFO never reports end of file between writers.
    control_ = ::open(controlPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    transcript_ = ::open((dir / "transcript").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    transcriptLog_ = ::open((dir / "transcript.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    loaded_ = ::open((dir / "loaded").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (control_ < 0 || transcript_ < 0 || transcriptLog_ < 0 || loaded_ < 0) {
        error = "cannot open files in " + dir.string() + ": " + std::strerror(errno);
        return false;
    }

    std::time_t t = std::time(nullptr);
    std::tm lt{};
    localtime_r(&t, &lt);
    // struct tm counts years from 1900 and months from 0: March 2024 arrives as 124 and 2.
    CivilTime now{lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec};
    device_ = Device(setup_.device, now);
    // Comes last, so that the state is first written when the FIFO and the transcripts are already
    // open.
    writeState();
    return true;
}

void Logger::close()
{
    for (int* fd : {&master_, &slaveHold_, &control_, &transcript_, &transcriptLog_, &loaded_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

// Takes the bytes whole or not at all, so a full queue does not cut an answer short. The limit of
// 16 MiB counts unsent bytes, not the sent prefix still lying in out_. queuedAt_ moves when the
// queue was empty, because the pacer counts an answer's line time from there.
bool Logger::enqueue(std::string_view bytes, Clock::time_point now)
{
    if (queued() + bytes.size() > kMaxQueued)
        return false;
    if (queued() == 0 && !bytes.empty())
        queuedAt_ = now;
    out_ += bytes;
    return true;
}

// Ten bits a byte: 1152 bytes at 115200 baud take 0.1 s.
Clock::duration Logger::lineTime(std::size_t bytes) const
{
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(bytes) * 10.0 / static_cast<double>(setup_.baud)));
}

void Logger::writeState()
{
    if (control_ < 0)
        return;  // not opened
    std::string text = device_.stateText();
    text += "plugged=" + std::string(port_.plugged() ? "1" : "0") + "\n";
    text += "paced=" + std::string(setup_.paced ? "1" : "0") + "\n";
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
    // Written beside the real file and renamed over it, so that a reader finds the old text or the
    // new, not half of one.
    const auto tmp = setup_.dir / "state.tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    writeAll(fd, text);
    ::close(fd);
    std::rename(tmp.c_str(), (setup_.dir / "state").c_str());
    stateWritten_ = std::move(text);
    dirty_ = false;
    stateDueAt_.reset();
}

// Logs a token before the device acts on it and leaves the list empty for the caller's next round.
// work() may pass an empty list; that still collects transfer lines and notices a device that
// died.
void Logger::handleTokens(std::vector<Token>& tokens, Clock::time_point now)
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

// Reads at most 16 times 4096 bytes a call, so that a host that keeps sending cannot hold the loop
// away from the other loggers. What is left makes the descriptor ready again at the next poll.
void Logger::onMasterReadable(Clock::time_point now)
{
    char buf[4096];
    std::vector<Token> tokens;
    for (int rounds = 0; rounds < 16; ++rounds) {
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) {
            writeAll(transcript_, std::string_view(buf, static_cast<std::size_t>(n)));
            // Consecutive reads add up: two of 576 bytes at the same moment, on an idle line at
            // 115200 baud, hold the answer for 50 ms each, 100 ms together. max() starts from now
            // once the earlier bytes have crossed.
            if (setup_.paced)
                holdUntil_ = std::max(holdUntil_, now) + lineTime(static_cast<std::size_t>(n));
            reader_.feed(std::string_view(buf, static_cast<std::size_t>(n)), now, tokens);
            handleTokens(tokens, now);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Without the pause a hung-up master would be ready again at once and the loop would spin;
        // addPollFds() leaves it out until this time.
        if (n < 0 && errno == EIO)  // no slave open (cannot happen while we hold one)
            masterBackoff_ = now + 20ms;
        break;
    }
}

void Logger::runControl(const std::string& line)
{
    const ControlLine c = splitControlLine(line);
    std::string error;
    if (c.verb.empty()) {
        return;
    } else if (c.verb == "quit") {
        quit_ = true;
    } else if (c.verb == "unplug") {
        if (!port_.unplug(error))
            std::fprintf(stderr, "vlogger: %s\n", error.c_str());
    } else if (c.verb == "plug") {
        if (master_ < 0) {  // after a hang-up: a new pseudo-terminal behind the same port
            if (!openPty(error)) {
                std::fprintf(stderr, "vlogger: %s\n", error.c_str());
                // Puts master_ back to -1, so the plug() below is skipped and the next "plug"
                // tries again.
                closePty();
            } else {
                // The new slave may have another name, so the port learns it before it is plugged
                // in.
                port_.setSlavePath(slavePath_);
            }
        }
        if (master_ >= 0 && !port_.plug(error))
            std::fprintf(stderr, "vlogger: %s\n", error.c_str());
    } else if (c.verb == "silent") {
        if (c.rest == "on" || c.rest == "off")
            device_.setSilent(c.rest == "on");
        else
            std::fprintf(stderr, "vlogger: silent on|off\n");
    } else if (c.verb == "pace") {
        if (c.rest == "on" || c.rest == "off")
            setup_.paced = c.rest == "on";
        else
            std::fprintf(stderr, "vlogger: pace on|off\n");
    } else if (c.verb == "send") {
        const std::string bytes = unescape(c.rest);
        if (queued() + bytes.size() <= kMaxQueued)
            out_ += bytes;
    } else if (c.verb == "pull") {  // the cable pulled: gone, quiet, and what was on its way lost
        if (!port_.unplug(error))
            std::fprintf(stderr, "vlogger: %s\n", error.c_str());
        // The plug branch does not undo this; "silent off" is a separate command.
        device_.setSilent(true);
        out_.clear();
        outHead_ = 0;
    } else if (c.verb == "hangup") {  // the USB device gone with the port open: the host's port fails
        if (!port_.unplug(error))
            std::fprintf(stderr, "vlogger: %s\n", error.c_str());
        device_.setSilent(true);
        out_.clear();
        outHead_ = 0;
        // A half-received command must not run together with the first bytes after the next plug.
        reader_ = CommandReader(std::chrono::milliseconds(setup_.idleMs));
        closePty();
    } else if (c.verb == "baud") {
        if (const std::optional<long> rate = parseLineRate(c.rest)) {
            // Both change together: lineTime() times the host's bytes by setup_.baud, pacer_ times
            // the answers by its own rate. 9600 baud gives 960 bytes a second.
            setup_.baud = *rate;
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
    // Failed and unknown commands count too, blank lines do not: the number shows that a line was
    // consumed, not that it worked.
    ++controls_;
    dirty_ = true;
}

void Logger::onControlReadable()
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

void Logger::flushOutput(Clock::time_point now)
{
    if (master_ < 0)
        return;  // hung up: nobody to write to
    if (setup_.paced && now < holdUntil_)
        return;
    if (jitter_.on() && now < jitterUntil_)
        return;
    while (queued() > 0 && !blocked_) {
        std::size_t n = queued();
        if (setup_.paced) {
            // The start counts at the beginning of a busy stretch: the later of the queue filling
            // and the command having crossed. At 11520 bytes a second a chunk of 16 is due about
            // 1.4 ms after it.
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
        if (setup_.paced) {
            pacer_.spend(static_cast<std::size_t>(w));
            break;  // one chunk per turn; the next when its time has come
        }
        // A short write means a full queue as well, so wait for POLLOUT instead of trying again.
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
        // Erasing moves everything behind the sent prefix, so it waits until more than 64 KiB has
        // gone instead of happening after each small chunk.
        out_.erase(0, outHead_);
        outHead_ = 0;
    }
}

void Logger::work(Clock::time_point now)
{
    std::vector<Token> tokens;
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
}

// The earliest of the pending times, or none if only a descriptor can bring work. A blocked queue
// sets no time because POLLOUT ends its wait; an unpaced one without jitter needs none, as
// flushOutput() empties it or finds it blocked.
std::optional<Clock::time_point> Logger::wakeAt(Clock::time_point now) const
{
    std::optional<Clock::time_point> wake;
    auto consider = [&](std::optional<Clock::time_point> t) {
        if (t && (!wake || *t < *wake))
            wake = t;
    };
    consider(reader_.deadline());
    if (dirty_)
        consider(stateDueAt_);
    consider(device_.nextTick());
    if (queued() > 0 && !blocked_ && setup_.paced)
        consider(pacer_.readyAt(queued(), std::max(queuedAt_, holdUntil_)));
    if (masterBackoff_ > now)
        consider(masterBackoff_);
    if (queued() > 0 && !blocked_ && jitter_.on())
        consider(jitterUntil_);
    return wake;
}

// Notes the positions in fds, which other loggers fill too, so onPoll() must get the same vector
// in the same order. POLLOUT is asked for only while blocked; a writable master would otherwise
// end every poll at once.
void Logger::addPollFds(std::vector<pollfd>& fds, Clock::time_point now)
{
    controlIdx_ = static_cast<long>(fds.size());
    fds.push_back({control_, POLLIN, 0});
    masterIdx_ = -1;
    if (master_ >= 0 && masterBackoff_ <= now) {
        short ev = POLLIN;
        if (blocked_)
            ev |= POLLOUT;
        masterIdx_ = static_cast<long>(fds.size());
        fds.push_back({master_, ev, 0});
    }
}

void Logger::onPoll(const std::vector<pollfd>& fds, Clock::time_point now)
{
    if (controlIdx_ >= 0 && (fds[static_cast<std::size_t>(controlIdx_)].revents & POLLIN))
        onControlReadable();
    // A "hangup" just run may have closed master_; the read then fails and its loop ends. POLLHUP
    // and POLLERR count as readable so that the read meets the error and starts the back-off.
    if (masterIdx_ >= 0) {
        const short rev = fds[static_cast<std::size_t>(masterIdx_)].revents;
        if (rev & POLLOUT)
            blocked_ = false;
        if (rev & (POLLIN | POLLHUP | POLLERR))
            onMasterReadable(now);
    }
}

}  // namespace vlogger
