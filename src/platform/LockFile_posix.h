#pragma once
// Named locks on POSIX systems: an exclusive flock on a file in the user's
// runtime directory ($XDG_RUNTIME_DIR/<name>.lock), or /tmp/<name>-<uid>.lock
// when there is none; '/' in the name becomes '_'. The kernel drops the lock
// when the descriptor's last holder ends, however it ends; the file stays.
#include <string>

namespace zorv::posix {

std::string LockFilePath(const std::string& name);

// An open lock file; closing it releases its lock.
class LockFile {
public:
    // Opens (creating) the file and tries the lock without waiting.
    explicit LockFile(const std::string& path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    bool Opened() const { return fd_ >= 0; }
    bool Locked() const { return locked_; }
    int Descriptor() const { return fd_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

}  // namespace zorv::posix
