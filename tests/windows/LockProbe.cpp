// Helper process for the instance-lock test on Windows.
//   zorv_lock_probe_win hold <name>  takes the lock, prints "held", then keeps
//                                    it until stdin closes (or it is killed);
//                                    exit code 1 when the lock was taken already.
//   zorv_lock_probe_win try <name>   exit code 0 when the lock could be taken, 1 if not.
// The name comes from the UTF-16 command line, so any name passes intact.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

#include "platform/InstanceLock.h"

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string out(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 3) return 2;
    const std::wstring mode = argv[1];
    auto lock = zorv::InstanceLock::Acquire(Utf8(argv[2]));
    LocalFree(argv);
    if (mode == L"try") return lock ? 0 : 1;
    if (mode != L"hold") return 2;
    if (!lock) return 1;
    std::puts("held");
    std::fflush(stdout);
    char buffer[64];
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr) && read > 0) {
    }
    return 0;
}
