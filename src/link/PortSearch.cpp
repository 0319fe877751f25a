#include "link/PortSearch.h"

#include <algorithm>

namespace zorv {
namespace {

// Compares a device key's port name with every listed port; true on a match.
bool MatchListedPort(const std::vector<std::string>& listed, const std::string& portName) {
    return std::find(listed.begin(), listed.end(), portName) != listed.end();
}

}  // namespace

PortSearchResult SearchLoggerPort(PortCatalog& catalog, bool acceptGenericFtdi) {
    PortSearchResult result;
    const std::vector<SerialMapEntry> map = catalog.SerialPortMap();
    result.listBox1.reserve(map.size());
    bool anyVirtual = false;
    for (const auto& entry : map) {
        result.listBox1.push_back(entry.name);
        anyVirtual = anyVirtual || entry.virtualComPort;
    }
    if (!anyVirtual) {
        result.outcome = PortSearchResult::Outcome::NoVirtualComPort;
        result.caption = "Can't find a ZORV";
        return result;
    }

    result.caption = "Serching Z-ORV";
    std::vector<std::string> listed;
    for (const auto& entry : map)
        if (entry.virtualComPort) listed.push_back(entry.portName);
    result.upDownMax = static_cast<int>(listed.size()) - 1;

    bool found = false;
    if (const auto port = catalog.DevicePortName(kLoggerDevice)) {
        if (MatchListedPort(listed, *port)) {
            found = true;
            result.edit3 = *port;
        }
        result.edit5 = "ZORV";
    }
    if (!found && acceptGenericFtdi) {
        result.caption = "Serching FTDI";
        if (const auto port = catalog.DevicePortName(kGenericFtdiDevice)) {
            if (MatchListedPort(listed, *port)) {
                found = true;
                result.edit3 = *port;
            }
            result.edit5 = "FTDI";
        }
    }
    result.listBox2 = std::move(listed);
    result.outcome = found ? PortSearchResult::Outcome::Found : PortSearchResult::Outcome::NotFound;
    return result;
}

}  // namespace zorv
