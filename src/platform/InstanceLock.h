#pragma once
// One running copy per user: a named lock that the system releases when the
// owning process ends, however it ends.
#include <memory>
#include <string>

namespace zorv {

class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    // Takes the lock; false when another process holds it (or it cannot be made).
    static std::unique_ptr<InstanceLock> Acquire(const std::string& name);
};

}  // namespace zorv
