// QtComPort against a real pseudo-terminal: the test holds the master side
// and plays the logger; the port opens the slave device.
#include "platform/QtComPort.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSerialPortInfo>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/PlatformError.h"

namespace zorv {
namespace {

constexpr int kWaitMs = 5000;

// Owns the master descriptor and hands out the slave by path. Copying is deleted because two
// objects would close the same descriptor.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        // The slave cannot be opened until grantpt and unlockpt have succeeded. A failure leaves
        // slave_ empty, which Valid() reports; SetUp turns that into a test failure.
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        const char* name = ::ptsname(master_);
        // ptsname returns a pointer to storage that a later call may overwrite, so the name is
        // copied.
        if (name) slave_ = name;
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal() { CloseMaster(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool Valid() const { return master_ >= 0 && !slave_.empty(); }
    const std::string& SlavePath() const { return slave_; }

    // The master does not block, so a write may take part of the bytes or fail while the buffer is
    // full; the loop retries the rest until the deadline. A failed ASSERT returns from Send, not
    // from the calling test.
    void Send(std::string_view bytes) {
        std::size_t done = 0;
        const QDeadlineTimer deadline(kWaitMs);
        while (done < bytes.size() && !deadline.hasExpired()) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n > 0) done += static_cast<std::size_t>(n);
        }
        ASSERT_EQ(done, bytes.size());
    }

    // What the port wrote, waiting (with the event loop running) until
    // `count` bytes came or the wait ends.
    std::string Receive(std::size_t count) {
        std::string got;
        (void)QTest::qWaitFor(
            [&] {
                char buffer[4096];
                // Drains what is there now. On the non-blocking master an empty buffer gives -1,
                // which ends the loop until qWaitFor calls the predicate again.
                for (;;) {
                    const ssize_t n = ::read(master_, buffer, sizeof buffer);
                    if (n <= 0) break;
                    got.append(buffer, static_cast<std::size_t>(n));
                }
                return got.size() >= count;
            },
            kWaitMs);
        // After a timeout the partial text is returned, so the caller's comparison fails and shows
        // what did arrive.
        return got;
    }

    // The same without running the event loop: waits on the terminal only.
    std::string ReceiveWithoutEventLoop(std::size_t count) {
        std::string got;
        const QDeadlineTimer deadline(kWaitMs);
        while (got.size() < count && !deadline.hasExpired()) {
            pollfd ready{master_, POLLIN, 0};
            // Waits for what is left of the deadline, but at least 1 ms. A timeout (0) or an error
            // (-1) leaves the loop with the bytes read so far.
            if (::poll(&ready, 1, static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1))) != 1) break;
            char buffer[4096];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

    // Setting master_ to -1 makes a second call harmless: a test may close the master itself and
    // the destructor still runs.
    void CloseMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    std::string slave_;
};

class QtComPortTest : public ::testing::Test {
protected:
    // Selects the slave device but leaves the port closed; each test opens it, by SetOpen or by a
    // first write.
    void SetUp() override {
        ASSERT_TRUE(pty.Valid()) << "no pseudo-terminal available";
        port.SetDeviceName(pty.SlavePath());
        port.OnTriggerAvail = [this](int count) { counts.push_back(count); };
    }

    // Waits for the data-available event to have reported at least `total` bytes.
    bool WaitForReported(int total) {
        // A count covers all unread bytes, not just the new ones, so the largest is compared
        // instead of the sum: "stale" arriving as 2 and then 3 bytes gives counts 2 and 5. Old
        // entries also match, so clear counts before waiting for later data.
        return QTest::qWaitFor(
            [&] { return !counts.empty() && *std::max_element(counts.begin(), counts.end()) >= total; }, kWaitMs);
    }

    std::string ReadAll() {
        std::string got;
        while (port.CharReady()) got.push_back(port.GetChar());
        return got;
    }

    // Declared before port and so destroyed after it: the port goes away while the far end still
    // exists.
    PseudoTerminal pty;
    QtComPort port{[this]() -> std::optional<std::string> {
        ++pickerCalls;
        return pickerAnswer;
    }};
    int pickerCalls = 0;
    std::optional<std::string> pickerAnswer;
    std::vector<int> counts;
};

TEST_F(QtComPortTest, ReceivedBytesRaiseTheEventWithTheirCountAndReadBackInOrder) {
    port.SetOpen(true);
    ASSERT_TRUE(port.Open());
    EXPECT_FALSE(port.CharReady());

    std::string seen;
    // Replaces the fixture's handler with one that reads exactly count bytes and then expects
    // nothing to be left.
    port.OnTriggerAvail = [&](int count) {
        counts.push_back(count);
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(port.CharReady());
            seen.push_back(port.GetChar());
        }
        EXPECT_FALSE(port.CharReady()) << "the count is every waiting byte";
    };
    const std::string reply = "@N05\n\x05#\r\n";
    pty.Send(reply);
    // The nine bytes may come in several events, so the wait is on the collected text and not on
    // the number of events.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= reply.size(); }, kWaitMs));
    EXPECT_EQ(seen, reply);
    EXPECT_EQ(port.GetChar(), 0) << "nothing waits";
}

TEST_F(QtComPortTest, PutStringAndPutCharReachTheDeviceByteExact) {
    std::string all;
    // Every byte value is sent, control characters and line ends included, so any translation or
    // flow control on the way would change the result.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    all += "\r\n\n#";

    port.PutString(all);  // opens the closed port first
    EXPECT_TRUE(port.Open());
    port.PutChar('m');
    port.PutChar('\0');
    // The explicit length 2 keeps the NUL, at which a plain literal would end.
    EXPECT_EQ(pty.Receive(all.size() + 2), all + std::string("m\0", 2));
}

// A handler that writes and then works on (a dialog, a long step) must not
// hold the command back until the event loop runs again.
TEST_F(QtComPortTest, AWriteLeavesBeforeTheEventLoopRuns) {
    port.SetOpen(true);
    port.PutString("qs");
    port.PutChar('m');
    // Receive would run the event loop and let a merely queued write go out, hiding the delay this
    // test looks for.
    EXPECT_EQ(pty.ReceiveWithoutEventLoop(3), "qsm");
}

TEST_F(QtComPortTest, ClosingSendsWhatIsQueuedAndThenCloses) {
    const std::string block(3000, 'x');
    port.PutString(block + "END");
    port.SetOpen(false);  // no event loop ran in between
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(pty.Receive(block.size() + 3), block + "END");
}

TEST_F(QtComPortTest, InputUnreadAtCloseOrSentWhileClosedIsDiscarded) {
    port.SetOpen(true);
    pty.Send("stale");
    ASSERT_TRUE(WaitForReported(5));
    port.SetOpen(false);
    EXPECT_FALSE(port.CharReady());
    EXPECT_EQ(port.GetChar(), 0);

    // These bytes arrive while the slave is closed, so the next open has to drop them; otherwise
    // they would come before "Z" in ReadAll.
    pty.Send("while closed");
    port.SetOpen(true);
    // The 5 recorded for "stale" would satisfy WaitForReported(1) before "Z" had arrived.
    counts.clear();
    pty.Send("Z");
    ASSERT_TRUE(WaitForReported(1));
    EXPECT_EQ(ReadAll(), "Z");
}

TEST_F(QtComPortTest, FlushInBufferDiscardsWaitingBytes) {
    port.SetOpen(true);
    pty.Send("noise");
    ASSERT_TRUE(WaitForReported(5));
    port.FlushInBuffer();
    EXPECT_FALSE(port.CharReady());
    // Without this the count of 5 from "noise" would end the next wait at once.
    counts.clear();
    pty.Send("m");
    ASSERT_TRUE(WaitForReported(1));
    EXPECT_EQ(ReadAll(), "m");
}

TEST_F(QtComPortTest, SettingThePresentStateChangesNothing) {
    port.SetOpen(false);  // already closed: no picker, no error
    EXPECT_FALSE(port.Open());

    port.SetOpen(true);
    pty.Send("abc");
    ASSERT_TRUE(WaitForReported(3));
    port.SetOpen(true);  // a reopen would have dropped "abc"
    EXPECT_TRUE(port.Open());
    EXPECT_EQ(ReadAll(), "abc");
    EXPECT_EQ(pickerCalls, 0);
}

TEST_F(QtComPortTest, TheHandlerIsNotEnteredTwiceAndLateDataIsAnnouncedAfterwards) {
    port.SetOpen(true);
    int depth = 0;
    int maxDepth = 0;
    std::string seen;
    port.OnTriggerAvail = [&](int count) {
        counts.push_back(count);
        maxDepth = std::max(maxDepth, ++depth);
        // The first event alone nests a loop; the second one just reads its bytes.
        if (counts.size() == 1) {
            // More data arrives while the handler runs a nested event loop.
            pty.Send("more");
            // Waits until all 9 bytes are there, the 5 announced and the 4 new ones, so that the
            // late data really arrives while the handler is still active.
            EXPECT_TRUE(QTest::qWaitFor([&] { return port.BytesWaiting() >= count + 4; }, kWaitMs));
        }
        // Reads the 5 announced bytes and leaves "more" waiting. That must cause a second event
        // with count 4 after this one returns, although nothing new arrives then.
        for (int i = 0; i < count; ++i) seen.push_back(port.GetChar());
        --depth;
    };
    pty.Send("first");
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 9; }, kWaitMs));
    EXPECT_EQ(seen, "firstmore");
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(counts, (std::vector<int>{5, 4}));
}

TEST_F(QtComPortTest, BytesLeftUnreadWaitForTheNextArrival) {
    // A handler may leave bytes for the next event: they are announced again
    // only together with new data.
    port.SetOpen(true);
    pty.Send("ab");
    ASSERT_TRUE(WaitForReported(2));
    pty.Send("cd");
    ASSERT_TRUE(WaitForReported(4));
    // Each event reports more than the one before: none repeats a count.
    EXPECT_TRUE(std::adjacent_find(counts.begin(), counts.end(), std::greater_equal<int>()) == counts.end());
    // Nothing was read in between, so the last count covers "ab" and "cd" together: 4, not 2.
    EXPECT_EQ(counts.back(), 4);
    EXPECT_EQ(ReadAll(), "abcd");
}

TEST_F(QtComPortTest, APortThatCannotOpenThrowsWithItsNameAndReason) {
    const std::string missing = "/dev/zorv-no-such-port-" + std::to_string(::getpid());
    port.SetDeviceName(missing);
    // FAIL leaves the test when the open wrongly succeeds; otherwise the exception must name the
    // port and give the cause.
    try {
        port.SetOpen(true);
        FAIL() << "opened a missing device";
    } catch (const PortOpenError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
        EXPECT_EQ(e.Port(), missing);
        EXPECT_EQ(e.GetCause(), PortOpenError::Cause::Missing) << e.what();
    }
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(port.CharReady());
    // A write to a closed port tries to open it first, so it meets the same missing device and
    // throws instead of dropping the text.
    EXPECT_THROW(port.PutString("m"), PlatformError);
}

TEST_F(QtComPortTest, APortHeldByAnotherIsInUse) {
    QtComPort other;
    other.SetDeviceName(pty.SlavePath());
    other.SetOpen(true);
    port.SetDeviceName(pty.SlavePath());
    try {
        port.SetOpen(true);
        FAIL() << "opened a port another holds";
    } catch (const PortOpenError& e) {
        EXPECT_EQ(e.Port(), pty.SlavePath());
        EXPECT_EQ(e.GetCause(), PortOpenError::Cause::InUse) << e.what();
    }
    EXPECT_FALSE(port.Open());
    // Once the holder closes, the port that was refused can open: the refusal left no lasting
    // state in it.
    other.SetOpen(false);
    port.SetOpen(true);
    EXPECT_TRUE(port.Open());
}

TEST(QtComPortCause, PermissionErrorsAreSplitByTheDevicesPermissions) {
    using Cause = PortOpenError::Cause;
    // For PermissionError the second argument decides: false gives NoAccess, true gives InUse.
    EXPECT_EQ(QtComPort::CauseOf(QSerialPort::PermissionError, false), Cause::NoAccess);
    EXPECT_EQ(QtComPort::CauseOf(QSerialPort::PermissionError, true), Cause::InUse);
    EXPECT_EQ(QtComPort::CauseOf(QSerialPort::DeviceNotFoundError, true), Cause::Missing);
    EXPECT_EQ(QtComPort::CauseOf(QSerialPort::OpenError, true), Cause::Other);
    EXPECT_EQ(QtComPort::CauseOf(QSerialPort::UnknownError, false), Cause::Other);
}

TEST_F(QtComPortTest, PortNumberZeroAsksThePicker) {
    port.SetComNumber(0);
    EXPECT_EQ(port.SelectedDevice(), "");

    // An empty answer stands for a cancelled picker: the open must throw and leave the port
    // closed.
    pickerAnswer.reset();
    try {
        port.SetOpen(true);
        FAIL() << "opened without a port";
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "No port selected");
    }
    EXPECT_EQ(pickerCalls, 1);
    EXPECT_FALSE(port.Open());

    pickerAnswer = pty.SlavePath();
    // The write opens the closed port, which still has no device and so asks the picker a second
    // time.
    port.PutChar('m');
    EXPECT_EQ(pickerCalls, 2);
    EXPECT_TRUE(port.Open());
    EXPECT_EQ(pty.Receive(1), "m");
    EXPECT_EQ(port.SelectedDevice(), pty.SlavePath()) << "the choice is kept";
}

TEST(QtComPortSelection, NumberAndNameSelectTheDevice) {
    QtComPort port([]() -> std::optional<std::string> { return std::nullopt; });
    struct Step {
        int number;        // -100: no SetComNumber
        const char* name;  // nullptr: no SetDeviceName
        const char* selected;
    };
    const Step steps[] = {
        {-100, nullptr, "/dev/ttyS0"},  // the design value is port 1
        {3, nullptr, "/dev/ttyS2"},
        {12, nullptr, "/dev/ttyS11"},
        {-100, "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {4, nullptr, "/dev/ttyS3"},  // a number replaces the name
        {0, nullptr, ""},
        {-1, nullptr, ""},
        {-100, "/tmp/x/dev/ttyUSB1", "/tmp/x/dev/ttyUSB1"},
        {-100, "", ""},
    };
    // The steps share one port and build on each other, so their order matters. Port n becomes
    // /dev/ttyS(n-1), as 12 gives /dev/ttyS11; zero and -1 give an empty name.
    for (const Step& step : steps) {
        if (step.number != -100) port.SetComNumber(step.number);
        if (step.name) port.SetDeviceName(step.name);
        EXPECT_EQ(port.SelectedDevice(), step.selected) << step.number << " " << (step.name ? step.name : "-");
    }
}

// The port closes by itself and says so once, for a front end that reports
// an unplugged logger at once; closing it on purpose says nothing.
TEST_F(QtComPortTest, AVanishedDeviceClosesThePortAndSaysSo) {
    // The spy is in place before the first open, so it would also catch a signal sent by the
    // deliberate close below.
    QSignalSpy failed(&port, &QtComPort::portFailed);
    port.SetOpen(true);
    port.SetOpen(false);
    port.SetOpen(true);
    pty.Send("x");
    // A byte received after the reopening shows that the port works before its far side is taken
    // away.
    ASSERT_TRUE(WaitForReported(1));
    EXPECT_EQ(failed.count(), 0);
    pty.CloseMaster();  // the far side disappears, as an unplugged adapter
    EXPECT_TRUE(QTest::qWaitFor([&] { return !port.Open(); }, kWaitMs));
    EXPECT_FALSE(port.CharReady());
    EXPECT_EQ(failed.count(), 1);
}

}  // namespace
}  // namespace zorv
