// The virtual logger's device model: the settings the logger keeps, and the
// answers it gives to each host command. Every answer is text lines ended by
// CR LF, and every answer ends with '#', except the few replies of the
// loader and the capture stream that the host reads byte-wise (see README).
#pragma once

#include "CommandReader.h"
#include "Loader.h"
#include "Recording.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlogger {

struct DeviceOptions {
    std::string model = "10";
    int count = 120;
    bool updatable = true;
    bool enqOnConnect = false;
    int sampleHz = 200;                       // online-capture stream rate
    int unit = 1;                             // unit number in "@M" (0-99)
    Scenario scenario = Scenario::Transport;  // what the recording holds
    std::uint32_t seed = 1;                   // its generator's seed
};

// A calendar time without a time zone (the logger's clock has none).
struct CivilTime {
    int year = 2026, month = 1, day = 15, hour = 9, minute = 0, second = 0;

    // "yyyy/mm/dd hh:mm:ss"
    std::string text() const;
    static bool parse(std::string_view text, CivilTime& out);
    std::int64_t toSeconds() const;  // seconds since 1970-01-01 00:00:00
    static CivilTime fromSeconds(std::int64_t secs);
};

class Device {
public:
    explicit Device(DeviceOptions options = {}, CivilTime clockNow = {});

    // Handles one token from the host; returns the bytes to send back.
    std::string handle(const Token& token, Clock::time_point now);
    // Work that is due without a command (capture stream, loader prompt).
    std::string tick(Clock::time_point now);
    std::optional<Clock::time_point> nextTick() const;

    // The "m" and "p" answers for the present state (without ENQ).
    std::string informationAnswer() const;
    std::string statusAnswer(Clock::time_point now) const;
    // The record lines of a download read out at `now` (without '#').
    std::string recordLines(Clock::time_point now) const;
    // The answer to "n": one reading line (it changes a little on every call).
    std::string readingLine();

    // The ENQ goes out in front of the next answer.
    void armEnq() { enqArmed_ = true; }
    void setSilent(bool on) { silent_ = on; }
    // True once after tick() changed the state without an answer (a scheduled start).
    bool takeStateChanged()
    {
        const bool changed = stateChanged_;
        stateChanged_ = false;
        return changed;
    }
    bool silent() const { return silent_; }
    // The firmware transfer: what arrived, and whether the logger died in it.
    Loader& transfer() { return transfer_; }

    // Control-channel "set <key> <value>"; false with a message on error.
    bool set(std::string_view key, std::string_view value, std::string& error);
    // key=value lines of the whole state (written to <root>/state).
    std::string stateText();

    // Intervals: code character -> seconds (0 for an unknown code).
    static int intervalSeconds(char code);
    // Counts per 1 G of a model text; 10 for an unknown model.
    static int countsPerG(std::string_view model);

private:
    std::string answerFor(const Token& token, Clock::time_point now);
    std::string ok(const std::string& echo) const { return "OK " + echo + "\r\n#"; }
    std::string ng(const std::string& head) const { return "NG " + head + "\r\n#"; }
    std::string modelText() const { return "ZORV QRD-" + model_; }
    char modelDigit() const;
    CivilTime clockAt(Clock::time_point now) const;
    std::int64_t clockMsAt(Clock::time_point now) const;  // milliseconds since 1970 on the logger's clock
    int recordsSent() const;                              // records in a download
    int stepMs() const { return recordStepMs(sampling_, intervalSeconds(interval_)); }
    // The first record's time of a download read out at `now`.
    std::int64_t recordingStartMs(Clock::time_point now) const;
    int startYear(Clock::time_point now) const;
    std::string hexRecordAnswer(const Token& token);

    struct Key {
        std::string name;
        std::function<std::string()> get;
        std::function<bool(std::string_view)> set;  // null: read-only
    };
    std::vector<Key> keys();
    void addRecordingKeys(std::vector<Key>& k);

    DeviceOptions options_;

    // Settings reported in the status.
    std::string model_;
    int unit_ = 1;
    char sampling_ = '5';
    char interval_ = 'J';
    int threshold_ = 10;
    int count_ = 120;
    std::string capacity_ = "32000";
    // The start year "@Y" reports: the first record's year unless set.
    std::optional<int> startYearSet_;
    int hazard_ = 5, gravity_ = 0, endless_ = 1;  // "Ox", "Oy", "Oz"
    int hz100_ = 0, display_ = 0, df_ = 0;        // "OX", "OY", "OZ"
    int adjX_ = 0, adjY_ = 0, adjZ_ = 0;          // "FX", "FY", "FZ"
    int lValue_ = 0;                              // "L"
    int buzzer_ = 0;                              // "z": 0 = buzzer on
    int detect_ = 0;                              // "k"
    int running_ = 1;                             // "o" 1, "f" 0
    int wait_ = 5;                                // "w"
    int optionB_ = 0;                             // "b"
    bool updatable_ = true;
    std::string reservation_ = "01/15 09:00";
    std::optional<CivilTime> scheduledStart_;  // armed by "l", see ScheduledStart.h
    bool stateChanged_ = false;
    // The recording ends at the moment it is read out and reaches back its
    // records' time, unless a start is set (a test's fixed times): then the
    // first record is at that start.
    std::optional<CivilTime> recordStart_;
    RecordingShape recording_;  // what the download's record lines hold and how they look
    bool yearLine_ = true;      // the status carries "@Y"

    // The logger's clock: clockBase_ at clockSetAt_.
    CivilTime clockBase_;
    Clock::time_point clockSetAt_{};
    long readings_ = 0;

    // Link state.
    bool silent_ = false;
    bool enqArmed_ = false;
    bool enqPending_ = false;  // an ENQ went out and no ACK came yet
    long enqSent_ = 0, acks_ = 0, strayAcks_ = 0;
    long commands_ = 0, unknown_ = 0, incomplete_ = 0;
    std::string lastCommand_;

    // Loader.
    bool loader_ = false;
    long hexRecords_ = 0, hexErrors_ = 0;
    bool imageEnd_ = false;  // the end-of-file record has arrived, "qs" not yet
    int promptsLeft_ = 0;
    Clock::time_point lastInput_{};
    Clock::time_point lastPrompt_{};
    Loader transfer_;

    // Online capture.
    bool capturing_ = false;
    long samplesSent_ = 0;
    Clock::time_point captureStart_{};
};

}  // namespace vlogger
