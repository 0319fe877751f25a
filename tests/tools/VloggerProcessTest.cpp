// The vlogger program end to end: started as a child process, talked to
// through its pseudo-terminal, its system root and its control FIFO.
#include "HostView.h"
#include "VloggerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace hv = hostview;
using namespace vloggertest;

namespace {

// Each case starts its own process, so one case's options cannot leak into the next. The first
// case pins the values used when no option is given. The third passes the vendor as 067B and
// expects 067b in the file, so the hexadecimal digits must come out in lower case, with a newline
// after them.
TEST(VloggerProcess, PresentsTheLoggerInAMiniatureSysfs) {
    const struct {
        std::vector<std::string> args;
        const char* vendor;
        const char* product;
        const char* serial;
        const char* driver;
    } cases[] = {
        {{"--unpaced"}, "0fe3\n", "6002\n", "00000001\n", "ftdi_sio"},
        {{"--unpaced", "--vendor", "0403", "--product", "6001", "--serial", "FTDI0001"},
         "0403\n",
         "6001\n",
         "FTDI0001\n",
         "ftdi_sio"},
        {{"--unpaced", "--vendor", "067B", "--product", "2303", "--driver", "pl2303"},
         "067b\n",
         "2303\n",
         "00000001\n",
         "pl2303"},
    };
    for (const auto& c : cases) {
        Vlogger v(c.args);
        ASSERT_TRUE(v.started());
        const fs::path usb = v.root() / "sys/bus/usb/devices/1-1";
        const fs::path port = usb / "1-1:1.0/ttyUSB0";
        EXPECT_EQ(readFile(usb / "idVendor"), c.vendor);
        EXPECT_EQ(readFile(usb / "idProduct"), c.product);
        EXPECT_EQ(readFile(usb / "serial"), c.serial);
        std::error_code ec;
        // The overload with an error code returns an empty path when a link is missing or
        // dangling. The empty path then differs from the expected one, so a broken tree shows as a
        // failed comparison and not as an exception.
        EXPECT_EQ(fs::canonical(port / "driver", ec),
                  fs::canonical(v.root() / "sys/bus/usb-serial/drivers" / c.driver));
        EXPECT_EQ(fs::read_symlink(port / "driver").filename(), c.driver);
        EXPECT_EQ(fs::canonical(v.root() / "sys/class/tty/ttyUSB0/device", ec), fs::canonical(port));
        // This link lies below the port directory and leads back up to it, so the port can be
        // reached from its class entry and from its own tty entry alike.
        EXPECT_EQ(fs::canonical(port / "tty/ttyUSB0/device", ec), fs::canonical(port));
        // The link's own text is compared here, not what it resolves to: a host that reads the
        // link must get the exact path the process reported for its pseudo-terminal.
        EXPECT_EQ(fs::read_symlink(v.root() / "dev/ttyUSB0"), fs::path(v.pty()));
        EXPECT_TRUE(fs::is_fifo(v.root() / "control"));
    }
}

TEST(VloggerProcess, AnswersInformationAndStatusOnThePty) {
    Vlogger v({"--unpaced"});
    ASSERT_TRUE(v.started());
    ASSERT_TRUE(v.openPort());

    // The tail is what is left after the last full line. Finding just "#" there shows that the
    // answer ended with the reply-end character and that no half line came before it.
    std::string tail;
    const auto info = hv::lines(v.exchange("m"), &tail);
    EXPECT_EQ(tail, "#");
    EXPECT_EQ(std::count_if(info.begin(), info.end(), hv::firmwareMarker), 1);
    EXPECT_EQ(hv::only(hv::statusLines(v.exchange("m")), 'G'), "@G=1 ZORV QRD-10");

    const auto s = hv::statusLines(v.exchange("p"));
    // A key may occur more than once in a status, so this asks for at least one line per key and
    // leaves exact counts to the checks that need them.
    for (char key : std::string("AFLGgRIDdCMYBWTws")) EXPECT_GE(s.count(key), 1u) << "@" << key;
    const std::string t = hv::only(s, 'T');
    EXPECT_EQ(t.substr(hv::eqPos(t) + 4, 2), "10");
    EXPECT_EQ(hv::unitNumber(hv::only(s, 'M')), "01");
}

TEST(VloggerProcess, SettingsOverTheWireShowInTheNextStatus) {
    Vlogger v({"--unpaced"});
    ASSERT_TRUE(v.started());
    ASSERT_TRUE(v.openPort());
    const struct {
        const char* command;
        char key;
        int offset;  // from e
        const char* expected;
    } cases[] = {
        {"i5", 'I', 1, "5"},   {"j^", 'R', 1, "^"},   {"d12", 'd', 1, "12"},   {"50", 'T', 4, "50"},
        {"N07", 'M', 4, "07"}, {"w33", 'w', 2, "33"}, {"L-03", 'L', 4, "-03"},
    };
    // The cases share one process, so the settings pile up. A case reads back only the line of its
    // own key, through a fresh "p", because the "OK" echo alone would not show that the value was
    // stored.
    for (const auto& c : cases) {
        EXPECT_EQ(v.exchange(c.command).substr(0, 3), "OK ") << c.command;
        const std::string l = hv::only(hv::statusLines(v.exchange("p")), c.key);
        EXPECT_EQ(hv::from(l, hv::eqPos(l) + c.offset), c.expected) << c.command;
    }
    // "@D" keeps its digits at e+1 and e+3.
    const std::string d = hv::only(hv::statusLines(v.exchange("p")), 'D');
    // The braces matter: they build a string from two characters, while parentheses would take the
    // first one as a repeat count. "d12" from the loop is still the last "d" command at this
    // point.
    EXPECT_EQ((std::string{hv::at(d, hv::eqPos(d) + 1), hv::at(d, hv::eqPos(d) + 3)}), "12");
    // The variable-length value waits for the idle gap when nothing follows it.
    EXPECT_EQ(v.exchange("Ox-12"), "OK Ox-12\r\n#");
}

// Two files are compared. The transcript is the received bytes run together with nothing added,
// and transcript.log has one line per command, with control and unknown bytes spelled out.
TEST(VloggerProcess, TranscriptKeepsTheExactBytesAndTheCommands) {
    Vlogger v({"--unpaced"});
    ASSERT_TRUE(v.started());
    ASSERT_TRUE(v.openPort());
    const std::string sent[] = {"m", "p", "i5", "s2026/12/13 23:07:20", "t", "OY-12", "\x06", "K"};
    std::string all;
    for (const std::string& s : sent) {
        all += s;
        // These two must be written without waiting, since exchange looks for an answer and none
        // comes. They go in after "OY-12" has been answered, so they cannot cut into its digits.
        if (s == "\x06" || s == "K") {
            v.write(s);  // no answer to these
        } else {
            v.exchange(s);
        }
    }
    // This command is answered, so its reply shows that the logger has got past the two silent
    // bytes before it. The log below is then read just once, without polling.
    v.exchange("e");
    all += "e";
    EXPECT_TRUE(eventually([&] { return readFile(v.root() / "transcript") == all; }))
        << readFile(v.root() / "transcript");
    EXPECT_EQ(readFile(v.root() / "transcript.log"),
              "m\np\ni5\ns2026/12/13 23:07:20\nt\nOY-12\n<ACK>\n<unknown K>\ne\n");
}

TEST(VloggerProcess, UnplugAndPlugRemoveAndRestoreThePortEntry) {
    Vlogger v({"--unpaced"});
    ASSERT_TRUE(v.started());
    const fs::path cls = v.root() / "sys/class/tty/ttyUSB0";
    const fs::path dev = v.root() / "dev/ttyUSB0";
    // The status is taken from the link itself, not from its target. An ordinary existence check
    // would follow the link and report a dangling one as gone, although it is still in the
    // directory.
    auto present = [](const fs::path& p) { return fs::is_symlink(fs::symlink_status(p)); };
    ASSERT_TRUE(present(cls) && present(dev));

    EXPECT_EQ(v.state("controls"), "0");
    v.control("unplug");
    // The counter of handled control lines is how the test waits for the process. The checks after
    // it are made once, without polling, so the process must finish the effect before it raises
    // the counter.
    EXPECT_TRUE(eventually([&] { return v.state("controls") == "1"; }));
    EXPECT_FALSE(present(cls) || present(dev)) << "the effect is there once the line is counted";
    EXPECT_TRUE(fs::exists(v.root() / "sys/bus/usb/devices/1-1/idVendor")) << "the device's own entry stays";
    EXPECT_EQ(v.state("plugged"), "0");
    EXPECT_TRUE(fs::exists(v.pty())) << "the pty stays alive";

    v.control("plug");
    EXPECT_TRUE(eventually([&] { return present(cls) && present(dev); }));
    // After unplug and plug the link names the same pseudo-terminal as at the start. A hang-up
    // differs: there the path has to be asked for again.
    EXPECT_EQ(fs::read_symlink(dev), fs::path(v.pty()));
    ASSERT_TRUE(v.openPort());
    EXPECT_EQ(v.exchange("o"), "OK o\r\n#");
}

// A hang-up is an adapter gone with the port open: the host's open port
// ends at once (end of file or an error), and plug brings the logger back on
// a new pseudo-terminal behind the same entry.
TEST(VloggerProcess, HangupEndsTheHostsOpenPortAndPlugBringsANewOne) {
    Vlogger v({"--unpaced"});
    ASSERT_TRUE(v.started());
    ASSERT_TRUE(v.openPort());
    // This reads the whole answer before the hang-up, so a byte found on the held port later
    // cannot be a leftover of it.
    ASSERT_EQ(v.exchange("o"), "OK o\r\n#");
    // The descriptor is taken before the hang-up and kept in its own object, so the test can look
    // at the old port.
    HostPort held = v.portOf(0);
    ASSERT_GE(held.fd(), 0);

    v.control("hangup");
    ASSERT_TRUE(eventually([&] { return v.state("controls") == "1"; }));
    pollfd p{held.fd(), POLLIN, 0};
    // A hang-up or error is reported by poll even though only POLLIN is asked for, so a return of
    // 1 covers both ways the port may end. The five seconds are only an upper limit.
    ASSERT_EQ(poll(&p, 1, 5000), 1) << "the open port wakes at once";
    char byte = 0;
    const ssize_t n = read(held.fd(), &byte, 1);
    EXPECT_TRUE(n == 0 || (n < 0 && errno == EIO)) << "read gave " << n << " (errno " << errno << ")";
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(v.root() / "dev/ttyUSB0")));
    EXPECT_EQ(v.state("plugged"), "0");

    v.control("plug");
    v.control("silent off");
    // Three lines have been sent by now: hangup, plug and silent off. Waiting for the third means
    // that plug has been carried out too.
    ASSERT_TRUE(eventually([&] { return v.state("controls") == "3"; }));
    // The path comes from the state and not from v.pty(), because plug may have opened a
    // pseudo-terminal under another name.
    EXPECT_EQ(fs::read_symlink(v.root() / "dev/ttyUSB0"), fs::path(v.state("pty")));
    ASSERT_TRUE(v.openPort());
    EXPECT_EQ(v.exchange("o"), "OK o\r\n#") << "the logger answers on its new pseudo-terminal";
}

TEST(VloggerProcess, RecordsWhetherTheHostAcknowledgedAnEnq) {
    Vlogger v({"--unpaced"});
    ASSERT_TRUE(v.started());
    ASSERT_TRUE(v.openPort());
    v.control("enq");
    // The arming has to be seen before "f" is sent. Control lines and port bytes travel on
    // separate channels, so without this wait the command could be answered first, without the
    // ENQ.
    ASSERT_TRUE(eventually([&] { return v.state("enq_armed") == "1"; }));
    const std::string answer = v.exchange("f");
    EXPECT_EQ(answer, "\x05OK f\r\n#");
    // The ENQ goes out in front of the next answer. From then on it is pending, until an ACK from
    // the host clears it and raises the acks count to 1.
    EXPECT_EQ(v.state("enq_pending"), "1");
    v.write("\x06");
    EXPECT_TRUE(eventually([&] { return v.state("acks") == "1"; }));
    EXPECT_EQ(v.state("enq_pending"), "0");

    // With this option no control line is needed: the first answer after connecting already starts
    // with the ENQ.
    Vlogger onConnect({"--unpaced", "--enq-on-connect"});
    ASSERT_TRUE(onConnect.openPort());
    EXPECT_EQ(onConnect.exchange("m").front(), '\x05');
}

TEST(VloggerProcess, ControlSendSilentAndSet) {
    Vlogger v({"--unpaced"});
    ASSERT_TRUE(v.started());
    ASSERT_TRUE(v.openPort());
    v.control("send AB\\x05CD\\r\\n#");
    // The literal is split because a hexadecimal escape in C++ takes as many digits as follow, and
    // C and D are digits. The control line has no such trouble, as its escape stops after two.
    EXPECT_EQ(v.readUntil("#"),
              "AB\x05"
              "CD\r\n#");

    v.control("set count -5");
    ASSERT_TRUE(eventually([&] { return v.state("count") == "-5"; }));
    EXPECT_EQ(hv::recordCount(hv::only(hv::statusLines(v.exchange("p")), 'C')).first, "-5");

    v.control("silent on");
    ASSERT_TRUE(eventually([&] { return v.state("silent") == "1"; }));
    v.write("m");
    // The "p" above was command 1 and this "m" is command 2, so a silent logger still reads and
    // counts. Another exchange placed earlier in this test would shift the number.
    EXPECT_TRUE(eventually([&] { return v.state("commands") == "2"; }));
    v.control("silent off");
    ASSERT_TRUE(eventually([&] { return v.state("silent") == "0"; }));
    // If the "m" had been answered late, its text would stand in front of this "#".
    EXPECT_EQ(v.exchange("#"), "#") << "nothing was answered while silent";
}

// Paced, no answer comes sooner than the command and the answer could have
// crossed a 115200-baud line, however fast the pseudo-terminal is.
TEST(VloggerProcess, PacedAnswersNeverBeatTheWire) {
    Vlogger v({});
    ASSERT_TRUE(v.started());
    ASSERT_TRUE(v.openPort());
    EXPECT_EQ(v.exchange("e").back(), '#');
    const std::string record = ":10001000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0";  // 43 bytes, checksum F0
    // With 43 bytes out and 1 back this is 44 * 10 / 115200.0, about 3.8 ms. The divisor is a
    // floating-point number, since an integer division would give 0.
    const std::chrono::duration<double> wire((record.size() + 1) * 10 /
                                             115200.0);  // command and answer, 10 bits a byte
    for (int i = 0; i < 3; ++i) {
        // The clock starts before the write, so the time of both directions is included. Only a
        // lower bound is checked, and a slow machine cannot fail it.
        const auto start = std::chrono::steady_clock::now();
        v.write(record);
        EXPECT_EQ(v.readUntil("."), ".") << "record " << i;
        EXPECT_GE(std::chrono::steady_clock::now() - start, wire) << "record " << i;
    }
}

TEST(VloggerProcess, SurvivesThePortBeingClosedAndReopened) {
    Vlogger v({});  // paced, as in the demo
    ASSERT_TRUE(v.started());
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(v.openPort());
        std::string tail;
        hv::lines(v.exchange("p"), &tail);
        EXPECT_EQ(tail, "#") << "round " << i;
        v.closePort();
    }
    // An answer written while the port is closed waits for the next opener.
    ASSERT_TRUE(v.openPort());
    v.write("m");
    v.closePort();
    // Both conditions are needed: the command has been read, and its answer has left the logger's
    // queue while nobody had the port open.
    EXPECT_TRUE(eventually([&] { return v.state("last_command") == "m" && v.state("queued") == "0"; }));
    // A flush here would throw away the very answer the test wants to find.
    ASSERT_TRUE(v.openPort(/*flush=*/false));
    std::string tail;
    const auto info = hv::lines(v.readUntil("#"), &tail);
    EXPECT_EQ(tail, "#");
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info[0], "ZORV QRD-10 DATA LOGGER");
    // The host flushes on connect; then the next exchange is clean.
    v.write("m");
    v.closePort();
    // Five "p" rounds and two "m" make seven commands. The second answer is now waiting unread,
    // and the default openPort below must drop it, or the "z1" exchange would begin with old text.
    EXPECT_TRUE(eventually([&] { return v.state("commands") == "7" && v.state("queued") == "0"; }));
    ASSERT_TRUE(v.openPort());
    EXPECT_EQ(v.exchange("z1"), "OK z1\r\n#");
}

TEST(VloggerProcess, HostileBytesNeitherCrashNorStopIt) {
    Vlogger v({"--unpaced"});
    ASSERT_TRUE(v.started());
    ASSERT_TRUE(v.openPort());
    std::string noise;
    for (int i = 0; i < 8192; ++i) {
        // The product wraps in 32 unsigned bits and its top byte is taken, so the noise is the
        // same in each run: i = 1 gives 0x9E and i = 2 gives 0x3C.
        const char c = static_cast<char>((i * 2654435761u) >> 24);
        if (c != '#' && c != 'C' && c != 'D' && c != 'G' && c != 'x')  // keep the answers short
            noise += c;
    }
    v.write(noise);
    v.readUntil("never", 300ms);  // drain whatever the noise caused
    // The noise may have left a half-read command or more output behind. Once "#" shows as the
    // last command, the logger has worked through the noise, and the "q7" exchange starts on an
    // idle line.
    v.write("#");
    v.readUntil("#", 1s);
    EXPECT_TRUE(eventually([&] { return v.state("last_command") == "#"; }));
    EXPECT_EQ(v.exchange("q7"), "OK q7\r\n#");
    // Signal 0 is not delivered; the call only asks whether the process can be signalled.
    EXPECT_EQ(kill(v.pid(), 0), 0);
}

TEST(VloggerProcess, RemovesItsRootWhenItEnds) {
    struct Ending {
        const char* name;
        std::vector<std::string> args;
        std::function<void(Vlogger&)> end;
    };
    const Ending endings[] = {
        {"SIGTERM", {}, [](Vlogger& v) { kill(v.pid(), SIGTERM); }},
        {"SIGINT", {}, [](Vlogger& v) { kill(v.pid(), SIGINT); }},
        {"quit", {}, [](Vlogger& v) { v.control("quit"); }},
        {"stdin end of file", {"--exit-on-stdin-eof"}, [](Vlogger& v) { v.closeStdin(); }},
    };
    for (const Ending& e : endings) {
        Vlogger v(e.args);
        ASSERT_TRUE(v.started()) << e.name;
        // The path is copied while the process runs, so it can still be checked after the end.
        const fs::path root = v.root();
        ASSERT_TRUE(fs::exists(root / "sys")) << e.name;
        e.end(v);
        // Waiting comes first because the root is deleted on the way out. An uncaught signal would
        // end the process with no chance to clean up, so status 0 is also expected for SIGTERM and
        // SIGINT.
        EXPECT_EQ(v.waitExit(), 0) << e.name;
        EXPECT_FALSE(fs::exists(root)) << e.name;
    }
}

TEST(VloggerProcess, GivenRootMustBeFreshAndIsUsedAsIs) {
    // The process id keeps test programs that run at the same time apart, and the removal below
    // clears what an earlier run with the same id left behind.
    const fs::path base = fs::temp_directory_path() / ("vlogger-test-" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "busy");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // child starts.
    std::ofstream(base / "busy/keep.txt") << "mine";

    Vlogger refused({"--root", (base / "busy").string()});
    EXPECT_FALSE(refused.started());
    EXPECT_EQ(refused.waitExit(), 1);
    // A refused start must leave the directory's contents as they were.
    EXPECT_EQ(readFile(base / "busy/keep.txt"), "mine");

    {
        Vlogger v({"--unpaced", "--root", (base / "fresh").string()});
        ASSERT_TRUE(v.started());
        // Both sides are resolved first, as the temporary directory may itself be reached through
        // a link.
        EXPECT_EQ(fs::canonical(v.root()), fs::canonical(base / "fresh"));
        ASSERT_TRUE(v.openPort());
        EXPECT_EQ(v.exchange("Z"), "OK Z\r\n#");
        kill(v.pid(), SIGTERM);
        EXPECT_EQ(v.waitExit(), 0);
    }
    // The program removes the root it was given as well, but not the parent directory, which is
    // left for the test to delete.
    EXPECT_FALSE(fs::exists(base / "fresh"));
    fs::remove_all(base);
}

}  // namespace
