// Port claims on POSIX systems: an exclusive flock on a file in the user's
// runtime directory ($XDG_RUNTIME_DIR/zorv-port-<port>.lock), or
// /tmp/zorv-port-<port>-<uid>.lock when there is none; '/' in the port's
// path becomes '_'. The holder's line is the file's text; flock does not keep
// another process from reading it.
#include "platform/PortClaim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

namespace zorv {
namespace {

constexpr std::size_t kMaxHolderBytes = 200;

class FlockPortClaim : public PortClaim {
public:
    explicit FlockPortClaim(int fd) : fd_(fd) {}
    ~FlockPortClaim() override { ::close(fd_); }
    FlockPortClaim(const FlockPortClaim&) = delete;
    FlockPortClaim& operator=(const FlockPortClaim&) = delete;

private:
    int fd_;
};

std::string ClaimFilePath(const std::string& port) {
    std::string name = "zorv-port-" + port;
    for (char& c : name)
        if (c == '/') c = '_';
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime && *runtime == '/' && ::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode))
        return std::string(runtime) + "/" + name + ".lock";
    return "/tmp/" + name + "-" + std::to_string(::getuid()) + ".lock";
}

std::string ReadHolder(int fd) {
    std::array<char, kMaxHolderBytes> buffer{};
    ssize_t n;
    do {
        n = ::pread(fd, buffer.data(), buffer.size(), 0);
    } while (n < 0 && errno == EINTR);
    std::string text(buffer.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
    text = text.substr(0, text.find('\n'));
    return text.empty() ? std::string("another program") : text;
}

void WriteHolder(int fd, const std::string& holder) {
    const std::string line = holder.substr(0, kMaxHolderBytes - 1) + "\n";
    if (::ftruncate(fd, 0) != 0) return;  // the claim holds without its line
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::pwrite(fd, line.data() + done, line.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

std::string PortClaim::ThisProcess(const std::string& program) {
    return program + " (pid " + std::to_string(::getpid()) + ")";
}

std::unique_ptr<PortClaim> PortClaim::Acquire(const std::string& port, const std::string& holder, std::string* heldBy) {
    const std::string path = ClaimFilePath(port);
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (heldBy) *heldBy = "another program (the claim file " + path + " cannot be opened)";
        return nullptr;
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        if (heldBy) *heldBy = ReadHolder(fd);
        ::close(fd);
        return nullptr;
    }
    WriteHolder(fd, holder);
    return std::make_unique<FlockPortClaim>(fd);
}

}  // namespace zorv
