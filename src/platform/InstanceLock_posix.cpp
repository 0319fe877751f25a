// The single-instance lock on POSIX systems: a named lock file (LockFile_posix.h).
#include "platform/InstanceLock.h"

#include "platform/LockFile_posix.h"

namespace zorv {

namespace {

class FlockInstanceLock : public InstanceLock {
public:
    explicit FlockInstanceLock(std::unique_ptr<posix::LockFile> file) : file_(std::move(file)) {}

private:
    std::unique_ptr<posix::LockFile> file_;
};

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::string& name) {
    auto file = std::make_unique<posix::LockFile>(posix::LockFilePath(name));
    if (!file->Locked()) return nullptr;
    return std::make_unique<FlockInstanceLock>(std::move(file));
}

}  // namespace zorv
