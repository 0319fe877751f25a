// The single-instance lock on Windows: a named mutex created with initial
// ownership. Any error of the creation, in particular that the mutex already
// exists, means another copy runs.
#include "platform/InstanceLock.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/Win32Text.h"

namespace zorv {

namespace {

using win32::ToWide;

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
