#pragma once
// Builds miniature sysfs trees in a temporary directory, laid out like the
// kernel's (relative symlinks from class/tty into devices/, the usb-serial
// port directory with its driver link, the USB device with its id files).
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>

namespace zorv::test {

class FakeSysfs {
public:
    FakeSysfs() { std::filesystem::create_directories(Root() / "sys" / "class" / "tty"); }

    std::filesystem::path Root() const { return std::filesystem::path(dir_.path().toStdString()); }

    // A USB serial adapter: usb1/<usbPort>/<usbPort>:1.0/<tty>, bound to `driver`.
    // Id files are written only when the text is not empty.
    void AddUsbSerial(const std::string& tty, const std::string& usbPort, const std::string& vendor,
                      const std::string& product, const std::string& serial, const std::string& driver = "ftdi_sio") {
        namespace fs = std::filesystem;
        const fs::path usbDevice = Root() / "sys/devices/usb1" / usbPort;
        const fs::path portDir = usbDevice / (usbPort + ":1.0") / tty;
        fs::create_directories(portDir / "tty" / tty);
        AddUsbDevice(usbPort, vendor, product, serial);
        fs::create_directories(Root() / "sys/bus/usb-serial/drivers" / driver);
        fs::create_directory_symlink("../../../../../bus/usb-serial/drivers/" + driver, portDir / "driver");
        fs::create_directory_symlink("../../../" + tty, portDir / "tty" / tty / "device");
        fs::create_directory_symlink("../../devices/usb1/" + usbPort + "/" + usbPort + ":1.0/" + tty + "/tty/" + tty,
                                     Root() / "sys/class/tty" / tty);
    }

    // A USB device (usb1/<usbPort>) with its id files and the bus's link to it,
    // without any serial port. Id files are written only when the text is not empty.
    void AddUsbDevice(const std::string& usbPort, const std::string& vendor, const std::string& product,
                      const std::string& serial) {
        namespace fs = std::filesystem;
        const fs::path usbDevice = Root() / "sys/devices/usb1" / usbPort;
        fs::create_directories(usbDevice);
        if (!vendor.empty()) Write(usbDevice / "idVendor", vendor + "\n");
        if (!product.empty()) Write(usbDevice / "idProduct", product + "\n");
        if (!serial.empty()) Write(usbDevice / "serial", serial + "\n");
        fs::create_directories(Root() / "sys/bus/usb/devices");
        if (!fs::exists(Root() / "sys/bus/usb/devices" / usbPort, ec_))
            fs::create_directory_symlink("../../../devices/usb1/" + usbPort, Root() / "sys/bus/usb/devices" / usbPort);
    }

    // A motherboard UART: devices/platform/serial8250/tty/<tty>.
    void AddPlatformSerial(const std::string& tty, const std::string& driver = "serial8250") {
        namespace fs = std::filesystem;
        const fs::path device = Root() / "sys/devices/platform/serial8250";
        fs::create_directories(device / "tty" / tty);
        fs::create_directories(Root() / "sys/bus/platform/drivers" / driver);
        if (!fs::exists(device / "driver", ec_))
            fs::create_directory_symlink("../../../bus/platform/drivers/" + driver, device / "driver");
        fs::create_directory_symlink("../../../serial8250", device / "tty" / tty / "device");
        fs::create_directory_symlink("../../devices/platform/serial8250/tty/" + tty, Root() / "sys/class/tty" / tty);
    }

    // A virtual terminal (tty0, console, ptmx): no device link.
    void AddVirtualTty(const std::string& tty) {
        namespace fs = std::filesystem;
        fs::create_directories(Root() / "sys/devices/virtual/tty" / tty);
        fs::create_directory_symlink("../../devices/virtual/tty/" + tty, Root() / "sys/class/tty" / tty);
    }

    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    QTemporaryDir dir_;
    std::error_code ec_;
};

}  // namespace zorv::test
