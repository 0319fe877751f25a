// One virtual logger of a run: its pseudo-terminal, its entries in the system
// root, its control FIFO, transcripts and state file, its device and its own
// line (pacing, jitter). A run holds one or more of them and drives them all
// from one poll loop; nothing is shared between them but the root.
#pragma once

#include "CommandReader.h"
#include "Control.h"
#include "Device.h"
#include "Faults.h"
#include "Pacer.h"
#include "SysRoot.h"

#include <poll.h>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlogger {

struct LoggerSetup {
    int index = 0;              // place in the fleet, from 0: port ttyUSB<index>
    std::filesystem::path dir;  // where its control, transcripts, state and loaded live
    UsbIdentity id;             // with this logger's serial number
    DeviceOptions device;       // with this logger's unit number
    bool paced = true;
    long baud = 115200;
    int idleMs = 20;
};

class Logger {
public:
    explicit Logger(LoggerSetup setup);
    ~Logger() { close(); }
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Creates the pseudo-terminal, the entries under root and the files in
    // the logger's directory; false with a message on failure.
    bool open(const std::filesystem::path& root, std::string& error);
    // Closes every descriptor (the files stay until the root goes).
    void close();

    const std::string& pty() const { return slavePath_; }
    // The run should end: "quit" on the control channel, or the logger died
    // in a firmware transfer.
    bool quitRequested() const { return quit_; }

    // The work due at `now` before the loop sleeps: expired arguments, the
    // device's own ticks, the state file, the answer bytes whose time has come.
    void work(Clock::time_point now);
    // When work() is next due without any descriptor becoming ready.
    std::optional<Clock::time_point> wakeAt(Clock::time_point now) const;
    // Adds the descriptors to wait on; onPoll() reads their results.
    void addPollFds(std::vector<pollfd>& fds, Clock::time_point now);
    void onPoll(const std::vector<pollfd>& fds, Clock::time_point now);

private:
    // The pseudo-terminal and the descriptor of its slave held open; closing
    // both hangs up a host that has the port open.
    bool openPty(std::string& error);
    void closePty();
    void onMasterReadable(Clock::time_point now);
    void onControlReadable();
    void runControl(const std::string& line);
    void handleTokens(std::vector<Token>& tokens, Clock::time_point now);
    void flushOutput(Clock::time_point now);
    void writeState();
    std::size_t queued() const { return out_.size() - outHead_; }
    // Queues bytes for the host; false (nothing queued) when the queue is full.
    bool enqueue(std::string_view bytes, Clock::time_point now);
    // Paced: an answer starts once the command's bytes would have crossed
    // the line (a pty delivers them at once); the pacer then gives each of
    // the answer's own bytes its time.
    Clock::duration lineTime(std::size_t bytes) const;

    LoggerSetup setup_;
    CommandReader reader_;
    Device device_;
    UsbPort port_;
    Pacer pacer_;
    PauseJitter jitter_;  // random pauses inside answers (control "jitter")
    Clock::time_point jitterUntil_{};
    int master_ = -1, slaveHold_ = -1, control_ = -1, transcript_ = -1, transcriptLog_ = -1;
    int loaded_ = -1;  // the lines of firmware transfers
    Clock::time_point holdUntil_{};
    Clock::time_point queuedAt_{};  // when the queue last went from empty to not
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
    // Where this logger's descriptors sit in the poll set (-1: not polled).
    long controlIdx_ = -1, masterIdx_ = -1;

    static constexpr std::size_t kMaxQueued = 16u << 20;
};

}  // namespace vlogger
