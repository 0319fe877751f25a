// The port search over miniature sysfs trees: which ports count, which
// device wins, and what the window is told.
#include <gtest/gtest.h>

#include "link/PortSearch.h"
#include "platform/FakeSysfs.h"
#include "platform/SysfsPortCatalog.h"

namespace zorv::test {
namespace {

using Outcome = PortSearchResult::Outcome;

struct SearchCase {
    const char* name;
    void (*build)(FakeSysfs&);
    bool checkBox1;
    Outcome outcome;
    const char* caption;
    const char* chosenTty;  // expected port (under the root's dev/), nullptr when not found
    const char* deviceKind;
};

void NoSerialPort(FakeSysfs& fs) { fs.AddVirtualTty("tty0"); }
void OnlyUart(FakeSysfs& fs) { fs.AddPlatformSerial("ttyS0"); }
void FtdiWithoutLogger(FakeSysfs& fs) {
    fs.AddPlatformSerial("ttyS0");
    fs.AddUsbSerial("ttyUSB0", "1-1", "0403", "6015", "OTHER01");
}
void Logger(FakeSysfs& fs) {
    fs.AddPlatformSerial("ttyS0");
    fs.AddUsbSerial("ttyUSB0", "1-1", "0fe3", "6002", "00000001");
}
// The logger's device is there but not bound to the FTDI driver, so its port
// is not among the virtual COM ports; another FTDI port is.
void LoggerNotOnFtdiPort(FakeSysfs& fs) {
    fs.AddUsbSerial("ttyUSB0", "1-1", "0fe3", "6002", "00000001", "cp210x");
    fs.AddUsbSerial("ttyUSB1", "1-2", "0403", "6015", "OTHER01");
}
void GenericFtdi(FakeSysfs& fs) { fs.AddUsbSerial("ttyUSB3", "1-3", "0403", "6001", "FTDI0001"); }
void Both(FakeSysfs& fs) {
    fs.AddUsbSerial("ttyUSB0", "1-1", "0403", "6001", "FTDI0001");
    fs.AddUsbSerial("ttyUSB1", "1-2", "0FE3", "6002", "00000001");
}

// The logger's USB device is known but has no serial port now (its port
// name cannot be read); an FTDI port of another device is listed.
void LoggerKeyWithoutPort(FakeSysfs& fs) {
    fs.AddUsbSerial("ttyUSB1", "1-2", "0403", "6015", "OTHER01");
    fs.AddUsbDevice("1-1", "0fe3", "6002", "00000001");
}
void GenericKeyWithoutPort(FakeSysfs& fs) {
    fs.AddUsbSerial("ttyUSB1", "1-2", "0403", "6015", "OTHER01");
    fs.AddUsbDevice("1-3", "0403", "6001", "FTDI0001");
}

const SearchCase kCases[] = {
    {"no serial port", NoSerialPort, true, Outcome::NoVirtualComPort, "Can't find a ZORV", nullptr, ""},
    {"only a UART", OnlyUart, true, Outcome::NoVirtualComPort, "Can't find a ZORV", nullptr, ""},
    {"FTDI port without the logger", FtdiWithoutLogger, false, Outcome::NotFound, "Serching Z-ORV", nullptr, ""},
    {"the logger", Logger, false, Outcome::Found, "Serching Z-ORV", "ttyUSB0", "ZORV"},
    {"logger's port not an FTDI port", LoggerNotOnFtdiPort, false, Outcome::NotFound, "Serching Z-ORV", nullptr,
     "ZORV"},
    {"generic FTDI, CheckBox1 off", GenericFtdi, false, Outcome::NotFound, "Serching Z-ORV", nullptr, ""},
    {"generic FTDI, CheckBox1 on", GenericFtdi, true, Outcome::Found, "Serching FTDI", "ttyUSB3", "FTDI"},
    {"logger preferred over generic", Both, true, Outcome::Found, "Serching Z-ORV", "ttyUSB1", "ZORV"},
    {"logger's key without a port name", LoggerKeyWithoutPort, false, Outcome::NotFound, "Serching Z-ORV", nullptr,
     "ZORV"},
    {"generic key without a port name", GenericKeyWithoutPort, true, Outcome::NotFound, "Serching FTDI", nullptr,
     "FTDI"},
};

TEST(PortSearch, OnSysfsTrees) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FakeSysfs fs;
        c.build(fs);
        SysfsPortCatalog catalog(fs.Root());
        const PortSearchResult r = SearchLoggerPort(catalog, c.checkBox1);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.caption, c.caption);
        EXPECT_EQ(r.deviceKind, c.deviceKind);
        if (c.chosenTty) {
            ASSERT_TRUE(r.chosenPort.has_value());
            EXPECT_EQ(std::filesystem::path(*r.chosenPort), fs.Root() / "dev" / c.chosenTty);
        } else {
            EXPECT_FALSE(r.chosenPort.has_value());
        }
        EXPECT_EQ(r.virtualPorts.has_value(), c.outcome != Outcome::NoVirtualComPort);
    }
}

TEST(PortSearch, ListsEveryPortAndOnlyVirtualOnesInListBox2) {
    FakeSysfs fs;
    fs.AddPlatformSerial("ttyS0");
    fs.AddUsbSerial("ttyUSB0", "1-1", "0403", "6015", "A");
    fs.AddUsbSerial("ttyUSB1", "1-2", "0fe3", "6002", "00000001");
    SysfsPortCatalog catalog(fs.Root());
    const PortSearchResult r = SearchLoggerPort(catalog, false);
    EXPECT_EQ(r.mapNames, (std::vector<std::string>{"ttyS0", "ttyUSB0", "ttyUSB1"}));
    ASSERT_TRUE(r.virtualPorts);
    ASSERT_EQ(r.virtualPorts->size(), 2u);
    EXPECT_EQ(std::filesystem::path((*r.virtualPorts)[1]), fs.Root() / "dev/ttyUSB1");
    EXPECT_EQ(r.lastPortIndex, 1);
}

}  // namespace
}  // namespace zorv::test

namespace zorv::test {
namespace {

// Every logger on the hub, whatever its serial number; never a port of
// another kind of device, a port not on the FTDI driver, or a device whose
// port is gone.
TEST(FindLoggerPorts, EveryLoggerOnTheFtdiDriverWhateverItsSerial) {
    FakeSysfs sys;
    sys.AddPlatformSerial("ttyS0");
    sys.AddUsbSerial("ttyUSB0", "1-1", "0fe3", "6002", "00000001");
    sys.AddUsbSerial("ttyUSB1", "1-2", "0403", "6001", "FTDI0001");            // the generic adapter
    sys.AddUsbSerial("ttyUSB2", "1-3", "0FE3", "6002", "00000007");            // another logger, other serial
    sys.AddUsbSerial("ttyUSB3", "1-4", "0fe3", "6002", "00000002", "pl2303");  // not the FTDI driver
    sys.AddUsbSerial("ttyUSB4", "1-5", "0fe3", "6003", "00000001");            // other product
    sys.AddUsbDevice("1-6", "0fe3", "6002", "00000009");                       // a logger without a port
    sys.AddUsbSerial("ttyUSB10", "1-7", "0fe3", "6002", "");                   // no serial number at all
    SysfsPortCatalog catalog(sys.Root());
    const auto dev = [&](const char* tty) { return (sys.Root() / "dev" / tty).string(); };

    EXPECT_EQ(FindLoggerPorts(catalog, false),
              (std::vector<std::string>{dev("ttyUSB0"), dev("ttyUSB2"), dev("ttyUSB10")}));
    EXPECT_EQ(FindLoggerPorts(catalog, true),
              (std::vector<std::string>{dev("ttyUSB0"), dev("ttyUSB2"), dev("ttyUSB10"), dev("ttyUSB1")}));
}

// A device key whose port the serial-port map does not list (a port name
// left behind by an unplugged device) is no logger plugged in.
class TwoKeyCatalog : public PortCatalog {
public:
    std::vector<SerialMapEntry> SerialPortMap() override {
        return {{"\\Device\\VCP0", "COM4", true}, {"COM1", "COM1", false}};
    }
    std::optional<DeviceKey> FindDeviceKey(const UsbSerialDevice&) override { return std::nullopt; }
    std::vector<std::string> DevicePorts(const UsbSerialDevice& device) override {
        if (std::string(device.vendor) == kLoggerDevice.vendor) return {"COM3", "COM4", "COM4"};
        return {"COM1"};
    }
};

TEST(FindLoggerPorts, OnlyPortsTheMapListsAsVirtualComPortsOnce) {
    TwoKeyCatalog catalog;
    EXPECT_EQ(FindLoggerPorts(catalog, true), std::vector<std::string>{"COM4"});
}

}  // namespace
}  // namespace zorv::test
