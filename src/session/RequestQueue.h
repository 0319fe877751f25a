#pragma once
// What waits to go to the logger: the follow-ups of an exchange, the queued
// keys and the requests left for the poll tick. The queue decides what goes
// out and when; its link sends it. A request leaves the queue only once its
// send has returned, so a send that fails leaves it waiting.
//
// Follow-ups: three slots of 19, 4 and 6 characters (longer texts are cut
// to fit). At each answer end the first slot that holds one sends it and is
// emptied: exactly one follow-up per '#'. When none is left the exchange is
// over. After a connect the first answer end queues two status requests.
//
// At a tick, once the logger has answered, in this order:
//   - outside monitoring, the status refresh asked for when monitoring
//     ended, unless a monitor reading is still open;
//   - outside monitoring, the next queued key: one per tick, at most five;
//   - while monitoring with no reading open, the retry command if one
//     waits, else the request for the next reading.
// The wake-up goes out at the first tick at or after its time, before the
// tick does anything else, and ends that tick.
#include <array>
#include <string_view>

#include "core/FixedBuffer.h"

namespace zorv {

class RequestQueue {
public:
    // Where the requests go out.
    class Link {
    public:
        virtual void SendByte(char c) = 0;                 // opens the port first
        virtual void SendText(std::string_view text) = 0;  // a follow-up, the monitor's retry command
        virtual void RequestReading() = 0;                 // the live monitor's next reading

    protected:
        ~Link() = default;
    };

    // ---- Follow-ups
    // The first slot's follow-up (a command's status request, mostly "p").
    void SetFollowUp(std::string_view command) { first_.Assign(command); }
    void SetFollowUps(std::string_view first, std::string_view second, std::string_view third);
    std::array<std::string_view, 3> FollowUps() const { return {first_.View(), second_.View(), third_.View()}; }
    // The connect action's probe went out: its answer's end asks for the
    // status twice.
    void RefreshAfterConnect() { refreshAfterConnect_ = true; }
    bool RefreshAfterConnectDue() const { return refreshAfterConnect_; }
    // An answer has ended: a monitor reading is answered, and the next
    // follow-up goes out. False when none was left: the exchange is over.
    bool AnswerEnded(Link& link);

    // ---- Keys sent one per tick
    // Queues up to five keys (an empty text queues none).
    void QueueKeys(std::string_view keys);
    std::string_view Keys() const { return keys_.View(); }
    int KeyPosition() const { return keyPosition_; }  // the next key's place; -1: none waits

    // ---- Requests left for the tick
    void RequestStatusRefresh() { statusRefreshDue_ = true; }
    bool StatusRefreshDue() const { return statusRefreshDue_; }
    void SetMonitorCommand(std::string_view command) { monitorCommand_.Assign(command); }
    std::string_view MonitorCommand() const { return monitorCommand_.View(); }
    // A reading request went out and its answer has not ended.
    bool ReadingOpen() const { return readingOpen_; }
    void CloseReading() { readingOpen_ = false; }
    // The wake-up probe for `at` (a day count).
    void ArmWake(double at);
    bool WakeArmed() const { return wakeArmed_; }
    double WakeTime() const { return wakeTime_; }

    // At a tick's start: sends the wake-up probe when its time has come
    // (`now` not earlier than it); true when it went out, which ends the tick.
    bool WakeUp(double now, Link& link);
    // At a tick once the logger has answered.
    void Tick(bool monitoring, Link& link);

private:
    static constexpr int kLastKey = 4;

    FixedBuffer<20> first_;
    FixedBuffer<5> second_;
    FixedBuffer<7> third_;
    bool refreshAfterConnect_ = false;
    FixedBuffer<16> keys_;
    int keyPosition_ = -1;
    bool statusRefreshDue_ = false;
    FixedBuffer<12> monitorCommand_;
    bool readingOpen_ = false;
    bool wakeArmed_ = false;
    double wakeTime_ = 0.0;
};

}  // namespace zorv
