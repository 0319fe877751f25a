// The miniature system root that presents the virtual logger as a USB serial
// device: a small sysfs tree and a /dev entry pointing at the pseudo-terminal.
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
    // Creates the tree under root (which must not exist, or be an empty
    // directory); an empty root makes a fresh directory under $TMPDIR.
    // Returns false with a message on failure.
    bool create(const std::filesystem::path& root, const UsbIdentity& id, const std::string& slavePath,
                std::string& error);

    // Removes / restores the port entry (sys/class/tty/ttyUSB0 and dev/ttyUSB0).
    bool unplug(std::string& error);
    bool plug(std::string& error);
    bool plugged() const { return plugged_; }

    // Removes the whole root (or, for a root that existed before, its content).
    void remove();

    const std::filesystem::path& root() const { return root_; }

    // Paths inside the root.
    static constexpr const char* kUsbDevice = "sys/bus/usb/devices/1-1";
    static constexpr const char* kPortDir = "sys/bus/usb/devices/1-1/1-1:1.0/ttyUSB0";
    static constexpr const char* kClassLink = "sys/class/tty/ttyUSB0";
    static constexpr const char* kDevLink = "dev/ttyUSB0";

private:
    std::filesystem::path root_;
    std::string slavePath_;
    bool ownsRoot_ = false;
    bool plugged_ = false;
};

}  // namespace vlogger
