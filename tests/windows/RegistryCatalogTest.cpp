// The registry port catalog against keys the test writes: the serial-port
// map's names, port names and "VCP" marks, awkward value data, and the FTDI
// driver's device keys. Wine lists values sorted, Windows in its own order:
// nothing here depends on the order of the map.
#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <tuple>

#include "RegistryFixture.h"
#include "platform/Win32RegistryCatalog.h"

namespace zorv::wintest {
namespace {

using Entry = std::tuple<std::string, std::string, bool>;  // name, port, virtual COM port

std::vector<Entry> SortedMap(PortCatalog& catalog) {
    std::vector<Entry> entries;
    for (const SerialMapEntry& e : catalog.SerialPortMap()) entries.emplace_back(e.name, e.portName, e.virtualComPort);
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<unsigned char> Utf16Bytes(const std::wstring& text) {
    const auto* first = reinterpret_cast<const unsigned char*>(text.data());
    return {first, first + text.size() * sizeof(wchar_t)};
}

using RegistryCatalog = RegistryTest;

TEST_F(RegistryCatalog, EmptyMapListsNothing) {
    Win32RegistryCatalog catalog;
    EXPECT_TRUE(catalog.SerialPortMap().empty());
}

TEST_F(RegistryCatalog, MissingMapKeyListsNothing) {
    DeleteTree(kSerialMapKey);
    Win32RegistryCatalog catalog;
    EXPECT_TRUE(catalog.SerialPortMap().empty());
    ClearValues(kSerialMapKey);  // put the (volatile) key back for the next test
}

TEST_F(RegistryCatalog, NamesPortsAndTheExactVcpMark) {
    // Written out of name order on purpose.
    SetString(kSerialMapKey, L"\\Device\\VCP1", L"COM4");
    SetString(kSerialMapKey, L"\\Device\\Serial0", L"COM1");
    SetString(kSerialMapKey, L"\\Device\\vcp2", L"COM5");  // lower case: not the driver's mark
    SetString(kSerialMapKey, L"\\Device\\VCP0", L"COM3");
    SetString(kSerialMapKey, L"\\Device\\V_C_P3", L"COM6");
    SetString(kSerialMapKey, L"FTDIVCP", L"COM7");             // the mark anywhere in the name
    SetString(kSerialMapKey, L"\\Device\\VCP日本", L"COM８");  // not ASCII: read as UTF-8
    Win32RegistryCatalog catalog;
    const std::vector<Entry> expected = {
        {"FTDIVCP", "COM7", true},         {"\\Device\\Serial0", "COM1", false}, {"\\Device\\VCP0", "COM3", true},
        {"\\Device\\VCP1", "COM4", true},  {"\\Device\\VCP日本", "COM８", true}, {"\\Device\\V_C_P3", "COM6", false},
        {"\\Device\\vcp2", "COM5", false},
    };
    EXPECT_EQ(SortedMap(catalog), expected);
}

TEST_F(RegistryCatalog, AwkwardValueData) {
    // Writers need not store the final NUL; some store more than one; an odd
    // byte count leaves half a character; and a value need not be text at all.
    SetString(kSerialMapKey, L"\\Device\\VCP0", L"COM12", /*withFinalNul=*/false);
    SetRaw(kSerialMapKey, L"\\Device\\VCP1", REG_SZ, Utf16Bytes(std::wstring(L"COM13\0\0\0", 8)));
    std::vector<unsigned char> odd = Utf16Bytes(L"COM14");
    odd.push_back('X');
    SetRaw(kSerialMapKey, L"\\Device\\VCP2", REG_SZ, odd);
    SetRaw(kSerialMapKey, L"\\Device\\VCP3", REG_DWORD, {3, 0, 0, 0});
    SetRaw(kSerialMapKey, L"\\Device\\VCP4", REG_BINARY, Utf16Bytes(L"COM15"));
    SetRaw(kSerialMapKey, L"\\Device\\VCP5", REG_SZ, {});
    SetRaw(kSerialMapKey, L"\\Device\\VCP6", REG_EXPAND_SZ, Utf16Bytes(std::wstring(L"COM16\0", 6)));
    Win32RegistryCatalog catalog;
    const std::vector<Entry> expected = {
        {"\\Device\\VCP0", "COM12", true}, {"\\Device\\VCP1", "COM13", true}, {"\\Device\\VCP2", "COM14", true},
        {"\\Device\\VCP3", "", true},      {"\\Device\\VCP4", "", true},      {"\\Device\\VCP5", "", true},
        {"\\Device\\VCP6", "COM16", true},
    };
    EXPECT_EQ(SortedMap(catalog), expected);
}

TEST_F(RegistryCatalog, ReadsAtMostItsLimitOfValues) {
    const unsigned written = Win32RegistryCatalog::kMaxValues + 40;
    for (unsigned i = 0; i < written; ++i)
        SetString(kSerialMapKey, L"\\Device\\VCP" + std::to_wstring(i), L"COM" + std::to_wstring(i + 1));
    Win32RegistryCatalog catalog;
    const auto map = catalog.SerialPortMap();
    EXPECT_EQ(map.size(), Win32RegistryCatalog::kMaxValues);
    for (const auto& entry : map) {
        ASSERT_EQ(entry.name.rfind("\\Device\\VCP", 0), 0u);
        EXPECT_EQ(entry.portName, "COM" + std::to_string(std::stoul(entry.name.substr(11)) + 1));
    }
}

TEST_F(RegistryCatalog, DevicePortNameFromTheFtdiKey) {
    Win32RegistryCatalog catalog;
    EXPECT_EQ(catalog.DevicePortName(kLoggerDevice), std::nullopt) << "no key";

    SetString(DeviceParametersKey(kLoggerDevice), L"PortName", L"COM3");
    SetString(DeviceParametersKey(kGenericFtdiDevice), L"PortName", L"COM9", /*withFinalNul=*/false);
    EXPECT_EQ(catalog.DevicePortName(kLoggerDevice), "COM3");
    EXPECT_EQ(catalog.DevicePortName(kGenericFtdiDevice), "COM9");

    // The key is looked up by vendor, product and serial with the driver's "A".
    constexpr UsbSerialDevice otherSerial{"0FE3", "6002", "00000002"};
    EXPECT_EQ(catalog.DevicePortName(otherSerial), std::nullopt);
    SetString(std::wstring(kFtdiBusKey) + L"\\VID_0FE3+PID_6002+00000002\\0000\\Device Parameters", L"PortName",
              L"COM5");
    EXPECT_EQ(catalog.DevicePortName(otherSerial), std::nullopt) << "the key without the channel letter";
}

// The command-line tool lists every logger: each FTDIBUS key of the logger's
// ids, whatever its serial number, that holds a port name.
TEST_F(RegistryCatalog, DevicePortsOfEverySerial) {
    Win32RegistryCatalog catalog;
    EXPECT_TRUE(catalog.DevicePorts(kLoggerDevice).empty()) << "no keys";

    const std::wstring bus = std::wstring(kFtdiBusKey) + L"\\";
    SetString(bus + L"VID_0FE3+PID_6002+00000001A\\0000\\Device Parameters", L"PortName", L"COM3");
    SetString(bus + L"vid_0fe3+pid_6002+00000007A\\0000\\Device Parameters", L"PortName", L"COM7");
    SetString(bus + L"VID_0403+PID_6001+FTDI0001A\\0000\\Device Parameters", L"PortName", L"COM9");
    SetString(bus + L"VID_0FE3+PID_60021+00000003A\\0000\\Device Parameters", L"PortName", L"COM11");
    CreateKey(bus + L"VID_0FE3+PID_6002+00000004A\\0000\\Device Parameters");  // no port name
    CreateKey(bus + L"VID_0FE3+PID_6002+");                                    // nothing after the ids

    std::vector<std::string> ports = catalog.DevicePorts(kLoggerDevice);
    std::sort(ports.begin(), ports.end());
    EXPECT_EQ(ports, (std::vector<std::string>{"COM3", "COM7"}));
    EXPECT_EQ(catalog.DevicePorts(kGenericFtdiDevice), std::vector<std::string>{"COM9"});
}

}  // namespace
}  // namespace zorv::wintest
