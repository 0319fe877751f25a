// The single running copy on Windows: a named mutex that a second process
// cannot take while the first runs, and that the first one's death frees.
#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "platform/InstanceLock.h"

namespace zorv {
namespace {

// Checks a lock that is taken by name: while it is held, both another process and a second taker
// in the same process are refused, and the name comes free when the holder releases it, ends or is
// killed. Probe runs the helper program with its stdin and stdout on pipes. In "hold" mode the
// helper prints a line once it has the lock, and a test must read that line before trying the name
// itself; in "try" mode the answer is the exit code.
constexpr DWORD kWaitMs = 20000;

// The process id keeps two test runs at the same time from meeting on one mutex name.
std::string UniqueName(const char* what) {
    return std::string("zorv-test-") + what + "-" + std::to_string(GetCurrentProcessId());
}

std::wstring Wide(const std::string& utf8) {
    // The first call measures and the second converts. The explicit length leaves out the final
    // NUL, so "日", three bytes in UTF-8, gives a size of 1.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
    return out;
}

std::wstring ProbePath() {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    // Without any separator find_last_of gives npos, and npos + 1 wraps to 0, which leaves the
    // bare file name.
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"zorv_lock_probe_win.exe";
}

// True when another process can see a mutex of exactly this name.
bool MutexExists(const std::string& name) {
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, Wide(name).c_str());
    if (!mutex) return false;
    // A named mutex exists as long as any handle to it is open, so a handle kept here would itself
    // keep the name alive.
    CloseHandle(mutex);
    return true;
}

// A probe process; its stdin and stdout are pipes held by the test.
class Probe {
public:
    Probe(const wchar_t* mode, const std::string& name) {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE childIn = nullptr, childOut = nullptr;
        if (!CreatePipe(&childIn, &stdin_, &inherit, 0) || !CreatePipe(&stdout_, &childOut, &inherit, 0)) return;
        // The test's own ends must not pass to the child: a probe that inherited the write end of
        // its own stdin would not see it close after CloseInput().
        SetHandleInformation(stdin_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(stdout_, HANDLE_FLAG_INHERIT, 0);

        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childIn;
        startup.hStdOutput = childOut;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        // The quotes keep a path or a name with spaces together as one argument. CreateProcessW
        // may write into the command line, hence the modifiable string.
        std::wstring command = L"\"" + ProbePath() + L"\" " + mode + L" \"" + Wide(name) + L"\"";
        PROCESS_INFORMATION info{};
        if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
            process_ = info.hProcess;
            CloseHandle(info.hThread);
        }
        // The child has its own copies by now. If the test kept childOut open, the pipe would not
        // break when the probe ends, and ReadLine() would wait out its whole deadline.
        CloseHandle(childIn);
        CloseHandle(childOut);
    }
    ~Probe() {
        if (process_) {
            TerminateProcess(process_, 99);
            WaitForSingleObject(process_, kWaitMs);
            CloseHandle(process_);
        }
        // CloseInput() leaves a null behind, so that handle is not closed twice.
        for (HANDLE h : {stdin_, stdout_})
            if (h) CloseHandle(h);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    bool Started() const { return process_ != nullptr; }

    // The first line the probe printed, waiting at most kWaitMs.
    std::string ReadLine() {
        std::string line;
        const ULONGLONG deadline = GetTickCount64() + kWaitMs;
        while (GetTickCount64() < deadline) {
            DWORD available = 0;
            // Peeking comes first because ReadFile on an empty pipe blocks with no time limit.
            if (!PeekNamedPipe(stdout_, nullptr, 0, nullptr, &available, nullptr)) break;  // the probe ended
            if (available == 0) {
                // A pause of up to 10 ms that ends early when the probe does; the next peek then
                // finds its last output or the broken pipe.
                WaitForSingleObject(process_, 10);
                continue;
            }
            char c = 0;
            DWORD read = 0;
            if (!ReadFile(stdout_, &c, 1, &read, nullptr) || read == 0) break;
            if (c == '\n') return line;
            if (c != '\r') line += c;
        }
        return line;
    }

    // The exit code once the probe ended by itself; -1 when it did not in time.
    int ExitCode() {
        // Without this wait, a probe still running would report STILL_ACTIVE (259) as its code.
        if (WaitForSingleObject(process_, kWaitMs) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(process_, &code);
        return static_cast<int>(code);
    }

    // Closes the probe's stdin: a holder then lets go and ends.
    void CloseInput() {
        CloseHandle(stdin_);
        stdin_ = nullptr;
    }

    // Ends the probe without any chance to clean up.
    bool Kill() { return TerminateProcess(process_, 9) && WaitForSingleObject(process_, kWaitMs) == WAIT_OBJECT_0; }

private:
    HANDLE process_ = nullptr;
    HANDLE stdin_ = nullptr;
    HANDLE stdout_ = nullptr;
};

// Gives 0 when the probe got the lock and 1 when it was refused; -1, for a probe that did not
// start or end in time, matches neither.
int TryInAnotherProcess(const std::string& name) {
    Probe probe(L"try", name);
    if (!probe.Started()) return -1;
    return probe.ExitCode();
}

TEST(InstanceLockWindows, ASecondProcessIsRefusedUntilTheFirstDies) {
    for (const std::string& name : {UniqueName("hold"), UniqueName("日本語の名前")}) {
        SCOPED_TRACE(name);
        Probe holder(L"hold", name);
        ASSERT_TRUE(holder.Started());
        ASSERT_EQ(holder.ReadLine(), "held") << "the first process did not get the lock";
        EXPECT_TRUE(MutexExists(name)) << "a named mutex of exactly this name";

        EXPECT_EQ(InstanceLock::Acquire(name), nullptr);
        EXPECT_EQ(TryInAnotherProcess(name), 1);

        // Kill() also waits for the end, when the system has closed the dead probe's handles;
        // acquiring earlier could still meet the old mutex.
        ASSERT_TRUE(holder.Kill());
        auto lock = InstanceLock::Acquire(name);
        ASSERT_NE(lock, nullptr) << "the mutex outlived its process";
        EXPECT_EQ(TryInAnotherProcess(name), 1);
        lock.reset();
        EXPECT_FALSE(MutexExists(name)) << "releasing the lock frees the name";
        EXPECT_EQ(TryInAnotherProcess(name), 0);
    }
}

TEST(InstanceLockWindows, ASecondAcquireInTheSameProcessFails) {
    const std::string name = UniqueName("same");
    auto first = InstanceLock::Acquire(name);
    ASSERT_NE(first, nullptr);
    // Windows lets the thread that owns a mutex take it again, so ownership alone would not refuse
    // this second call.
    EXPECT_EQ(InstanceLock::Acquire(name), nullptr);
    EXPECT_NE(InstanceLock::Acquire(name + "-other"), nullptr) << "names are independent";
}

TEST(InstanceLockWindows, AHolderThatEndsNormallyFreesTheName) {
    const std::string name = UniqueName("exit");
    Probe holder(L"hold", name);
    ASSERT_TRUE(holder.Started());
    ASSERT_EQ(holder.ReadLine(), "held");
    EXPECT_EQ(TryInAnotherProcess(name), 1);
    holder.CloseInput();
    EXPECT_EQ(holder.ExitCode(), 0);
    EXPECT_EQ(TryInAnotherProcess(name), 0);
}

}  // namespace
}  // namespace zorv
