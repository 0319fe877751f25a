#pragma once
// Registry set-up for the tests under wine: the serial-port map and the FTDI
// driver's device keys, written by the test itself under HKEY_LOCAL_MACHINE.
// Wine keeps HARDWARE volatile and writable and puts its own entries in the
// serial-port map; every test starts from an empty map and no device keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PortCatalog.h"

namespace zorv::wintest {

inline constexpr wchar_t kSerialMapKey[] = L"HARDWARE\\DEVICEMAP\\SERIALCOMM";
inline constexpr wchar_t kFtdiBusKey[] = L"SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS";

// True when this process runs under wine (ntdll exports wine_get_version).
bool RunningUnderWine();

// The "Device Parameters" key of a device under FTDIBUS.
std::wstring DeviceParametersKey(const UsbSerialDevice& device);

// Creates the key (and its parents) under HKEY_LOCAL_MACHINE.
void CreateKey(const std::wstring& path);
// Deletes the key with everything below it; an absent key is fine.
void DeleteTree(const std::wstring& path);
// Deletes every value of the key, creating it (volatile) when absent.
void ClearValues(const std::wstring& path);

// A REG_SZ value; withFinalNul false stores the characters without the
// terminating NUL that writers usually include.
void SetString(const std::wstring& path, const std::wstring& name, const std::wstring& data, bool withFinalNul = true);
// A value of any type with the exact bytes given.
void SetRaw(const std::wstring& path, const std::wstring& name, std::uint32_t type,
            const std::vector<unsigned char>& bytes);

// Every test: an empty serial-port map and no FTDI device keys, before and after.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace zorv::wintest
