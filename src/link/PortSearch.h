#pragma once
// One search for the logger's port: which serial ports are virtual COM ports
// of the FTDI driver, and whether the logger's own USB device (or, when
// allowed, the generic FTDI device) sits on one of them. Plain logic over the
// port catalog; a front end shows the result.
#include <optional>
#include <string>
#include <vector>

#include "platform/PortCatalog.h"

namespace zorv {

struct PortSearchResult {
    enum class Outcome { NoVirtualComPort, NotFound, Found };
    Outcome outcome = Outcome::NoVirtualComPort;

    std::vector<std::string> mapNames;                     // every name of the serial-port map
    std::optional<std::vector<std::string>> virtualPorts;  // the virtual COM ports' port names (set when any exists)
    std::optional<int> lastPortIndex;                      // the number of virtual ports minus 1
    std::string caption;                                   // the window title's text before the version
    std::optional<std::string> chosenPort;                 // the logger's port, when found
    std::string deviceKind;                                // "", "ZORV" or "FTDI": the last device key read
};

PortSearchResult SearchLoggerPort(PortCatalog& catalog, bool acceptGenericFtdi);

// Every logger plugged in, for a front end that works with all of them: the
// ports of every device with the logger's vendor and product ids (any serial
// number) that the serial-port map lists as a virtual COM port, then, when
// accepted, those of the generic FTDI device. No port is opened.
std::vector<std::string> FindLoggerPorts(PortCatalog& catalog, bool acceptGenericFtdi);

}  // namespace zorv
