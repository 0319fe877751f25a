#pragma once
// A serial port that will not open, with the port, the system's reason and
// its cause, so that the program can tell the user what to do about it. Its
// text is the platform's own: "Cannot open port <port>: <reason>".
#include <string>
#include <utility>

#include "platform/PlatformError.h"

namespace zorv {

class PortOpenError : public PlatformError {
public:
    enum class Cause {
        NoAccess,  // the user may not open the device
        InUse,     // another program (or this one) holds it
        Missing,   // the device is gone
        Other,
    };

    PortOpenError(std::string port, std::string reason, Cause cause)
        : PlatformError("Cannot open port " + port + ": " + reason),
          port_(std::move(port)),
          reason_(std::move(reason)),
          cause_(cause) {}

    const std::string& Port() const { return port_; }
    const std::string& Reason() const { return reason_; }
    Cause GetCause() const { return cause_; }

private:
    std::string port_;
    std::string reason_;
    Cause cause_;
};

}  // namespace zorv
