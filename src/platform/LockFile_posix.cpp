/*
 * Derives a lock file path from a name and tries an exclusive flock on that file, kept until the
 * descriptor closes.
 */
#include "platform/LockFile_posix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace zorv::posix {

std::string LockFilePath(const std::string& name) {
    std::string safe = name.empty() ? std::string("instance") : name;
    for (char& c : safe)
        if (c == '/') c = '_';
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    // An unset, relative or missing directory falls back to /tmp, where the user id keeps
    // different users' files apart.
    if (runtime && *runtime == '/' && ::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode))
        return std::string(runtime) + "/" + safe + ".lock";
    return "/tmp/" + safe + "-" + std::to_string(::getuid()) + ".lock";
}

LockFile::LockFile(const std::string& path) {
    do {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return;
    int result;
    do {
        // With LOCK_NB a lock held elsewhere fails at once, so only an interrupting signal repeats
        // the call.
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    locked_ = result == 0;
}

LockFile::~LockFile() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace zorv::posix
