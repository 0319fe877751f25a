// Several loggers in one vlogger run: each on its own pty and device entry,
// with its own unit, serial, files and line rate.
#include "HostView.h"
#include "VloggerProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace hv = hostview;
using namespace vloggertest;

namespace {

// Starts the vlogger program as a child process and checks, from the host's side, that its loggers
// don't disturb one another. Most tests create a Vlogger, which waits for the start-up lines, then
// send commands over the ptys or lines into the control FIFOs and compare answers, state files and
// the device tree under the root. Control lines take effect some time after they are written, so
// tests wait on the state files before relying on them. Runs that are expected to fail at start go
// through runToEnd instead, which collects the exit status and the error text.
std::string tty(std::size_t k) { return "ttyUSB" + std::to_string(k); }

// Looks at the link itself, not its target, so a link whose target is missing still counts. A
// missing path gives false without throwing.
bool present(const fs::path& p) { return fs::is_symlink(fs::symlink_status(p)); }

// Counts the direct children of dir. A directory that can't be opened counts as 0, because the
// error code form yields the end iterator instead of throwing.
std::size_t entries(const fs::path& dir) {
    std::error_code ec;
    std::size_t n = 0;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) ++n;
    return n;
}

// Runs vlogger to its end (bounded); its exit status and what it wrote to
// standard error.
struct Ended {
    // Stays -1 when the pipe can't be made or the program doesn't end in time. A program killed by
    // a signal gives 128 plus the signal number, so SIGKILL gives 137.
    int status = -1;
    std::string stderrText;
};
// Reads standard error until its end before waiting for the exit, so a program with much to say
// can't block on a full pipe. Reading and waiting each have their own kDeadline, so a call can
// last about twice that.
Ended runToEnd(std::vector<std::string> args) {
    int err[2];
    if (pipe2(err, O_CLOEXEC) != 0) return {};
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = spawnVlogger(std::move(args), null, null, err[1]);
    close(null);
    // The parent's copy of the write end has to go: while it is open, read sees no end of file and
    // the loop would run to its deadline.
    close(err[1]);
    Ended e;
    const auto deadline = Clock::now() + kDeadline;
    char buf[512];
    while (true) {
        pollfd p{err[0], POLLIN, 0};
        const int ms = remainingMs(deadline);
        if (ms == 0 || poll(&p, 1, ms) <= 0) break;
        const ssize_t n = read(err[0], buf, sizeof buf);
        if (n <= 0) break;  // end of file: the program has ended
        e.stderrText.append(buf, static_cast<std::size_t>(n));
    }
    close(err[0]);
    int status = 0;
    if (eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
        e.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
        // Kills and reaps a program that is still running, so it doesn't outlive the test. The
        // status keeps its -1, which no expected exit status matches.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return e;
}

TEST(VloggerFleet, EachLoggerHasItsOwnPtyDeviceSerialAndUnit) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::size_t loggers;
        // One serial per logger, in order. The --serial option sets that of logger 0, while logger
        // 1 keeps its numbered default, 00000002.
        std::vector<std::string> serials;
        // Has the newline that ends the attribute file, because readFile returns the contents
        // unchanged.
        const char* vendor;
        const char* product;
    } cases[] = {
        {"one logger", {"--unpaced"}, 1, {"00000001"}, "0fe3\n", "6002\n"},
        {"three", {"--unpaced", "--loggers", "3"}, 3, {"00000001", "00000002", "00000003"}, "0fe3\n", "6002\n"},
        {"ids from the options",
         {"--unpaced", "--loggers", "2", "--serial", "FTDI0001", "--vendor", "0403", "--product", "6001"},
         2,
         {"FTDI0001", "00000002"},
         "0403\n",
         "6001\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument has to match --loggers: the constructor waits for that many PTY
        // lines, and started() is false if they don't come.
        Vlogger v(c.args, c.loggers);
        ASSERT_TRUE(v.started());
        EXPECT_EQ(entries(v.root() / "sys/class/tty"), c.loggers);
        EXPECT_EQ(entries(v.root() / "dev"), c.loggers);
        EXPECT_EQ(entries(v.root() / "sys/bus/usb/devices"), c.loggers);
        // Equal paths collapse in the set, so its size reaches the logger count only if all ptys
        // differ.
        std::set<std::string> ptys;
        for (std::size_t k = 0; k < c.loggers; ++k) {
            SCOPED_TRACE(tty(k));
            ptys.insert(v.pty(k));
            // USB names count from 1 while ttys count from 0: logger 0 is device 1-1, with its
            // port at 1-1/1-1:1.0/ttyUSB0.
            const std::string usb = "1-" + std::to_string(k + 1);
            const fs::path device = v.root() / "sys/bus/usb/devices" / usb;
            const fs::path port = device / (usb + ":1.0") / tty(k);
            EXPECT_EQ(readFile(device / "serial"), c.serials[k] + "\n");
            EXPECT_EQ(readFile(device / "idVendor"), c.vendor);
            EXPECT_EQ(readFile(device / "idProduct"), c.product);
            std::error_code ec;
            // The way the application finds a port's USB device and driver.
            EXPECT_EQ(fs::canonical(v.root() / "sys/class/tty" / tty(k) / "device", ec), fs::canonical(port));
            EXPECT_EQ(fs::read_symlink(v.root() / "sys/class/tty" / tty(k) / "device/driver").filename(), "ftdi_sio");
            EXPECT_EQ(fs::canonical(port / "driver", ec),
                      fs::canonical(v.root() / "sys/bus/usb-serial/drivers/ftdi_sio"));
            EXPECT_EQ(fs::read_symlink(v.root() / "dev" / tty(k)), fs::path(v.pty(k)));
            EXPECT_TRUE(fs::is_fifo(v.dir(k) / "control"));
            EXPECT_EQ(v.state("pty", k), v.pty(k));

            HostPort host = v.portOf(k);
            ASSERT_GE(host.fd(), 0);
            // The unit is k + 1, padded to two digits: logger 0 reports "01", and k = 9 would give
            // "10".
            const std::string unit = k + 1 < 10 ? "0" + std::to_string(k + 1) : std::to_string(k + 1);
            EXPECT_EQ(hv::unitNumber(hv::only(hv::statusLines(host.exchange("p")), 'M')), unit);
        }
        EXPECT_EQ(ptys.size(), c.loggers) << "every logger has a pty of its own";
    }
}

TEST(VloggerFleet, ALoggerAnswersOnItsOwnPtyAndKeepsItsOwnTranscript) {
    Vlogger v({"--unpaced", "--loggers", "3"}, 3);
    ASSERT_TRUE(v.started());
    std::vector<HostPort> hosts;
    for (std::size_t k = 0; k < 3; ++k) {
        // A HostPort can be moved but not copied. The moved-from port is left with -1, so growing
        // the vector closes no open descriptor.
        hosts.push_back(v.portOf(k));
        ASSERT_GE(hosts.back().fd(), 0) << tty(k);
    }
    EXPECT_EQ(hv::only(hv::statusLines(hosts[1].exchange("p")), 'M'), "@M=U0002");
    EXPECT_EQ(hosts[1].exchange("i7"), "OK i7\r\n#");
    // Had another logger answered too, its answer would come before this "#".
    EXPECT_EQ(hosts[0].exchange("#"), "#");
    EXPECT_EQ(hosts[2].exchange("#"), "#");

    // The transcript holds the command bytes run together, "p" and then "i7", while transcript.log
    // has one command per line. The wait allows for the file being written after the answer has
    // arrived.
    EXPECT_TRUE(eventually([&] { return readFile(v.dir(1) / "transcript") == "pi7"; }))
        << readFile(v.dir(1) / "transcript");
    EXPECT_EQ(readFile(v.dir(1) / "transcript.log"), "p\ni7\n");
    for (std::size_t k : {0u, 2u}) {
        EXPECT_EQ(readFile(v.dir(k) / "transcript"), "#") << tty(k);
        // The lone "#" counts as a command, so 1 here means that neither "p" nor "i7" was counted
        // for this logger.
        EXPECT_EQ(v.state("commands", k), "1") << tty(k);
        EXPECT_EQ(v.state("sampling", k), "5") << tty(k) << ": the setting stays with logger 1";
    }
    EXPECT_EQ(v.state("sampling", 1), "7");
}

TEST(VloggerFleet, EachControlChannelDrivesItsOwnLoggerAndQuitEndsTheRun) {
    Vlogger v({"--unpaced", "--loggers", "3", "--count", "300"}, 3);
    ASSERT_TRUE(v.started());
    const fs::path root = v.root();

    v.control("set unit 7", 2);
    v.control("set count 5000", 2);
    v.control("unplug", 1);
    // A control line is only queued in the FIFO when control() returns. The controls counter shows
    // when it has been handled: two lines for logger 2, one for logger 1.
    ASSERT_TRUE(eventually([&] { return v.state("controls", 2) == "2" && v.state("controls", 1) == "1"; }));
    EXPECT_EQ(v.state("controls", 0), "0");

    const struct {
        const char* unit;
        // The 300 comes from --count, which reaches all three loggers; "set count" then replaces
        // it for logger 2 alone.
        const char* count;
        bool plugged;
    } expected[] = {{"01", "300", true}, {"02", "300", false}, {"07", "5000", true}};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(tty(k));
        EXPECT_EQ(present(root / "dev" / tty(k)), expected[k].plugged);
        EXPECT_EQ(present(root / "sys/class/tty" / tty(k)), expected[k].plugged);
        EXPECT_EQ(v.state("plugged", k), expected[k].plugged ? "1" : "0");
        // An unplugged logger is still reachable on its pty itself.
        HostPort host;
        // Opens the pty path from the start-up lines, not the /dev entry, since that link is gone
        // for logger 1.
        ASSERT_TRUE(host.open(v.pty(k)));
        const auto status = hv::statusLines(host.exchange("p"));
        EXPECT_EQ(hv::unitNumber(hv::only(status, 'M')), expected[k].unit);
        EXPECT_EQ(hv::recordCount(hv::only(status, 'C')).first, expected[k].count);
    }

    v.control("plug", 1);
    EXPECT_TRUE(eventually([&] { return present(root / "dev" / tty(1)); }));

    // Sent to logger 2, yet it ends the whole process with status 0.
    v.control("quit", 2);
    EXPECT_EQ(v.waitExit(), 0);
    EXPECT_FALSE(fs::exists(root)) << "the root goes with every logger's files";
}

// Paced loggers downloading at the same time: each keeps its own line, so
// each download takes its own wire time, neither less (each is paced) nor
// much more (none waits for the others). The downloads differ in length, so
// the shorter ones end while the others still run.
TEST(VloggerFleet, PacedLoggersDownloadAtOnceEachAtItsLineRate) {
    constexpr std::size_t kLoggers = 8;
    // From 400 records for logger 0 to 1100 for logger 7, 6000 in all.
    auto records = [](std::size_t k) { return 400 + 100 * static_cast<int>(k); };
    Vlogger v({"--loggers", std::to_string(kLoggers)}, kLoggers);
    ASSERT_TRUE(v.started());
    std::vector<HostPort> hosts;
    for (std::size_t k = 0; k < kLoggers; ++k) {
        v.control("set count " + std::to_string(records(k)), k);
        hosts.push_back(v.portOf(k));
        ASSERT_GE(hosts.back().fd(), 0) << tty(k);
    }
    // Waits until each new count is in force; a download asked for earlier could have another
    // length.
    for (std::size_t k = 0; k < kLoggers; ++k)
        ASSERT_TRUE(eventually([&] { return v.state("count", k) == std::to_string(records(k)); })) << tty(k);

    struct Download {
        Clock::time_point asked{}, done{};
        std::string got;
        bool finished = false;
    };
    std::vector<Download> downloads(kLoggers);
    for (std::size_t k = 0; k < kLoggers; ++k) {
        // Taken before the write, so the time measured includes the command byte.
        downloads[k].asked = Clock::now();
        hosts[k].write("D");
    }
    std::size_t left = kLoggers;
    const auto deadline = Clock::now() + kDeadline;
    while (left > 0) {
        std::vector<pollfd> fds;
        // poll skips a negative descriptor and leaves its revents at 0. Finished downloads thus
        // keep their slot, and fds[k] still belongs to hosts[k].
        for (std::size_t k = 0; k < kLoggers; ++k)
            fds.push_back({downloads[k].finished ? -1 : hosts[k].fd(), POLLIN, 0});
        const int ms = remainingMs(deadline);
        if (ms == 0 || poll(fds.data(), fds.size(), ms) <= 0) break;
        // One time for the whole round, taken before any read, so handling one port doesn't add to
        // the time of the next.
        const auto now = Clock::now();
        for (std::size_t k = 0; k < kLoggers; ++k) {
            if (!(fds[k].revents & POLLIN)) continue;
            char buf[4096];
            const ssize_t n = read(hosts[k].fd(), buf, sizeof buf);
            if (n <= 0) continue;
            Download& d = downloads[k];
            d.got.append(buf, static_cast<std::size_t>(n));
            // The prompt ends an answer. The text can't be empty here, because reads without data
            // were skipped above.
            if (d.got.back() == '#') {
                d.done = now;
                d.finished = true;
                --left;
            }
        }
    }
    ASSERT_EQ(left, 0u) << "every download ends within the deadline";

    for (std::size_t k = 0; k < kLoggers; ++k) {
        SCOPED_TRACE(tty(k));
        const Download& d = downloads[k];
        std::string tail;
        EXPECT_EQ(hv::lines(d.got, &tail).size(), static_cast<std::size_t>(records(k)));
        EXPECT_EQ(tail, "#");
        // The command byte and every answer byte cross a 115200-baud line, 10 bits a byte.
        const std::chrono::duration<double> wire((d.got.size() + 1) * 10 / 115200.0);
        const std::chrono::duration<double> took = d.done - d.asked;
        // With 11519 answer bytes the wire time is 11520 * 10 / 115200 = 1.0 s, so 0.999 s to 1.5
        // s passes. If the loggers took turns, the last one would wait for all 6000 records, far
        // past its limit.
        EXPECT_GE(took.count(), wire.count() * 0.999) << "paced: never faster than the wire";
        EXPECT_LE(took.count(), wire.count() * 1.5)
            << "its own line: about the wire time, " << took.count() << " s for " << wire.count() << " s";
    }
}

// The recording's options reach every logger of a fleet, each with a seed
// of its own: the loggers went through the same kind of journey, not the
// same one.
TEST(VloggerFleet, RecordingOptionsReachEveryLoggerEachWithItsOwnSeed) {
    Vlogger v({"--unpaced", "--loggers", "2", "--scenario", "drop-test", "--seed", "41", "--count", "200"}, 2);
    ASSERT_TRUE(v.started());
    std::vector<std::string> motion(2);  // X, Y and Z of every record
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(tty(k));
        EXPECT_EQ(v.state("scenario", k), "drop-test");
        // The seed given goes to logger 0 and each further logger adds its index: 41, then 42.
        EXPECT_EQ(v.state("seed", k), std::to_string(41 + k));
        HostPort host = v.portOf(k);
        ASSERT_GE(host.fd(), 0);
        const auto lines = hv::lines(host.exchange("D"));
        ASSERT_EQ(lines.size(), 200u);
        // Takes the six characters from offset 8 of each line, so one logger's 200 records make
        // one string to compare. A line of fewer than eight characters would make substr throw.
        for (const std::string& l : lines) motion[k] += l.substr(8, 6);
    }
    EXPECT_NE(motion[0], motion[1]);

    // An unknown scenario, a missing value, a negative seed, 2^32 (one more than 32 bits can hold)
    // and a word instead of a number.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--scenario", "travel"},
                                                 {"--scenario"},
                                                 {"--seed", "-1"},
                                                 {"--seed", "4294967296"},
                                                 {"--seed", "x"}}) {
        SCOPED_TRACE(args[0]);
        std::vector<std::string> all{"--unpaced"};
        all.insert(all.end(), args.begin(), args.end());
        const Ended e = runToEnd(all);
        // Exactly 1 means the program itself refused: a failed exec would give 127, a signal 128
        // or more, a timeout -1.
        EXPECT_EQ(e.status, 1);
        EXPECT_NE(e.stderrText.find(args[0]), std::string::npos) << e.stderrText;
    }
}

TEST(VloggerFleet, RefusesABadLoggerCount) {
    // Counts outside the range on both sides, then text that isn't wholly a number, including
    // trailing characters and an empty argument.
    for (const char* bad : {"0", "33", "-1", "three", "2x", ""}) {
        SCOPED_TRACE(std::string("--loggers '") + bad + "'");
        const Ended e = runToEnd({"--unpaced", "--loggers", bad});
        EXPECT_EQ(e.status, 1);
        EXPECT_NE(e.stderrText.find("--loggers"), std::string::npos) << e.stderrText;
    }
    // Here the option is the last argument and has no value at all, unlike the empty string above.
    const Ended missing = runToEnd({"--loggers"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.stderrText.find("--loggers"), std::string::npos) << missing.stderrText;
}

}  // namespace
