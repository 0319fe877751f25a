#pragma once
// Errors raised by the platform layer (a port that will not open, a text that
// is not an integer). The program's handlers let them end the handler; the
// event wrapper shows them in the standard error box.
#include <stdexcept>
#include <string>

namespace zorv {

class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace zorv
