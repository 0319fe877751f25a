#pragma once
// What the port search asks of the system: the serial-port map, and the port
// name the system gave a USB serial device with a given vendor, product and
// serial number. On Windows these are registry reads; on Linux, sysfs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorv {

struct SerialMapEntry {
    std::string name;      // the map's value name
    std::string portName;  // the port it stands for: "COM3", "/dev/ttyUSB0"
    bool virtualComPort;   // a USB virtual COM port of the FTDI driver ("VCP")
};

struct UsbSerialDevice {
    const char* vendor;   // "0FE3"
    const char* product;  // "6002"
    const char* serial;   // "00000001"
};

// The logger, and the generic FTDI device accepted when the user allows it.
inline constexpr UsbSerialDevice kLoggerDevice{"0FE3", "6002", "00000001"};
inline constexpr UsbSerialDevice kGenericFtdiDevice{"0403", "6001", "FTDI0001"};

// A device key that exists: the system knows the USB device. Its port name
// is missing when the key holds no "PortName" (the device has no port now).
struct DeviceKey {
    std::optional<std::string> portName;
};

class PortCatalog {
public:
    virtual ~PortCatalog() = default;
    // The serial-port map in the system's order; empty when it cannot be read.
    virtual std::vector<SerialMapEntry> SerialPortMap() = 0;
    // The device's key, or nothing when the key is absent.
    virtual std::optional<DeviceKey> FindDeviceKey(const UsbSerialDevice& device) = 0;

    // The port names of every device with the vendor and product ids, whatever
    // its serial number, in the system's order; a device without a port name
    // is left out. Without a listing of its own a catalog knows the one
    // device with the exact serial number.
    virtual std::vector<std::string> DevicePorts(const UsbSerialDevice& device) {
        const auto port = DevicePortName(device);
        return port ? std::vector<std::string>{*port} : std::vector<std::string>{};
    }

    // The port name of the device's key; nothing when the key or its value is absent.
    std::optional<std::string> DevicePortName(const UsbSerialDevice& device) {
        const auto key = FindDeviceKey(device);
        return key ? key->portName : std::nullopt;
    }
};

// The catalog of this system: the registry on Windows, sysfs elsewhere.
std::unique_ptr<PortCatalog> MakeSystemPortCatalog();

}  // namespace zorv
