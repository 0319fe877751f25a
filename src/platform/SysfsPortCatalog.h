#pragma once
// The port catalog on Linux, read from sysfs under a system root: the root
// given to the constructor, or the environment variable ZORV_SYSROOT, or "/".
// A test or a simulated logger points the root at a miniature tree.
//
// What is read, for each entry <name> of <root>/sys/class/tty/:
//   <root>/sys/class/tty/<name>/device          must resolve to a directory;
//                                               ttys without it (virtual
//                                               consoles, ptmx, console) are
//                                               not serial ports.
//   <root>/sys/class/tty/<name>/device/driver   symlink; its last component is
//                                               the driver ("ftdi_sio" marks
//                                               the FTDI virtual COM port).
//   idVendor, idProduct, serial                 files of the USB device: the
//                                               first directory holding
//                                               idVendor among the resolved
//                                               `device` directory and its
//                                               parents (at most 3 levels up,
//                                               never above the root).
// The port name is <root>/dev/<name>, which is what the serial port opens.
//
// The real kernel layout of an FTDI adapter:
//   /sys/class/tty/ttyUSB0 -> ../../devices/pci0000:00/.../usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0
//   .../1-1:1.0/ttyUSB0/tty/ttyUSB0/device -> ../../../ttyUSB0   (usb-serial port)
//   .../1-1:1.0/ttyUSB0/driver -> .../bus/usb-serial/drivers/ftdi_sio
//   .../usb1/1-1/{idVendor,idProduct,serial}                       (USB device)
//
// The same thing in miniature, all links relative, which this reader accepts
// (files hold one line, the ids in lower-case hex as the kernel writes them):
//   <root>/sys/devices/usb1/1-1/idVendor                         "0fe3"
//   <root>/sys/devices/usb1/1-1/idProduct                        "6002"
//   <root>/sys/devices/usb1/1-1/serial                           "00000001"
//   <root>/sys/devices/usb1/1-1/1-1:1.0/                         (directory)
//   <root>/sys/devices/usb1/1-1/1-1:1.0/ttyUSB0/driver -> ../../../../../bus/usb-serial/drivers/ftdi_sio
//   <root>/sys/devices/usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0/device -> ../../../ttyUSB0
//   <root>/sys/bus/usb-serial/drivers/ftdi_sio/                  (directory)
//   <root>/sys/class/tty/ttyUSB0 -> ../../devices/usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0
//   <root>/dev/ttyUSB0 -> /dev/pts/N                             (the port itself)
// A second device uses usb1/1-2, 1-2:1.0 and ttyUSB1 the same way. Only where
// the links lead matters: the USB device may as well be a plain directory
// elsewhere (<root>/sys/bus/usb/devices/1-1/...), and <name> under class/tty
// a plain directory holding just the `device` link.
//
// Nothing here throws: unreadable, missing or broken entries are skipped or
// read as empty.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/PortCatalog.h"

namespace zorv {

// One serial port as the device window lists it.
struct SerialPortDetails {
    std::string name;      // "ttyUSB0"
    std::string portName;  // "/dev/ttyUSB0"
    std::string driver;    // "ftdi_sio", "cdc_acm", "serial8250"; "" when unbound
    std::string vendor;    // USB ids as the system writes them ("0fe3"); "" when not USB
    std::string product;
    std::string serial;
};

class SysfsPortCatalog : public PortCatalog {
public:
    // Most tty entries considered; a larger directory is cut off there.
    static constexpr std::size_t kMaxPorts = 1024;

    SysfsPortCatalog();
    explicit SysfsPortCatalog(std::filesystem::path root);

    // The serial ports in natural name order (ttyS2 before ttyS10).
    std::vector<SerialMapEntry> SerialPortMap() override;
    // The USB device with the vendor and product ids (hex, any case) and
    // exactly the serial number: the first port (in that order) on it, or,
    // when none of the ports is on it, a key without a port name if such a
    // device is listed under <root>/sys/bus/usb/devices.
    std::optional<DeviceKey> FindDeviceKey(const UsbSerialDevice& device) override;
    // The ttys bound to the FTDI driver on a USB device with the vendor and
    // product ids (any case), whatever the serial number.
    std::vector<std::string> DevicePorts(const UsbSerialDevice& device) override;
    // Every serial port with its driver and USB ids, in the same order.
    std::vector<SerialPortDetails> Details() const;

    const std::filesystem::path& Root() const { return root_; }
    // ZORV_SYSROOT when set and not empty, otherwise "/".
    static std::filesystem::path RootFromEnvironment();

private:
    std::filesystem::path root_;
};

// "ttyS2" < "ttyS10" < "ttyUSB0": digit runs compare by value.
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace zorv
