/*
 * Answers port queries by reading the registry through two helpers: Key, which owns an open
 * handle, and ReadString, which fetches one string value as UTF-8. SerialPortMap and DevicePorts
 * enumerate by index and skip entries they cannot read, while FindDeviceKey builds one exact path
 * and opens it directly. A key that cannot be opened gives an empty result, not an error.
 */
#include "platform/Win32RegistryCatalog.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/Win32Text.h"

#include <string>
#include <vector>

namespace zorv {

namespace {

using win32::ToUtf8;
using win32::ToWide;

constexpr DWORD kMaxNameChars = 16383;      // the registry's limit for a value name
constexpr DWORD kMaxDataBytes = 64 * 1024;  // port names are a few characters

// A key opened read-only under HKEY_LOCAL_MACHINE, closed on scope exit.
class Key {
public:
    // A failed open leaves key_ null, so test the object before using get(); the destructor then
    // has nothing to close.
    explicit Key(const std::wstring& path) {
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
    }
    ~Key() {
        if (key_) RegCloseKey(key_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    explicit operator bool() const { return key_ != nullptr; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// String data of a REG_SZ / REG_EXPAND_SZ value (not expanded); nothing for
// other types or when absent. The data need not be NUL-terminated.
std::optional<std::string> ReadString(HKEY key, const wchar_t* valueName) {
    DWORD type = 0;
    DWORD bytes = 0;
    // The first query fetches only type and size, so other types and oversized data are refused
    // before a buffer is allocated.
    if (RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return std::nullopt;
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || bytes > kMaxDataBytes) return std::nullopt;
    // Rounded up: an odd byte count still fits, its last half character dropped.
    std::vector<wchar_t> data((bytes + sizeof(wchar_t) - 1) / sizeof(wchar_t) + 1, L'\0');
    // Leaves out the spare last element, which stays NUL. For 7 bytes the buffer has 5 elements
    // and 8 bytes are offered; the 7 read back make 3 whole characters.
    DWORD size = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
    if (RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::size_t length = size / sizeof(wchar_t);
    if (length > data.size() - 1) length = data.size() - 1;
    while (length > 0 && data[length - 1] == L'\0') --length;
    return ToUtf8(data.data(), length);
}

}  // namespace

std::vector<SerialMapEntry> Win32RegistryCatalog::SerialPortMap() {
    std::vector<SerialMapEntry> map;
    Key key(L"HARDWARE\\DEVICEMAP\\SERIALCOMM");
    if (!key) return map;
    std::vector<wchar_t> name(kMaxNameChars + 1, L'\0');
    for (DWORD index = 0; index < kMaxValues; ++index) {
        // In and out parameter: the call replaces the capacity with the name's length, so it must
        // be set again for each value.
        DWORD nameChars = static_cast<DWORD>(name.size());
        const LONG status =
            RegEnumValueW(key.get(), index, name.data(), &nameChars, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        // Skipping is bounded: kMaxValues ends the loop even if the calls keep failing.
        if (status != ERROR_SUCCESS) continue;
        SerialMapEntry entry;
        entry.name = ToUtf8(name.data(), nameChars);
        // A value without string data stays in the map with an empty port name.
        entry.portName = ReadString(key.get(), name.data()).value_or(std::string());
        entry.virtualComPort = entry.name.find("VCP") != std::string::npos;
        map.push_back(std::move(entry));
    }
    return map;
}

std::vector<std::string> Win32RegistryCatalog::DevicePorts(const UsbSerialDevice& device) {
    std::vector<std::string> ports;
    Key bus(L"SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS");
    if (!bus) return ports;
    const auto text = [](const char* s) { return std::string(s ? s : ""); };
    // The closing "+" ends the product number, so "PID_60+" does not match a key with "PID_6001+".
    // Null fields count as empty text.
    const std::wstring prefix = ToWide("VID_" + text(device.vendor) + "+PID_" + text(device.product) + "+");
    const auto upper = [](std::wstring s) {
        for (wchar_t& c : s)
            if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
        return s;
    };
    std::vector<wchar_t> name(256, L'\0');  // a key name has at most 255 characters
    for (DWORD index = 0; index < kMaxValues; ++index) {
        DWORD nameChars = static_cast<DWORD>(name.size());
        const LONG status =
            RegEnumKeyExW(bus.get(), index, name.data(), &nameChars, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) continue;
        const std::wstring keyName(name.data(), nameChars);
        // The length test also skips a key that is the bare prefix with no serial part. Both sides
        // are upper-cased, as this comparison, unlike a registry lookup, is case-sensitive.
        if (keyName.size() <= prefix.size() || upper(keyName.substr(0, prefix.size())) != upper(prefix)) continue;
        Key parameters(L"SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS\\" + keyName + L"\\0000\\Device Parameters");
        if (!parameters) continue;
        if (auto port = ReadString(parameters.get(), L"PortName")) ports.push_back(std::move(*port));
    }
    return ports;
}

// Separates two cases: no key gives nullopt, while a key without a readable PortName still gives a
// DeviceKey. Registry paths ignore case, so no folding is needed here.
std::optional<DeviceKey> Win32RegistryCatalog::FindDeviceKey(const UsbSerialDevice& device) {
    const auto text = [](const char* s) { return std::string(s ? s : ""); };
    const std::string path = "SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS\\VID_" + text(device.vendor) + "+PID_" +
                             text(device.product) + "+" + text(device.serial) + "A\\0000\\Device Parameters";
    Key key(ToWide(path));
    if (!key) return std::nullopt;
    return DeviceKey{ReadString(key.get(), L"PortName")};
}

}  // namespace zorv
