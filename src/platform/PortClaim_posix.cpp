// Port claims on POSIX systems: a named lock file (LockFile_posix.h) named
// zorv-port-<port>. The holder's line is the file's text; flock does not keep
// another process from reading it.
#include "platform/PortClaim.h"

#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/LockFile_posix.h"

namespace zorv {
namespace {

// Bounds the line both as written, newline included, and as read: a 300-byte holder is cut to 199
// bytes plus the newline, so the 200-byte read buffer takes all of it.
constexpr std::size_t kMaxHolderBytes = 200;

class FlockPortClaim : public PortClaim {
public:
    explicit FlockPortClaim(std::unique_ptr<posix::LockFile> file) : file_(std::move(file)) {}

private:
    std::unique_ptr<posix::LockFile> file_;
};

std::string ReadHolder(int fd) {
    std::array<char, kMaxHolderBytes> buffer{};
    ssize_t n;
    // A signal can interrupt the read before it returns data; only that failure is retried.
    do {
        n = ::pread(fd, buffer.data(), buffer.size(), 0);
    } while (n < 0 && errno == EINTR);
    // A failed read and an empty file both give empty text, also when the holder has the lock but
    // has not written its line yet.
    std::string text(buffer.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
    text = text.substr(0, text.find('\n'));
    return text.empty() ? std::string("another program") : text;
}

void WriteHolder(int fd, const std::string& holder) {
    const std::string line = holder.substr(0, kMaxHolderBytes - 1) + "\n";
    if (::ftruncate(fd, 0) != 0) return;  // the claim holds without its line
    std::size_t done = 0;
    // pwrite may take only part of the line, so each pass goes on at the offset reached.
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
    const std::string path = posix::LockFilePath("zorv-port-" + port);
    auto file = std::make_unique<posix::LockFile>(path);
    if (!file->Opened()) {
        if (heldBy) *heldBy = "another program (the claim file " + path + " cannot be opened)";
        return nullptr;
    }
    // Only the lock's owner may go on to WriteHolder: a refused program that wrote would replace
    // the line naming the actual holder.
    if (!file->Locked()) {
        if (heldBy) *heldBy = ReadHolder(file->Descriptor());
        return nullptr;
    }
    WriteHolder(file->Descriptor(), holder);
    return std::make_unique<FlockPortClaim>(std::move(file));
}

}  // namespace zorv
