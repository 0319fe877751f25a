#pragma once
// The port catalog on Windows, read from the registry under HKEY_LOCAL_MACHINE:
//   HARDWARE\DEVICEMAP\SERIALCOMM: every value; the value name is the map
//     entry's name ("\Device\VCP0"), its string data the port ("COM3"); names
//     containing "VCP" (case-sensitive) are the FTDI driver's virtual ports.
//   SYSTEM\CurrentControlSet\Enum\FTDIBUS\VID_<vendor>+PID_<product>+<serial>A\0000\Device Parameters
//     value "PortName": the port the FTDI driver gave that device (the driver
//     appends "A", the first channel, to the serial number).
#include "platform/PortCatalog.h"

namespace zorv {

class Win32RegistryCatalog : public PortCatalog {
public:
    // Most map values read; the system's map is far smaller.
    static constexpr unsigned kMaxValues = 1024;

    std::vector<SerialMapEntry> SerialPortMap() override;
    std::optional<DeviceKey> FindDeviceKey(const UsbSerialDevice& device) override;
    // Every FTDIBUS key "VID_<vendor>+PID_<product>+..." (any case, any
    // serial number) that holds a port name, in the registry's order.
    std::vector<std::string> DevicePorts(const UsbSerialDevice& device) override;
};

}  // namespace zorv
