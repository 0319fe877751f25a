#pragma once
// One user of a logger's port at a time, across programs: the window holds
// a claim on the port of the logger it is connected to, a command-line run
// one on each port it drives. The main window opens its port only for an
// exchange, so the serial port's own exclusivity cannot keep two programs
// apart; the claim does. Like the instance lock, the system releases it when
// its holder ends, however it ends. A claim carries a line naming its holder
// ("zorv (pid 4242)"), which a refused program shows.
#include <memory>
#include <string>

namespace zorv {

class PortClaim {
public:
    virtual ~PortClaim() = default;

    // The claim on `port` ("/dev/ttyUSB0", "COM3"), naming `holder`; nothing
    // when another process holds it (then `heldBy`, when given, is its
    // holder's line, or "another program" when that cannot be read).
    static std::unique_ptr<PortClaim> Acquire(const std::string& port, const std::string& holder,
                                              std::string* heldBy = nullptr);

    // "<program> (pid <n>)" for this process.
    static std::string ThisProcess(const std::string& program);
};

}  // namespace zorv
