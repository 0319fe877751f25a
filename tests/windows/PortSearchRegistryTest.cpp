// The port search over the registry, as the Windows program runs it: the
// serial-port map and the FTDI device keys are written for each case, then
// one search runs through the registry catalog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "RegistryFixture.h"
#include "link/PortSearch.h"
#include "platform/Win32RegistryCatalog.h"

namespace zorv::wintest {
namespace {

using Outcome = PortSearchResult::Outcome;

// What one case writes. The map always comes from the same pool; a case picks
// which entries exist. nullptr for a device means no key; kNoPortName means
// the key exists without a "PortName" value.
constexpr wchar_t kNoPortName[] = L"(key without PortName)";

// A default Registry writes nothing, so a case spells out just the entries it needs. The two
// strings are the port names stored under the logger's and the generic FTDI device's keys.
struct Registry {
    bool uart = false;  // "\Device\Serial0" = COM1 (not a virtual COM port)
    bool vcp = false;   // "\Device\VCP0" = COM3 and "\Device\VCP1" = COM4
    const wchar_t* logger = nullptr;
    const wchar_t* generic = nullptr;
};

struct SearchCase {
    const char* name;
    Registry registry;
    // Lets the search go on to the generic FTDI device when the logger's key leads to no listed
    // virtual port.
    bool checkBox1;
    Outcome outcome;
    const char* caption;
    const char* chosenPort;  // nullptr when not found
    // Names the device whose key was last found, even when its port was refused; it is empty when
    // no key was reached.
    const char* deviceKind;
};

// The cases follow the search in its order. With no virtual port in the map it ends before the
// device keys count, even if the logger's key is there. Next comes the logger, whose port must be
// among the virtual ones, and then, with checkBox1 on, the generic device. For example, a logger
// key with COM9 fails against COM3 and COM4, so a generic key with COM4 wins and the kind changes
// from "ZORV" to "FTDI".
const SearchCase kCases[] = {
    {"empty map", {}, true, Outcome::NoVirtualComPort, "Can't find a ZORV", nullptr, ""},
    {"only a UART, logger key present",
     {true, false, L"COM1"},
     true,
     Outcome::NoVirtualComPort,
     "Can't find a ZORV",
     nullptr,
     ""},
    {"virtual ports, no device key", {true, true}, true, Outcome::NotFound, "Serching FTDI", nullptr, ""},
    {"virtual ports, no device key, CheckBox1 off",
     {true, true},
     false,
     Outcome::NotFound,
     "Serching Z-ORV",
     nullptr,
     ""},
    {"the logger", {true, true, L"COM3"}, false, Outcome::Found, "Serching Z-ORV", "COM3", "ZORV"},
    {"generic FTDI, CheckBox1 off",
     {true, true, nullptr, L"COM4"},
     false,
     Outcome::NotFound,
     "Serching Z-ORV",
     nullptr,
     ""},
    {"generic FTDI, CheckBox1 on",
     {true, true, nullptr, L"COM4"},
     true,
     Outcome::Found,
     "Serching FTDI",
     "COM4",
     "FTDI"},
    {"both present: the logger wins",
     {true, true, L"COM4", L"COM3"},
     true,
     Outcome::Found,
     "Serching Z-ORV",
     "COM4",
     "ZORV"},
    {"logger key names an unlisted port",
     {true, true, L"COM9"},
     false,
     Outcome::NotFound,
     "Serching Z-ORV",
     nullptr,
     "ZORV"},
    {"logger key names an unlisted port, generic found",
     {true, true, L"COM9", L"COM4"},
     true,
     Outcome::Found,
     "Serching FTDI",
     "COM4",
     "FTDI"},
    {"logger key names a port that is not a VCP",
     {true, true, L"COM1"},
     false,
     Outcome::NotFound,
     "Serching Z-ORV",
     nullptr,
     "ZORV"},
    {"port names compare case-sensitively",
     {true, true, L"com3"},
     false,
     Outcome::NotFound,
     "Serching Z-ORV",
     nullptr,
     "ZORV"},
    {"logger key without PortName",
     {true, true, kNoPortName},
     false,
     Outcome::NotFound,
     "Serching Z-ORV",
     nullptr,
     "ZORV"},
    {"generic key without PortName",
     {true, true, nullptr, kNoPortName},
     true,
     Outcome::NotFound,
     "Serching FTDI",
     nullptr,
     "FTDI"},
};

void WriteDevice(const UsbSerialDevice& device, const wchar_t* portName) {
    if (!portName) return;
    // This compares addresses, not text: a case has to pass kNoPortName itself, as an equal string
    // from elsewhere would be written as a port name.
    if (portName == kNoPortName)
        CreateKey(DeviceParametersKey(device));
    else
        SetString(DeviceParametersKey(device), L"PortName", portName);
}

void Write(const Registry& r) {
    if (r.uart) SetString(kSerialMapKey, L"\\Device\\Serial0", L"COM1");
    if (r.vcp) {
        // VCP1 goes in before VCP0, and the test sorts what it reads back, so no case rests on the
        // order in which the registry lists values.
        SetString(kSerialMapKey, L"\\Device\\VCP1", L"COM4");
        SetString(kSerialMapKey, L"\\Device\\VCP0", L"COM3");
    }
    WriteDevice(kLoggerDevice, r.logger);
    WriteDevice(kGenericFtdiDevice, r.generic);
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// RegistryTest already brings the gtest test base, so just the parameter interface is added;
// TestWithParam would bring that base in a second time.
class PortSearchOnRegistry : public RegistryTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(PortSearchOnRegistry, Case) {
    const SearchCase& c = GetParam();
    // The keys must be in place before the search below reads them.
    Write(c.registry);
    Win32RegistryCatalog catalog;
    const PortSearchResult r = SearchLoggerPort(catalog, c.checkBox1);

    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.caption, c.caption);
    // A null chosenPort has to become nullopt first, since building a std::string from a null
    // pointer is undefined.
    EXPECT_EQ(r.chosenPort, c.chosenPort ? std::optional<std::string>(c.chosenPort) : std::nullopt);
    EXPECT_EQ(r.deviceKind, c.deviceKind);

    std::vector<std::string> mapNames;
    if (c.registry.uart) mapNames.push_back("\\Device\\Serial0");
    if (c.registry.vcp) mapNames.insert(mapNames.end(), {"\\Device\\VCP0", "\\Device\\VCP1"});
    // The names read are reported whatever the outcome, so a map with just the UART still lists
    // Serial0.
    EXPECT_EQ(Sorted(r.mapNames), Sorted(mapNames));
    if (c.outcome == Outcome::NoVirtualComPort) {
        // Without a virtual port the list is absent, which is not the same as present and empty.
        EXPECT_FALSE(r.virtualPorts.has_value());
    } else {
        // An assertion that stops the test, because the next line dereferences the optional.
        ASSERT_TRUE(r.virtualPorts.has_value());
        EXPECT_EQ(Sorted(*r.virtualPorts), (std::vector<std::string>{"COM3", "COM4"}));
        // Counted from 0 over the two virtual ports; COM1, though also in the map, does not raise
        // it.
        EXPECT_EQ(r.lastPortIndex, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, PortSearchOnRegistry, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SearchCase>& info) {
                             // gtest accepts only letters, digits and underscores in these names
                             // and wants them unique, so two cases must differ in more than
                             // punctuation: "the logger" becomes "the_logger", and so would
                             // "the-logger".
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
}  // namespace zorv::wintest
