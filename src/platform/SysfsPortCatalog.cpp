/*
 * Lists serial ports from a sysfs tree under a chosen root and answers lookups by USB ids from
 * that list. Details does the reading: it walks the tty class directory, drops entries that are
 * not serial ports, adds driver and USB ids, and sorts. The other queries call it afresh each
 * time, so nothing is cached and the root is the only state. File system errors are taken as error
 * codes and end in skipped entries or empty fields.
 */
#include "platform/SysfsPortCatalog.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace zorv {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLevelsUp = 3;
constexpr std::size_t kMaxAttributeBytes = 256;

// Digits alone after "tty" mark a virtual console: "tty1" is dropped here, while "ttyS1" goes on
// to the device check.
bool IsVirtualTerminalName(const std::string& name) {
    if (name == "tty" || name == "console" || name == "ptmx") return true;
    if (name.size() > 3 && name.compare(0, 3, "tty") == 0)
        return std::all_of(name.begin() + 3, name.end(), [](unsigned char c) { return std::isdigit(c); });
    return false;
}

// The first line of a small attribute file, blanks trimmed; "" when absent.
std::string ReadAttribute(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};  // never open a fifo or a device
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::string text(kMaxAttributeBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer leaves the stream in a failed state, so the count of bytes
    // read decides, not the stream's state.
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    text = text.substr(0, text.find_first_of("\r\n"));
    const auto notBlank = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notBlank));
    text.erase(std::find_if(text.rbegin(), text.rend(), notBlank).base(), text.end());
    return text;
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    // A null id compares as an empty one, so it equals an attribute that was absent.
    const std::string other = b ? b : "";
    return a.size() == other.size() &&
           std::equal(a.begin(), a.end(), other.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// True when `path` is `base` or lies below it (both canonical).
bool IsWithin(const fs::path& path, const fs::path& base) {
    auto p = path.begin();
    // Whole components are compared, so /srv/root2 is not within /srv/root although its text
    // begins the same.
    for (auto b = base.begin(); b != base.end(); ++b, ++p) {
        if (b->empty()) continue;  // a trailing separator of the base
        if (p == path.end() || *p != *b) return false;
    }
    return true;
}

std::string DriverName(const fs::path& device) {
    std::error_code ec;
    // Only the link's text is read, so the name is found even when the driver directory it points
    // to does not exist.
    const fs::path target = fs::read_symlink(device / "driver", ec);
    if (ec) return {};
    return target.lexically_normal().filename().string();
}

void ReadUsbIds(const fs::path& device, const fs::path& root, SerialPortDetails& port) {
    std::error_code ec;
    // The links must be resolved before climbing: the parents of the unresolved path lead through
    // class/tty, not through the USB device.
    fs::path dir = fs::canonical(device, ec);
    if (ec || !IsWithin(dir, root)) return;
    // Level 0 is the device directory itself, so up to four directories are tried. For
    // .../1-1/1-1:1.0/ttyUSB0 the ids turn up at level 2, in 1-1.
    for (int level = 0; level <= kMaxLevelsUp && IsWithin(dir, root) && dir != root; ++level) {
        if (fs::is_regular_file(dir / "idVendor", ec)) {
            port.vendor = ReadAttribute(dir / "idVendor");
            port.product = ReadAttribute(dir / "idProduct");
            port.serial = ReadAttribute(dir / "serial");
            return;
        }
        dir = dir.parent_path();
    }
}

}  // namespace

bool NaturalLess(const std::string& a, const std::string& b) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && digit(a[ie])) ++ie;
            while (je < b.size() && digit(b[je])) ++je;
            // The last digit of a run stays, so "000" is compared as "0".
            std::size_t is = i, js = j;  // skip leading zeros
            while (is + 1 < ie && a[is] == '0') ++is;
            while (js + 1 < je && b[js] == '0') ++js;
            // Without leading zeros the longer run is the larger number: in "ttyS2" and "ttyS10"
            // the lengths 1 and 2 decide. No run is converted to an integer, so none can overflow.
            if (ie - is != je - js) return ie - is < je - js;
            const int cmp = a.compare(is, ie - is, b, js, je - js);
            if (cmp != 0) return cmp < 0;
            if (ie - i != je - j) return ie - i < je - j;  // "01" after "1"
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
            ++i;
            ++j;
        }
    }
    // One name is used up here, and the one with less left sorts first. Equal names give false, as
    // std::sort requires.
    return a.size() - i < b.size() - j;
}

SysfsPortCatalog::SysfsPortCatalog() : SysfsPortCatalog(RootFromEnvironment()) {}

SysfsPortCatalog::SysfsPortCatalog(fs::path root) : root_(root.empty() ? fs::path("/") : std::move(root)) {}

fs::path SysfsPortCatalog::RootFromEnvironment() {
    const char* root = std::getenv("ZORV_SYSROOT");
    return (root && *root) ? fs::path(root) : fs::path("/");
}

std::vector<SerialPortDetails> SysfsPortCatalog::Details() const {
    std::vector<SerialPortDetails> ports;
    std::error_code ec;
    // ReadUsbIds compares this resolved root with resolved device paths; port names are built from
    // root_ as given.
    const fs::path root = fs::weakly_canonical(root_, ec);
    if (ec) return ports;
    const fs::path classDir = root_ / "sys" / "class" / "tty";
    fs::directory_iterator it(classDir, ec);
    // Skipped entries count towards the limit too. A missing class directory sets ec, so the loop
    // does not run and the list is empty.
    for (std::size_t seen = 0; !ec && it != fs::directory_iterator() && seen < kMaxPorts; it.increment(ec), ++seen) {
        const std::string name = it->path().filename().string();
        if (IsVirtualTerminalName(name)) continue;
        const fs::path device = it->path() / "device";
        // A separate error code keeps one broken device link from ending the loop, which stops
        // when ec is set.
        std::error_code deviceEc;
        if (!fs::is_directory(device, deviceEc)) continue;

        SerialPortDetails port;
        port.name = name;
        port.portName = (root_ / "dev" / name).lexically_normal().string();
        port.driver = DriverName(device);
        ReadUsbIds(device, root, port);
        ports.push_back(std::move(port));
    }
    // Directory order is unspecified; sorting makes the first match in FindDeviceKey predictable.
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortDetails& a, const SerialPortDetails& b) { return NaturalLess(a.name, b.name); });
    return ports;
}

std::vector<SerialMapEntry> SysfsPortCatalog::SerialPortMap() {
    std::vector<SerialMapEntry> map;
    for (const SerialPortDetails& port : Details())
        map.push_back(SerialMapEntry{port.name, port.portName, port.driver == "ftdi_sio"});
    return map;
}

// A port without a vendor id is passed over first, since its empty ids would otherwise equal null
// or empty ones in the request.
std::vector<std::string> SysfsPortCatalog::DevicePorts(const UsbSerialDevice& device) {
    std::vector<std::string> ports;
    for (const SerialPortDetails& port : Details())
        if (port.driver == "ftdi_sio" && !port.vendor.empty() && EqualsIgnoringCase(port.vendor, device.vendor) &&
            EqualsIgnoringCase(port.product, device.product))
            ports.push_back(port.portName);
    return ports;
}

std::optional<DeviceKey> SysfsPortCatalog::FindDeviceKey(const UsbSerialDevice& device) {
    // A null serial asks for a device whose serial reads as empty; it does not match just any
    // serial.
    const std::string serial = device.serial ? device.serial : "";
    const auto matches = [&](const std::string& vendor, const std::string& product, const std::string& sn) {
        return !vendor.empty() && EqualsIgnoringCase(vendor, device.vendor) &&
               EqualsIgnoringCase(product, device.product) && sn == serial;
    };
    for (const SerialPortDetails& port : Details())
        if (matches(port.vendor, port.product, port.serial)) return DeviceKey{port.portName};

    // The device without a serial port of its own.
    std::error_code ec;
    fs::directory_iterator it(root_ / "sys" / "bus" / "usb" / "devices", ec);
    // Entries without an idVendor file, such as the interface directory 1-1:1.0, read as an empty
    // vendor and cannot match.
    for (std::size_t seen = 0; !ec && it != fs::directory_iterator() && seen < kMaxPorts; it.increment(ec), ++seen) {
        const fs::path dir = it->path();
        if (matches(ReadAttribute(dir / "idVendor"), ReadAttribute(dir / "idProduct"), ReadAttribute(dir / "serial")))
            return DeviceKey{std::nullopt};
    }
    // No key at all means the device was not found, unlike the key without a port name returned
    // above.
    return std::nullopt;
}

}  // namespace zorv
