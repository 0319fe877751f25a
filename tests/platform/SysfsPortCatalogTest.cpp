/*
 * Checks SysfsPortCatalog against fake sysfs trees and, in one test, against the running machine.
 * A test typically builds a tree with FakeSysfs, hands its root to a catalog, and compares the
 * listed ports, the port found for given USB ids, or the detail rows. Expected paths come from Dev
 * and expected orders from Names. Trees are changed before the catalog is asked, and the damaged
 * or odd ones are linked by hand because the relative link targets matter. The ordering function
 * NaturalLess has its own table at the end.
 */
#include "platform/SysfsPortCatalog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtGlobal>

#include "platform/FakeSysfs.h"

namespace zorv {
namespace {

namespace fs = std::filesystem;
using test::FakeSysfs;

// Builds the path the catalog must report for a port: the "dev" directory below the same root as
// the sysfs tree, not the machine's own /dev.
std::string Dev(const FakeSysfs& sys, const std::string& name) { return (sys.Root() / "dev" / name).string(); }

// Keeps the order of the map, so comparing the result checks the sorting as well as which ports
// were listed.
std::vector<std::string> Names(const std::vector<SerialMapEntry>& map) {
    std::vector<std::string> names;
    for (const auto& entry : map) names.push_back(entry.name);
    return names;
}

TEST(SysfsPortCatalog, RootWithoutAnyTtyListsNothingAndFindsNothing) {
    QTemporaryDir empty;
    SysfsPortCatalog catalog(empty.path().toStdString());
    EXPECT_TRUE(catalog.SerialPortMap().empty());
    EXPECT_FALSE(catalog.DevicePortName(kLoggerDevice).has_value());

    // A root that does not exist must behave like an empty one: the constructor accepts it, and
    // both queries come back empty instead of throwing.
    SysfsPortCatalog missing(fs::path(empty.path().toStdString()) / "no" / "such" / "root");
    EXPECT_TRUE(missing.SerialPortMap().empty());
    EXPECT_FALSE(missing.DevicePortName(kLoggerDevice).has_value());
}

TEST(SysfsPortCatalog, ListsRealSerialPortsInNaturalOrderAndMarksFtdiPorts) {
    FakeSysfs sys;
    // The five virtual entries are here only to be left out: none of them appears in the expected
    // list below.
    sys.AddVirtualTty("tty");
    sys.AddVirtualTty("tty0");
    sys.AddVirtualTty("tty12");
    sys.AddVirtualTty("console");
    sys.AddVirtualTty("ptmx");
    // ttyS10 is added before ttyS2 on purpose. Plain text order would also put it first, since '1'
    // sorts before '2', so only a comparison by number gives the expected order.
    sys.AddPlatformSerial("ttyS10");
    sys.AddPlatformSerial("ttyS2");
    sys.AddUsbSerial("ttyUSB1", "1-2", "0403", "6001", "FTDI0001");
    sys.AddUsbSerial("ttyUSB0", "1-1", "0fe3", "6002", "00000001");
    // A USB port with another driver: it must be listed but not marked as a virtual COM port,
    // which shows that sitting on USB is not enough for the mark.
    sys.AddUsbSerial("ttyACM0", "1-3", "2341", "0043", "7563", "cdc_acm");

    const auto map = SysfsPortCatalog(sys.Root()).SerialPortMap();

    // Has to stop the test on a mismatch, because the loop below uses positions in the map as
    // indexes into expectedVcp.
    ASSERT_EQ(Names(map), (std::vector<std::string>{"ttyACM0", "ttyS2", "ttyS10", "ttyUSB0", "ttyUSB1"}));
    const std::vector<bool> expectedVcp{false, false, false, true, true};
    for (std::size_t i = 0; i < map.size(); ++i) {
        SCOPED_TRACE(map[i].name);
        EXPECT_EQ(map[i].portName, Dev(sys, map[i].name));
        EXPECT_EQ(map[i].virtualComPort, expectedVcp[i]);
    }
}

// Both lookups run on one tree holding both devices, with the generic one first by name, so
// returning the first USB port would fail for the logger.
TEST(SysfsPortCatalog, FindsTheLoggerAndTheGenericFtdiDeviceByTheirIds) {
    FakeSysfs sys;
    sys.AddPlatformSerial("ttyS0");
    sys.AddUsbSerial("ttyUSB0", "1-1", "0403", "6001", "FTDI0001");
    sys.AddUsbSerial("ttyUSB1", "1-2", "0fe3", "6002", "00000001");
    SysfsPortCatalog catalog(sys.Root());

    EXPECT_EQ(catalog.DevicePortName(kLoggerDevice), Dev(sys, "ttyUSB1"));
    EXPECT_EQ(catalog.DevicePortName(kGenericFtdiDevice), Dev(sys, "ttyUSB0"));
    // Vendor and product fit ttyUSB1 and only the last digit of the serial differs, so a match on
    // the two ids alone would be caught here.
    EXPECT_FALSE(catalog.DevicePortName(UsbSerialDevice{"0FE3", "6002", "00000002"}).has_value());
    // The found name is the one the map lists, so the search can compare them.
    const auto map = catalog.SerialPortMap();
    EXPECT_TRUE(std::any_of(map.begin(), map.end(), [&](const SerialMapEntry& e) {
        return e.portName == *catalog.DevicePortName(kLoggerDevice);
    }));
}

// The device's key exists when the system knows the USB device; its port
// name only when one of the serial ports sits on it.
TEST(SysfsPortCatalog, TellsAMissingKeyFromAKeyWithoutPortName) {
    FakeSysfs sys;
    sys.AddUsbSerial("ttyUSB0", "1-1", "0403", "6001", "FTDI0001");
    sys.AddUsbDevice("1-2", "0fe3", "6002", "00000001");  // the logger, its tty gone
    SysfsPortCatalog catalog(sys.Root());

    const auto logger = catalog.FindDeviceKey(kLoggerDevice);
    // Stops the test when the key is missing, since the next line dereferences it. The key without
    // a port name is the state under test: FindDeviceKey has a value while DevicePortName has
    // none.
    ASSERT_TRUE(logger.has_value());
    EXPECT_FALSE(logger->portName.has_value());
    EXPECT_FALSE(catalog.DevicePortName(kLoggerDevice).has_value());
    const auto generic = catalog.FindDeviceKey(kGenericFtdiDevice);
    ASSERT_TRUE(generic.has_value());
    EXPECT_EQ(generic->portName, Dev(sys, "ttyUSB0"));
    EXPECT_FALSE(catalog.FindDeviceKey(UsbSerialDevice{"0FE3", "6002", "00000002"}).has_value());
}

// The table varies one part of the id at a time against kLoggerDevice. Hex ids match in either
// case and blanks at the line end are ignored, but a serial that is one zero longer or shorter is
// a different device.
TEST(SysfsPortCatalog, IdsCompareIgnoringCaseAndSerialExactly) {
    struct Case {
        const char* vendor;
        const char* product;
        const char* serial;
        bool found;
    };
    const Case cases[] = {
        {"0fe3", "6002", "00000001", true},    // as the kernel writes them
        {"0FE3", "6002", "00000001", true},    // upper-case hex
        {"0Fe3", "6002", "00000001 ", true},   // trailing blank on the line
        {"0fe3", "6003", "00000001", false},   // other product
        {"0fe4", "6002", "00000001", false},   // other vendor
        {"0fe3", "6002", "000000001", false},  // serial differs
        {"0fe3", "6002", "0000000", false},    // serial is a prefix
        {"0fe3", "6002", "", false},           // no serial file
        {"", "6002", "00000001", false},       // no idVendor: not a USB device here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vendor) + ":" + c.product + ":" + c.serial);
        // A new tree for each row, so the port with the ids of that row is the only candidate.
        FakeSysfs sys;
        sys.AddUsbSerial("ttyUSB0", "1-1", c.vendor, c.product, c.serial);
        EXPECT_EQ(SysfsPortCatalog(sys.Root()).DevicePortName(kLoggerDevice).has_value(), c.found);
    }

    // The serials in the table hold digits only and cannot show whether case counts. Here
    // "ftdi0001" is on the device and "FTDI0001" is asked for, with equal vendor and product, so
    // only the case of the serial can make the lookup fail.
    FakeSysfs lower;
    lower.AddUsbSerial("ttyUSB0", "1-1", "0fe3", "6002", "ftdi0001");
    EXPECT_FALSE(SysfsPortCatalog(lower.Root()).DevicePortName(UsbSerialDevice{"0fe3", "6002", "FTDI0001"}));
}

// Puts several kinds of damage into one tree next to one intact logger, to show that a bad entry
// neither throws nor hides the good ones.
TEST(SysfsPortCatalog, DamagedEntriesAreSkippedWithoutThrowing) {
    FakeSysfs sys;
    // A USB device missing idProduct; its driver link is broken below.
    sys.AddUsbSerial("ttyUSB2", "1-2", "0fe3", "", "00000001");
    // The one device with a full set of logger ids. It stands on a lower USB path than ttyUSB2 but
    // comes later by name.
    sys.AddUsbSerial("ttyUSB4", "1-1", "0fe3", "6002", "00000001");
    // Removes the directory that the driver links of ttyUSB2 and ttyUSB4 point to, so both links
    // are left dangling.
    fs::remove_all(sys.Root() / "sys/bus/usb-serial/drivers/ftdi_sio");
    // A tty whose device link points nowhere.
    fs::create_directories(sys.Root() / "sys/devices/gone/tty/ttyUSB7");
    // The target is resolved from the directory holding the link, so three steps up lead to
    // sys/devices, where no "missing" exists.
    fs::create_directory_symlink("../../../missing", sys.Root() / "sys/devices/gone/tty/ttyUSB7/device");
    fs::create_directory_symlink("../../devices/gone/tty/ttyUSB7", sys.Root() / "sys/class/tty/ttyUSB7");
    // A class entry that is itself a broken link.
    fs::create_directory_symlink("../../devices/nothing", sys.Root() / "sys/class/tty/ttyUSB8");
    // A plain file where a tty directory should be.
    FakeSysfs::Write(sys.Root() / "sys/class/tty/ttyUSB9", "junk");
    // A fifo in place of an id file must not block the reader; no driver link.
    const fs::path fifoDevice = sys.Root() / "sys/devices/usb1/1-3";
    fs::create_directories(fifoDevice / "1-3:1.0/ttyUSB3/tty/ttyUSB3");
    // Opening a fifo for reading normally waits for a writer. None ever comes here, so a reader
    // that opens the file without checking its type would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((fifoDevice / "idVendor").c_str(), 0600), 0);
    // Three steps up from the tty entry is 1-3:1.0, so this link resolves to the port directory
    // 1-3:1.0/ttyUSB3. The entry is sound except for the fifo and the absent driver link.
    fs::create_directory_symlink("../../../ttyUSB3", fifoDevice / "1-3:1.0/ttyUSB3/tty/ttyUSB3/device");
    fs::create_directory_symlink("../../devices/usb1/1-3/1-3:1.0/ttyUSB3/tty/ttyUSB3",
                                 sys.Root() / "sys/class/tty/ttyUSB3");

    SysfsPortCatalog catalog(sys.Root());
    // Declared outside the macro so that the result of the call is still there for the checks
    // after it.
    std::vector<SerialMapEntry> map;
    ASSERT_NO_THROW(map = catalog.SerialPortMap());
    // ttyUSB7, ttyUSB8 and ttyUSB9 drop out because no device can be reached through them.
    // Unreadable or missing ids do not remove a port: ttyUSB2 and ttyUSB3 stay.
    ASSERT_EQ(Names(map), (std::vector<std::string>{"ttyUSB2", "ttyUSB3", "ttyUSB4"}));
    // The driver's name comes from the link itself, even when its target is gone.
    EXPECT_TRUE(map[0].virtualComPort);
    // ttyUSB3 has no driver link at all, which leaves the mark off, unlike the dangling links of
    // its two neighbours.
    EXPECT_FALSE(map[1].virtualComPort);
    EXPECT_TRUE(map[2].virtualComPort);
    // ttyUSB2 carries the logger's vendor and serial and comes first in the list, but without
    // idProduct it must not match.
    EXPECT_EQ(catalog.DevicePortName(kLoggerDevice), Dev(sys, "ttyUSB4"));
}

TEST(SysfsPortCatalog, UsbIdsAboveTheRootAreNotRead) {
    // The USB device with the logger's ids lies outside the root; the tty
    // inside reaches it through an absolute link.
    FakeSysfs outside;
    outside.AddUsbSerial("ttyUSB0", "1-1", "0fe3", "6002", "00000001");
    FakeSysfs sys;
    fs::create_directories(sys.Root() / "sys/devices/x/tty/ttyUSB0");
    fs::create_directory_symlink(outside.Root() / "sys/devices/usb1/1-1/1-1:1.0/ttyUSB0",
                                 sys.Root() / "sys/devices/x/tty/ttyUSB0/device");
    fs::create_directory_symlink("../../devices/x/tty/ttyUSB0", sys.Root() / "sys/class/tty/ttyUSB0");

    SysfsPortCatalog catalog(sys.Root());
    // The device link has an existing target, so the port is still listed; only the search for its
    // USB ids has to end at the root.
    EXPECT_EQ(Names(catalog.SerialPortMap()), std::vector<std::string>{"ttyUSB0"});
    EXPECT_FALSE(catalog.DevicePortName(kLoggerDevice).has_value());
}

TEST(SysfsPortCatalog, AcceptsTreesBuiltUnderBusUsbDevices) {
    // Smaller trees than the kernel's: the USB device as a plain directory
    // under bus/usb/devices, reached from class/tty either through a plain
    // directory with a device link or through a link into the port's tty dir.
    for (const bool classIsLink : {false, true}) {
        SCOPED_TRACE(classIsLink ? "class entry is a link" : "class entry is a directory");
        FakeSysfs sys;
        const fs::path usb = sys.Root() / "sys/bus/usb/devices/1-1";
        const fs::path portDir = usb / "1-1:1.0/ttyUSB0";
        fs::create_directories(portDir / "tty/ttyUSB0");
        // Upper-case hex and a line end, so the match also depends on trimming what is read and on
        // ignoring case.
        FakeSysfs::Write(usb / "idVendor", "0FE3\n");
        FakeSysfs::Write(usb / "idProduct", "6002\n");
        FakeSysfs::Write(usb / "serial", "00000001\n");
        fs::create_directories(sys.Root() / "sys/bus/usb-serial/drivers/ftdi_sio");
        // Five steps up from portDir lead to sys/bus, from where the target reaches the driver
        // directory created just above.
        fs::create_directory_symlink("../../../../../usb-serial/drivers/ftdi_sio", portDir / "driver");
        if (classIsLink) {
            // Two steps up from tty/ttyUSB0 is portDir itself, the directory that holds the driver
            // link.
            fs::create_directory_symlink("../..", portDir / "tty/ttyUSB0/device");
            fs::create_directory_symlink("../../bus/usb/devices/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0",
                                         sys.Root() / "sys/class/tty/ttyUSB0");
        } else {
            fs::create_directories(sys.Root() / "sys/class/tty/ttyUSB0");
            // In this shape the class entry is a real directory, so its device link starts one
            // level deeper than a class link would and needs three steps up to reach sys.
            fs::create_directory_symlink("../../../bus/usb/devices/1-1/1-1:1.0/ttyUSB0",
                                         sys.Root() / "sys/class/tty/ttyUSB0/device");
        }

        SysfsPortCatalog catalog(sys.Root());
        const auto map = catalog.SerialPortMap();
        ASSERT_EQ(map.size(), 1u);
        EXPECT_TRUE(map[0].virtualComPort);
        EXPECT_EQ(catalog.DevicePortName(kLoggerDevice), Dev(sys, "ttyUSB0"));
    }
}

TEST(SysfsPortCatalog, DetailsGiveDriverAndUsbIdsOfEachPort) {
    FakeSysfs sys;
    sys.AddPlatformSerial("ttyS0");
    sys.AddUsbSerial("ttyUSB0", "1-1", "0fe3", "6002", "00000001");
    // A USB device without a serial: its row must still appear, with an empty serial beside the
    // other ids.
    sys.AddUsbSerial("ttyACM0", "1-4", "2341", "0043", "", "cdc_acm");

    const auto rows = SysfsPortCatalog(sys.Root()).Details();
    // The loop below indexes expected by row, so a different count has to end the test here. The
    // rows follow the same order as the port map, with ttyACM0 before ttyS0.
    ASSERT_EQ(rows.size(), 3u);
    struct Row {
        const char* name;
        const char* driver;
        const char* vendor;
        const char* product;
        const char* serial;
    };
    const Row expected[] = {
        {"ttyACM0", "cdc_acm", "2341", "0043", ""},
        {"ttyS0", "serial8250", "", "", ""},
        {"ttyUSB0", "ftdi_sio", "0fe3", "6002", "00000001"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(rows[i].portName, Dev(sys, expected[i].name));
        EXPECT_EQ(rows[i].driver, expected[i].driver);
        EXPECT_EQ(rows[i].vendor, expected[i].vendor);
        EXPECT_EQ(rows[i].product, expected[i].product);
        EXPECT_EQ(rows[i].serial, expected[i].serial);
    }
}

// Runs on the real /sys, so it checks only what holds on any machine: the form of the path and the
// absence of three virtual names. With no ports there is nothing to check, and the test is skipped
// rather than passed.
TEST(SysfsPortCatalog, TheSystemRootGivesDevPathsAndSkipsVirtualTerminals) {
    SysfsPortCatalog catalog(fs::path("/"));
    const auto map = catalog.SerialPortMap();
    if (map.empty()) GTEST_SKIP() << "this machine has no serial ports in /sys/class/tty";
    for (const auto& entry : map) {
        SCOPED_TRACE(entry.name);
        // With "/" as root, the path must come out with a single leading slash, as in
        // "/dev/ttyS0".
        EXPECT_EQ(entry.portName, "/dev/" + entry.name);
        EXPECT_NE(entry.name, "console");
        EXPECT_NE(entry.name, "ptmx");
        EXPECT_NE(entry.name, "tty0");
    }
}

TEST(SysfsPortCatalog, RootComesFromTheEnvironmentAndTheFactoryUsesIt) {
    FakeSysfs sys;
    sys.AddUsbSerial("ttyUSB0", "1-1", "0fe3", "6002", "00000001");
    const QByteArray saved = qgetenv("ZORV_SYSROOT");
    // Kept apart from the value because qgetenv returns an empty array both for an unset variable
    // and for an empty one.
    const bool wasSet = qEnvironmentVariableIsSet("ZORV_SYSROOT");

    qputenv("ZORV_SYSROOT", QByteArray::fromStdString(sys.Root().string()));
    EXPECT_EQ(SysfsPortCatalog().Root(), sys.Root());
    const auto catalog = MakeSystemPortCatalog();
    EXPECT_EQ(catalog->DevicePortName(kLoggerDevice), Dev(sys, "ttyUSB0"));

    // An empty value counts the same as no value: both give "/". Each check builds a new catalog
    // after the variable has changed.
    qputenv("ZORV_SYSROOT", "");
    EXPECT_EQ(SysfsPortCatalog().Root(), fs::path("/"));
    qunsetenv("ZORV_SYSROOT");
    EXPECT_EQ(SysfsPortCatalog().Root(), fs::path("/"));

    // Other tests in the process see the same environment. If the variable was not set before, the
    // qunsetenv above has already restored that state.
    if (wasSet) qputenv("ZORV_SYSROOT", saved);
}

// Digit runs compare as numbers and the rest as text. In "a99b" against "a100a" the run decides,
// 99 before 100, before the last letters are looked at. For equal values the run with fewer
// leading zeros comes first, so "ttyS1" precedes "ttyS01" and the two never tie. Equal names give
// false, as a sort predicate must.
TEST(NaturalLess, OrdersDigitRunsByValue) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    const Case cases[] = {
        {"ttyS2", "ttyS10", true},      {"ttyS10", "ttyS2", false}, {"ttyS9", "ttyUSB0", true},
        {"ttyACM0", "ttyS0", true},     {"ttyS1", "ttyS1", false},  {"ttyS", "ttyS0", true},
        {"ttyS01", "ttyS1", false},     {"ttyS1", "ttyS01", true},  {"a99b", "a100a", true},
        {"ttyUSB10", "ttyUSB9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_EQ(NaturalLess(c.a, c.b), c.less);
    }
}

}  // namespace
}  // namespace zorv
