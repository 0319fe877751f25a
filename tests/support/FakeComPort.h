#pragma once
// A scripted serial port for unit tests: records every byte written (and
// whether the port was open at the time), lets a test feed received bytes and
// raise the data-available event, and can be told to fail its next open.
#include <deque>
#include <exception>
#include <string>
#include <vector>

#include "platform/ComPort.h"

namespace zorv::test {

class FakeComPort : public ComPort {
public:
    void SetComNumber(int number) override { comNumber = number; }
    void SetDeviceName(const std::string& path) override { deviceName = path; }
    void SetOpen(bool open) override;
    bool Open() const override { return open_; }
    void PutString(std::string_view bytes) override;
    void PutChar(char c) override { PutString(std::string_view(&c, 1)); }
    bool CharReady() override { return open_ && !input_.empty(); }
    char GetChar() override;
    void FlushInBuffer() override { input_.clear(); }

    // Queues bytes as received (only while open, as a real port would).
    void Feed(std::string_view bytes);
    // Queues bytes and raises the data-available event with the waiting count.
    void Receive(std::string_view bytes);
    std::size_t Waiting() const { return input_.size(); }

    // Everything written so far, one entry per write.
    std::vector<std::string> writes;
    std::string Written() const;
    void ClearWrites() { writes.clear(); }

    int comNumber = 1;
    std::string deviceName;
    int opens = 0;
    int closes = 0;
    std::string failNextOpen;             // non-empty: the next open throws this reason
    std::exception_ptr failNextOpenWith;  // set: the next open throws it

private:
    bool open_ = false;
    std::deque<char> input_;
};

}  // namespace zorv::test
