/*
 * Builds a directory tree that looks like the parts of sysfs and /dev that describe USB serial
 * ports. SysRoot makes the top directory and remembers whether it did, which decides what remove()
 * deletes. Each UsbPort then adds its own device below that path: create() writes the lasting
 * part, while plug() and unplug() add and take away the two links by which the port is found.
 * Failures come back as false with a message in error.
 */
#include "SysRoot.h"

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace vlogger {

namespace {

bool writeFile(const fs::path& p, const std::string& text, std::string& error)
{
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << text;
    // Closing before the check flushes the buffer, so a full disk is reported too; a failed open
    // also ends up here.
    f.close();
    if (!f) {
        error = "cannot write " + p.string();
        return false;
    }
    return true;
}

bool makeDirs(const fs::path& p, std::string& error)
{
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec) {
        error = "cannot create " + p.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool makeLink(const fs::path& target, const fs::path& link, std::string& error)
{
    std::error_code ec;
    fs::create_symlink(target, link, ec);
    if (ec) {
        error = "cannot link " + link.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

// root_ is set only once the directory is there, so after a failure remove() has nothing to delete
// and a directory in use stays untouched.
bool SysRoot::create(const fs::path& root, std::string& error)
{
    std::error_code ec;
    if (root.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/vlogger-XXXXXX";
        if (!mkdtemp(templ.data())) {
            error = "mkdtemp " + templ + ": " + std::strerror(errno);
            return false;
        }
        root_ = fs::path(templ);
        ownsRoot_ = true;
    } else if (fs::exists(root, ec)) {
        if (!fs::is_directory(root, ec) || !fs::is_empty(root, ec)) {
            error = root.string() + " exists and is not an empty directory";
            return false;
        }
        root_ = fs::absolute(root);
        ownsRoot_ = false;
    } else {
        if (!makeDirs(root, error))
            return false;
        root_ = fs::absolute(root);
        ownsRoot_ = true;
    }
    return true;
}

UsbPort::UsbPort(fs::path root, int index, std::string slavePath)
    : root_(std::move(root)),
      usb_("1-" + std::to_string(index + 1)),
      name_("ttyUSB" + std::to_string(index)),
      slavePath_(std::move(slavePath))
{
}

std::string UsbPort::usbDevice() const
{
    return "sys/bus/usb/devices/" + usb_;
}

std::string UsbPort::portDir() const
{
    return usbDevice() + "/" + usb_ + ":1.0/" + name_;
}

bool UsbPort::create(const UsbIdentity& id, std::string& error)
{
    const fs::path dev = root_ / usbDevice();
    const fs::path port = root_ / portDir();
    const fs::path driverDir = root_ / "sys/bus/usb-serial/drivers" / id.driver;
    // Directories that exist already are no error, so the ports of one root can share the driver
    // and class directories.
    if (!makeDirs(port / "tty" / name_, error) || !makeDirs(driverDir, error) ||
        !makeDirs(root_ / "sys/class/tty", error) || !makeDirs(root_ / "dev", error))
        return false;
    if (!writeFile(dev / "idVendor", lower(id.vendor) + "\n", error) ||
        !writeFile(dev / "idProduct", lower(id.product) + "\n", error) ||
        !writeFile(dev / "serial", id.serial + "\n", error))
        return false;
    // From .../1-1/1-1:1.0/ttyUSB0 five levels up is sys/bus.
    if (!makeLink(fs::path("../../../../../usb-serial/drivers") / id.driver, port / "driver", error) ||
        !makeLink("../..", port / "tty" / name_ / "device", error))
        return false;
    return plug(error);
}

// A port already plugged keeps its links, so a new slave path takes effect only after unplug().
bool UsbPort::plug(std::string& error)
{
    if (plugged_)
        return true;
    const fs::path cls = root_ / classLink();
    const fs::path dev = root_ / devLink();
    std::error_code ec;
    // Creating a symbolic link fails on an existing name, so leftovers of a half-done plug go
    // first; a missing one is no error.
    fs::remove(cls, ec);
    fs::remove(dev, ec);
    // From sys/class/tty two levels up is sys.
    const fs::path target = fs::path("../../bus/usb/devices") / usb_ / (usb_ + ":1.0") / name_ / "tty" / name_;
    if (!makeLink(target, cls, error) || !makeLink(slavePath_, dev, error))
        return false;
    plugged_ = true;
    return true;
}

bool UsbPort::unplug(std::string& error)
{
    std::error_code ec1, ec2;
    fs::remove(root_ / classLink(), ec1);
    fs::remove(root_ / devLink(), ec2);
    // The port counts as unplugged even if a removal failed, so the next plug() clears the rest
    // and links anew.
    plugged_ = false;
    if (ec1 || ec2) {
        error = "unplug: " + (ec1 ? ec1 : ec2).message();
        return false;
    }
    return true;
}

// A second call does nothing, since root_ is empty by then.
void SysRoot::remove()
{
    if (root_.empty())
        return;
    std::error_code ec;
    if (ownsRoot_) {
        fs::remove_all(root_, ec);  // symbolic links are removed, not followed
    } else {
        for (const auto& entry : fs::directory_iterator(root_, ec))
            fs::remove_all(entry.path(), ec);
    }
    root_.clear();
}

}  // namespace vlogger
