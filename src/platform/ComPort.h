#pragma once
// The serial link to the logger: 115200 baud, 8N1, no flow control, DTR on,
// RTS off. A send on a closed port opens it first. Every operation that can
// fail throws PlatformError with the system's reason.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zorv {

class ComPort {
public:
    virtual ~ComPort() = default;

    // Selects the port for the next open. Number 0 means "ask the user".
    virtual void SetComNumber(int number) = 0;
    // Selects a port by its device path (Linux: /dev/ttyUSB0); overrides the number.
    virtual void SetDeviceName(const std::string& path) = 0;

    // Opens or closes; setting the present state again does nothing.
    virtual void SetOpen(bool open) = 0;
    virtual bool Open() const = 0;

    // Queue bytes for sending without waiting; open the port first if closed.
    virtual void PutString(std::string_view bytes) = 0;
    virtual void PutChar(char c) = 0;

    // True while received bytes wait; false on a closed port.
    virtual bool CharReady() = 0;
    // The next received byte (0 when none waits).
    virtual char GetChar() = 0;
    // Discards received bytes not yet read.
    virtual void FlushInBuffer() = 0;

    // Raised on the GUI thread whenever received bytes wait, with their count.
    std::function<void(int count)> OnTriggerAvail;
};

}  // namespace zorv
