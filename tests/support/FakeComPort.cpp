/*
 * Simulates a serial port in memory. Writes are appended to a log, while received bytes wait in a
 * queue until GetChar takes them from the front. Bytes fed while the port is closed are dropped,
 * and closing empties the queue.
 */
#include "support/FakeComPort.h"

#include "platform/PlatformError.h"

#include <utility>

namespace zorv::test {

void FakeComPort::SetOpen(bool open) {
    if (open == open_) return;
    if (open && !failNextOpen.empty()) {
        const std::string reason = failNextOpen;
        // Cleared before the throw, so the text fails a single open; an exception set as well
        // waits for the open after that.
        failNextOpen.clear();
        throw PlatformError(reason);
    }
    if (open && failNextOpenWith) std::rethrow_exception(std::exchange(failNextOpenWith, nullptr));
    open_ = open;
    if (open) {
        ++opens;
    } else {
        ++closes;
        input_.clear();  // closing discards what was not read
    }
}

void FakeComPort::PutString(std::string_view bytes) {
    SetOpen(true);
    writes.emplace_back(bytes);
}

char FakeComPort::GetChar() {
    if (input_.empty()) return 0;
    const char c = input_.front();
    input_.pop_front();
    return c;
}

void FakeComPort::Feed(std::string_view bytes) {
    if (!open_) return;
    input_.insert(input_.end(), bytes.begin(), bytes.end());
}

void FakeComPort::Receive(std::string_view bytes) {
    Feed(bytes);
    if (OnTriggerAvail && !input_.empty()) OnTriggerAvail(static_cast<int>(input_.size()));
}

std::string FakeComPort::Written() const {
    std::string all;
    for (const auto& w : writes) all += w;
    return all;
}

}  // namespace zorv::test
