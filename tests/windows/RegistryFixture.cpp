/*
 * Prepares registry keys and values below HKEY_LOCAL_MACHINE for tests and turns a failing Win32
 * status into a std::runtime_error that names the path. Writes open the key through a short-lived
 * handle that creates it when absent. The fixture resets both areas before a test as well as after
 * it, so leftovers of an aborted run do not reach the next test.
 */
#include "RegistryFixture.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <stdexcept>

namespace zorv::wintest {

namespace {

// Casts each wchar_t to char, which keeps ASCII paths readable in messages; other characters come
// out mangled.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

void Check(LONG status, const char* what, const std::wstring& path) {
    if (status != ERROR_SUCCESS)
        throw std::runtime_error(std::string(what) + " " + Narrow(path) + ": error " + std::to_string(status));
}

class WritableKey {
public:
    // When creation fails, Check() throws out of the constructor and the destructor does not run,
    // so RegCloseKey() gets no null handle.
    explicit WritableKey(const std::wstring& path, DWORD options = REG_OPTION_NON_VOLATILE) {
        Check(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, options, KEY_ALL_ACCESS, nullptr, &key_,
                              nullptr),
              "cannot create", path);
    }
    ~WritableKey() { RegCloseKey(key_); }
    WritableKey(const WritableKey&) = delete;
    WritableKey& operator=(const WritableKey&) = delete;
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

}  // namespace

bool RunningUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::wstring DeviceParametersKey(const UsbSerialDevice& device) {
    // Vendor "0403", product "6001" and serial "AB12" give "VID_0403+PID_6001+AB12A"; the "A" is
    // appended to the serial.
    const std::string id = std::string("VID_") + device.vendor + "+PID_" + device.product + "+" + device.serial + "A";
    return std::wstring(kFtdiBusKey) + L"\\" + std::wstring(id.begin(), id.end()) + L"\\0000\\Device Parameters";
}

void CreateKey(const std::wstring& path) { WritableKey key(path); }

void DeleteTree(const std::wstring& path) {
    const LONG status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
    if (status == ERROR_FILE_NOT_FOUND) return;
    Check(status, "cannot delete", path);
}

void ClearValues(const std::wstring& path) {
    // A key below a volatile parent must itself be volatile, so creating the map without this
    // option would fail. The option has no effect on a key that exists.
    WritableKey key(path, REG_OPTION_VOLATILE);
    for (;;) {
        wchar_t name[16384];
        // The call overwrites chars with the length found, so it must be reset for each value.
        DWORD chars = 16384;
        // Index 0 is read each time because deleting a value moves the remaining ones down; a
        // rising index would skip some.
        const LONG status = RegEnumValueW(key.get(), 0, name, &chars, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) return;
        Check(status, "cannot list", path);
        Check(RegDeleteValueW(key.get(), name), "cannot delete a value of", path);
    }
}

void SetString(const std::wstring& path, const std::wstring& name, const std::wstring& data, bool withFinalNul) {
    const auto* first = reinterpret_cast<const unsigned char*>(data.c_str());
    const std::size_t bytes = (data.size() + (withFinalNul ? 1 : 0)) * sizeof(wchar_t);
    SetRaw(path, name, REG_SZ, std::vector<unsigned char>(first, first + bytes));
}

void SetRaw(const std::wstring& path, const std::wstring& name, std::uint32_t type,
            const std::vector<unsigned char>& bytes) {
    WritableKey key(path);
    Check(RegSetValueExW(key.get(), name.c_str(), 0, type, bytes.data(), static_cast<DWORD>(bytes.size())),
          "cannot write a value of", path);
}

void RegistryTest::SetUp() {
    ClearValues(kSerialMapKey);
    DeleteTree(kFtdiBusKey);
}

void RegistryTest::TearDown() {
    ClearValues(kSerialMapKey);
    DeleteTree(kFtdiBusKey);
}

}  // namespace zorv::wintest
