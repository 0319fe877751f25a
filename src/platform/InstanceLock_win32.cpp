// The single-instance lock on Windows: a named mutex created with initial
// ownership. Any error of the creation, in particular that the mutex already
// exists, means another copy runs.
#include "platform/InstanceLock.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace zorv {

namespace {

class MutexInstanceLock : public InstanceLock {
public:
    explicit MutexInstanceLock(HANDLE mutex) : mutex_(mutex) {}
    ~MutexInstanceLock() override {
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
    }
    MutexInstanceLock(const MutexInstanceLock&) = delete;
    MutexInstanceLock& operator=(const MutexInstanceLock&) = delete;

private:
    HANDLE mutex_;
};

std::wstring ToWide(const std::string& text) {
    if (text.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (size <= 0) return {};
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::string& name) {
    const std::wstring wideName = ToWide(name);
    SetLastError(ERROR_SUCCESS);
    HANDLE mutex = CreateMutexW(nullptr, TRUE, wideName.c_str());
    const DWORD error = GetLastError();
    if (mutex == nullptr) return nullptr;
    if (error != ERROR_SUCCESS) {
        CloseHandle(mutex);
        return nullptr;
    }
    return std::make_unique<MutexInstanceLock>(mutex);
}

}  // namespace zorv
