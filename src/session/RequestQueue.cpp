/*
 * Holds outgoing logger requests and releases them on two paths: AnswerEnded when an answer ends,
 * WakeUp and Tick from the poll tick. The paths share readingOpen_: Tick sets it after asking for
 * a reading, and AnswerEnded clears it so that the next one can go out.
 */
#include "session/RequestQueue.h"

#include "protocol/Commands.h"

namespace zorv {

void RequestQueue::SetFollowUps(std::string_view first, std::string_view second, std::string_view third) {
    first_.Assign(first);
    second_.Assign(second);
    third_.Assign(third);
}

bool RequestQueue::AnswerEnded(Link& link) {
    readingOpen_ = false;
    // Overwrites the first two slots, so follow-ups already waiting there are dropped; one in the
    // third still goes out last.
    if (refreshAfterConnect_) {
        refreshAfterConnect_ = false;
        const std::string_view status(&kStatusRequest, 1);
        first_.Assign(status);
        second_.Assign(status);
    }
    auto send = [&link](auto& slot) {
        if (slot.Empty()) return false;
        link.SendText(slot.View());
        slot.Clear();
        return true;
    };
    return send(first_) || send(second_) || send(third_);
}

void RequestQueue::QueueKeys(std::string_view keys) {
    keys_.Assign(keys);
    keyPosition_ = keys_.Empty() ? -1 : 0;
}

void RequestQueue::ArmWake(double at) {
    wakeTime_ = at;
    wakeArmed_ = true;
}

bool RequestQueue::WakeUp(double now, Link& link) {
    if (!wakeArmed_ || now < wakeTime_) return false;
    link.SendByte(kProbe);
    wakeArmed_ = false;
    return true;
}

void RequestQueue::Tick(bool monitoring, Link& link) {
    if (!monitoring && statusRefreshDue_ && !readingOpen_) {
        link.SendByte(kStatusRequest);
        statusRefreshDue_ = false;
    }
    if (!monitoring && keyPosition_ >= 0 && keyPosition_ <= kLastKey) {
        link.SendByte(keys_[static_cast<std::size_t>(keyPosition_)]);
        ++keyPosition_;
        // With "AB" queued, sending B moves the position to 2, where the NUL ends the queue.
        if (keyPosition_ > kLastKey || keys_[static_cast<std::size_t>(keyPosition_)] == '\0') keyPosition_ = -1;
    }
    if (monitoring && !readingOpen_) {
        if (monitorCommand_.Empty()) {
            link.RequestReading();
            readingOpen_ = true;
        } else {
            // readingOpen_ stays false here, so the next monitoring tick can ask for a reading.
            link.SendText(monitorCommand_.View());
            monitorCommand_.Clear();
        }
    }
}

}  // namespace zorv
