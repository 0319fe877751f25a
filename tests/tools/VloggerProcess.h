// Test helper: runs the vlogger program as a child process and talks to it as
// a host does, through the ports of its system root, its control FIFOs and its
// state files. Logger k of a fleet is ttyUSB<k>; its files are in the root
// (k = 0) or in <root>/ttyUSB<k>.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vloggertest {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

inline constexpr auto kDeadline = 10s;

inline int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

inline std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Waits (bounded) until pred() holds; returns its last value.
template <typename Pred>
bool eventually(Pred pred, std::chrono::milliseconds limit = kDeadline) {
    const auto deadline = Clock::now() + limit;
    while (!pred()) {
        if (Clock::now() >= deadline) return pred();
        poll(nullptr, 0, 5);
    }
    return true;
}

// Starts the vlogger program with args; the child's standard input, output
// and error are the descriptors given (-1: the test's own).
inline pid_t spawnVlogger(std::vector<std::string> args, int in, int out, int err) {
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [from, to] : {std::pair{in, STDIN_FILENO}, {out, STDOUT_FILENO}, {err, STDERR_FILENO}})
            if (from >= 0) dup2(from, to);
        std::vector<char*> argv;
        std::string path = VLOGGER_PATH;
        argv.push_back(path.data());
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// A host's open port on one logger: opened by its /dev entry, raw, 115200.
class HostPort {
public:
    HostPort() = default;
    HostPort(const HostPort&) = delete;
    HostPort& operator=(const HostPort&) = delete;
    HostPort(HostPort&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    HostPort& operator=(HostPort&& o) noexcept {
        if (this != &o) {
            close();
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    ~HostPort() { close(); }

    bool open(const fs::path& dev, bool flush = true) {
        close();
        fd_ = ::open(dev.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return false;
        termios tio{};
        tcgetattr(fd_, &tio);
        cfmakeraw(&tio);
        cfsetispeed(&tio, B115200);
        cfsetospeed(&tio, B115200);
        tcsetattr(fd_, TCSANOW, &tio);
        if (flush) tcflush(fd_, TCIFLUSH);
        return true;
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd() const { return fd_; }

    void write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n <= 0) return;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // Reads until the received text ends with `end` (or the deadline passes).
    std::string readUntil(std::string_view end, std::chrono::milliseconds limit = kDeadline) {
        std::string got;
        const auto deadline = Clock::now() + limit;
        while (got.size() < end.size() || got.compare(got.size() - end.size(), end.size(), end) != 0) {
            pollfd p{fd_, POLLIN, 0};
            const int ms = remainingMs(deadline);
            if (ms == 0 || poll(&p, 1, ms) <= 0) break;
            char buf[4096];
            const ssize_t n = read(fd_, buf, sizeof buf);
            if (n > 0) got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

    std::string exchange(std::string_view command) {
        write(command);
        return readUntil("#");
    }

private:
    int fd_ = -1;
};

class Vlogger {
public:
    // Starts vlogger with args and reads its start-up lines: the root, and
    // the ptys of `loggers` loggers (PTY=, then PTY1=, PTY2=, ...).
    explicit Vlogger(std::vector<std::string> args, std::size_t loggers = 1) {
        int out[2], in[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0) return;
        pid_ = spawnVlogger(std::move(args), in[0], out[1], -1);
        close(out[1]);
        close(in[0]);
        stdout_ = out[0];
        stdin_ = in[1];
        std::vector<std::string> ptys(loggers);
        std::size_t found = 0;
        const auto deadline = Clock::now() + kDeadline;
        while (found < loggers) {
            const std::string line = readStdoutLine(deadline);
            if (line.empty()) break;
            if (line.rfind("ZORV_SYSROOT=", 0) == 0) {
                root_ = line.substr(13);
                continue;
            }
            const auto eq = line.find('=');
            if (line.rfind("PTY", 0) != 0 || eq == std::string::npos) continue;
            const std::string digits = line.substr(3, eq - 3);
            const std::size_t k = digits.empty() ? 0 : std::stoul(digits);
            if (k < loggers && ptys[k].empty()) {
                ptys[k] = line.substr(eq + 1);
                ++found;
            }
        }
        if (found == loggers) ptys_ = std::move(ptys);
    }
    Vlogger(const Vlogger&) = delete;
    Vlogger& operator=(const Vlogger&) = delete;

    ~Vlogger() {
        port_.close();
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : {stdout_, stdin_})
            if (fd >= 0) close(fd);
        std::error_code ec;
        if (!root_.empty() && root_.string().find("vlogger") != std::string::npos) fs::remove_all(root_, ec);
    }

    bool started() const { return !root_.empty() && !ptys_.empty(); }
    const fs::path& root() const { return root_; }
    const std::string& pty(std::size_t k = 0) const { return ptys_.at(k); }
    pid_t pid() const { return pid_; }
    // Where logger k keeps its control FIFO, transcripts and state.
    fs::path dir(std::size_t k = 0) const { return k == 0 ? root_ : root_ / ("ttyUSB" + std::to_string(k)); }

    // Opens logger k's port as the host does: by the /dev entry of the root.
    HostPort portOf(std::size_t k, bool flush = true) const {
        HostPort p;
        p.open(root_ / "dev" / ("ttyUSB" + std::to_string(k)), flush);
        return p;
    }

    // Logger 0's port, held here.
    bool openPort(bool flush = true) { return port_.open(root_ / "dev/ttyUSB0", flush); }
    void closePort() { port_.close(); }
    void write(std::string_view bytes) { port_.write(bytes); }
    std::string readUntil(std::string_view end, std::chrono::milliseconds limit = kDeadline) {
        return port_.readUntil(end, limit);
    }
    std::string exchange(std::string_view command) { return port_.exchange(command); }

    void control(const std::string& line, std::size_t k = 0) const {
        const int fd = open((dir(k) / "control").c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const std::string text = line + "\n";
        ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fd);
    }

    std::string state(const std::string& key, std::size_t k = 0) const {
        const std::string s = "\n" + readFile(dir(k) / "state");
        const auto p = s.find("\n" + key + "=");
        if (p == std::string::npos) return "<none>";
        const auto b = p + key.size() + 2;
        return s.substr(b, s.find('\n', b) - b);
    }

    void closeStdin() {
        close(stdin_);
        stdin_ = -1;
    }

    // Waits (bounded) for the process to end; returns its exit status or -1.
    int waitExit() {
        int status = 0;
        const bool done = eventually([&] {
            const pid_t r = waitpid(pid_, &status, WNOHANG);
            return r == pid_;
        });
        if (!done) return -1;
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    std::string readStdoutLine(Clock::time_point deadline) {
        std::string line;
        char c = 0;
        while (true) {
            pollfd p{stdout_, POLLIN, 0};
            const int ms = remainingMs(deadline);
            if (ms == 0 || poll(&p, 1, ms) <= 0 || read(stdout_, &c, 1) != 1) return {};
            if (c == '\n') return line;
            line += c;
        }
    }

    pid_t pid_ = -1;
    bool exited_ = false;
    int stdout_ = -1, stdin_ = -1;
    HostPort port_;
    fs::path root_;
    std::vector<std::string> ptys_;
};

}  // namespace vloggertest
