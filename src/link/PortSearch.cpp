/*
 * Finds the logger's ports by matching two answers of the catalog: the map's virtual COM ports and
 * the port names held for a USB device. FindLoggerPorts collects every match, while
 * SearchLoggerPort reads one key per device, tries the generic device only if the logger's gave no
 * match, and fills in the captions and names to show.
 */
#include "link/PortSearch.h"

#include <algorithm>

namespace zorv {
namespace {

// Compares a device key's port name with every listed port; true on a match.
bool MatchListedPort(const std::vector<std::string>& listed, const std::string& portName) {
    return std::find(listed.begin(), listed.end(), portName) != listed.end();
}

}  // namespace

std::vector<std::string> FindLoggerPorts(PortCatalog& catalog, bool acceptGenericFtdi) {
    std::vector<std::string> listed;
    for (const auto& entry : catalog.SerialPortMap())
        if (entry.virtualComPort) listed.push_back(entry.portName);
    std::vector<std::string> ports;
    const auto add = [&](const UsbSerialDevice& device) {
        // A port already taken is passed over, so one found for both devices appears once, in the
        // logger's place.
        for (std::string& port : catalog.DevicePorts(device))
            if (MatchListedPort(listed, port) && !MatchListedPort(ports, port)) ports.push_back(std::move(port));
    };
    add(kLoggerDevice);
    if (acceptGenericFtdi) add(kGenericFtdiDevice);
    return ports;
}

PortSearchResult SearchLoggerPort(PortCatalog& catalog, bool acceptGenericFtdi) {
    PortSearchResult result;
    const std::vector<SerialMapEntry> map = catalog.SerialPortMap();
    result.mapNames.reserve(map.size());
    bool anyVirtual = false;
    for (const auto& entry : map) {
        result.mapNames.push_back(entry.name);
        anyVirtual = anyVirtual || entry.virtualComPort;
    }
    if (!anyVirtual) {
        // virtualPorts and lastPortIndex stay unset on this path.
        result.outcome = PortSearchResult::Outcome::NoVirtualComPort;
        result.caption = "Can't find a ZORV";
        return result;
    }

    result.caption = "Serching Z-ORV";
    std::vector<std::string> listed;
    for (const auto& entry : map)
        if (entry.virtualComPort) listed.push_back(entry.portName);
    // At least one port is listed here, so this is 0 or more: three ports give 2.
    result.lastPortIndex = static_cast<int>(listed.size()) - 1;

    bool found = false;
    // A key that opens names the kind of device, whether or not it
    // holds a port name.
    const auto tryKey = [&](const UsbSerialDevice& device, const char* kind) {
        const auto key = catalog.FindDeviceKey(device);
        if (!key) return;
        if (key->portName && MatchListedPort(listed, *key->portName)) {
            found = true;
            result.chosenPort = *key->portName;
        }
        // Set even without a match, so NotFound can come with a kind, and a generic key replaces
        // "ZORV" with "FTDI".
        result.deviceKind = kind;
    };
    tryKey(kLoggerDevice, "ZORV");
    if (!found && acceptGenericFtdi) {
        result.caption = "Serching FTDI";
        tryKey(kGenericFtdiDevice, "FTDI");
    }
    // Moved only now, since tryKey matches against `listed`.
    result.virtualPorts = std::move(listed);
    result.outcome = found ? PortSearchResult::Outcome::Found : PortSearchResult::Outcome::NotFound;
    return result;
}

}  // namespace zorv
