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
    const char* edit3Tty;  // expected port (under the root's dev/), nullptr when not found
    const char* edit5;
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
        EXPECT_EQ(r.edit5, c.edit5);
        if (c.edit3Tty) {
            ASSERT_TRUE(r.edit3.has_value());
            EXPECT_EQ(std::filesystem::path(*r.edit3), fs.Root() / "dev" / c.edit3Tty);
        } else {
            EXPECT_FALSE(r.edit3.has_value());
        }
        EXPECT_EQ(r.listBox2.has_value(), c.outcome != Outcome::NoVirtualComPort);
    }
}

TEST(PortSearch, ListsEveryPortAndOnlyVirtualOnesInListBox2) {
    FakeSysfs fs;
    fs.AddPlatformSerial("ttyS0");
    fs.AddUsbSerial("ttyUSB0", "1-1", "0403", "6015", "A");
    fs.AddUsbSerial("ttyUSB1", "1-2", "0fe3", "6002", "00000001");
    SysfsPortCatalog catalog(fs.Root());
    const PortSearchResult r = SearchLoggerPort(catalog, false);
    EXPECT_EQ(r.listBox1, (std::vector<std::string>{"ttyS0", "ttyUSB0", "ttyUSB1"}));
    ASSERT_TRUE(r.listBox2);
    ASSERT_EQ(r.listBox2->size(), 2u);
    EXPECT_EQ(std::filesystem::path((*r.listBox2)[1]), fs.Root() / "dev/ttyUSB1");
    EXPECT_EQ(r.upDownMax, 1);
}

}  // namespace
}  // namespace zorv::test
