// Port claims on Windows: a lock on one byte far beyond the text of a file
// in the user's temporary folder (zorv-port-<port>.lock), which the system
// releases when the handle's process ends. The file's text, the holder's
// line, stays readable by others while the lock is held.
#include "platform/PortClaim.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>

#include "platform/Win32Text.h"

namespace zorv {
namespace {

using win32::ToUtf8;
using win32::ToWide;

constexpr DWORD kMaxHolderBytes = 200;
constexpr DWORD kLockOffsetHigh = 1;  // the locked byte sits at 4 GiB, past any text

class FilePortClaim : public PortClaim {
public:
    explicit FilePortClaim(HANDLE file) : file_(file) {}
    ~FilePortClaim() override { CloseHandle(file_); }  // closing releases the lock
    FilePortClaim(const FilePortClaim&) = delete;
    FilePortClaim& operator=(const FilePortClaim&) = delete;

private:
    HANDLE file_;
};

std::wstring ClaimFilePath(const std::string& port) {
    std::array<wchar_t, MAX_PATH + 1> temp{};
    const DWORD n = GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
    std::wstring dir = (n > 0 && n < temp.size()) ? std::wstring(temp.data(), n) : std::wstring(L".\\");
    std::wstring name = ToWide("zorv-port-" + port);
    for (wchar_t& c : name)
        if (c == L'\\' || c == L'/' || c == L':') c = L'_';
    return dir + name + L".lock";
}

std::string ReadHolder(HANDLE file) {
    std::array<char, kMaxHolderBytes> buffer{};
    DWORD read = 0;
    OVERLAPPED at{};
    if (!ReadFile(file, buffer.data(), kMaxHolderBytes, &read, &at)) read = 0;
    std::string text(buffer.data(), read);
    text = text.substr(0, text.find_first_of("\r\n"));
    return text.empty() ? std::string("another program") : text;
}

}  // namespace

std::string PortClaim::ThisProcess(const std::string& program) {
    return program + " (pid " + std::to_string(GetCurrentProcessId()) + ")";
}

std::unique_ptr<PortClaim> PortClaim::Acquire(const std::string& port, const std::string& holder, std::string* heldBy) {
    const std::wstring path = ClaimFilePath(port);
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (heldBy) *heldBy = "another program (the claim file cannot be opened)";
        return nullptr;
    }
    OVERLAPPED region{};
    region.OffsetHigh = kLockOffsetHigh;
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &region)) {
        if (heldBy) *heldBy = ReadHolder(file);
        CloseHandle(file);
        return nullptr;
    }
    const std::string line = holder.substr(0, kMaxHolderBytes - 2) + "\r\n";
    OVERLAPPED at{};
    DWORD written = 0;
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, &at);
    return std::make_unique<FilePortClaim>(file);
}

}  // namespace zorv
