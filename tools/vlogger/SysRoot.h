// The miniature system root that presents the virtual loggers as USB serial
// devices: a small sysfs tree and a /dev entry pointing at each logger's
// pseudo-terminal.
#pragma once

#include <filesystem>
#include <string>

namespace vlogger {

struct UsbIdentity {
    std::string vendor = "0fe3";
    std::string product = "6002";
    std::string serial = "00000001";
    std::string driver = "ftdi_sio";
};

class SysRoot {
public:
    // Creates the root (which must not exist, or be an empty directory); an
    // empty path makes a fresh directory under $TMPDIR. Returns false with a
    // message on failure.
    bool create(const std::filesystem::path& root, std::string& error);

    // Removes the whole root (or, for a root that existed before, its content).
    void remove();

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    bool ownsRoot_ = false;
};

// One logger's entries in a system root. The logger at place k of the fleet
// (from 0) is the USB device 1-(k+1) with the interface 1-(k+1):1.0 and the
// port ttyUSB<k>; its /dev entry points at its pseudo-terminal.
class UsbPort {
public:
    UsbPort() = default;
    UsbPort(std::filesystem::path root, int index, std::string slavePath);

    // Writes the USB device, its interface, the port and the driver, then plugs.
    bool create(const UsbIdentity& id, std::string& error);

    // Removes / restores the port entry (sys/class/tty/ttyUSB<k> and dev/ttyUSB<k>).
    bool unplug(std::string& error);
    bool plug(std::string& error);
    bool plugged() const { return plugged_; }
    // The pseudo-terminal the next plug links the port to.
    void setSlavePath(std::string path) { slavePath_ = std::move(path); }

    // "ttyUSB<k>", and the paths inside the root.
    const std::string& name() const { return name_; }
    std::string usbDevice() const;  // sys/bus/usb/devices/1-(k+1)
    std::string portDir() const;    // .../1-(k+1):1.0/ttyUSB<k>
    std::string classLink() const { return "sys/class/tty/" + name_; }
    std::string devLink() const { return "dev/" + name_; }

private:
    std::filesystem::path root_;
    std::string usb_;   // "1-(k+1)"
    std::string name_;  // "ttyUSB<k>"
    std::string slavePath_;
    bool plugged_ = false;
};

}  // namespace vlogger
