#include "platform/InstanceLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <QString>

namespace zorv {
namespace {

constexpr int kWaitMs = 10000;

std::string UniqueName(const char* what) { return std::string("zorv-test-") + what + "-" + std::to_string(::getpid()); }

// The probe's exit code for `try`: 0 took the lock, 1 found it held.
int TryInAnotherProcess(const std::string& name) {
    QProcess probe;
    probe.start(QStringLiteral(ZORV_LOCK_PROBE), {QStringLiteral("try"), QString::fromStdString(name)});
    if (!probe.waitForFinished(kWaitMs) || probe.exitStatus() != QProcess::NormalExit) return -1;
    return probe.exitCode();
}

TEST(InstanceLock, OneProcessHoldsItUntilItDies) {
    const std::string name = UniqueName("hold");
    QProcess holder;
    holder.start(QStringLiteral(ZORV_LOCK_PROBE), {QStringLiteral("hold"), QString::fromStdString(name)});
    ASSERT_TRUE(holder.waitForStarted(kWaitMs));
    ASSERT_TRUE(holder.waitForReadyRead(kWaitMs)) << "the first process did not get the lock";
    ASSERT_EQ(holder.readLine().trimmed(), "held");

    // Neither this process nor a third one gets it while the holder runs.
    EXPECT_EQ(InstanceLock::Acquire(name), nullptr);
    EXPECT_EQ(TryInAnotherProcess(name), 1);

    holder.kill();  // SIGKILL: no destructor, no cleanup
    ASSERT_TRUE(holder.waitForFinished(kWaitMs));

    auto lock = InstanceLock::Acquire(name);
    ASSERT_NE(lock, nullptr) << "the lock outlived its process";
    EXPECT_EQ(TryInAnotherProcess(name), 1);
    lock.reset();
    EXPECT_EQ(TryInAnotherProcess(name), 0) << "releasing the lock frees it";
}

TEST(InstanceLock, ASecondAcquireInTheSameProcessFails) {
    const std::string name = UniqueName("same");
    auto first = InstanceLock::Acquire(name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(InstanceLock::Acquire(name), nullptr);
    EXPECT_NE(InstanceLock::Acquire(name + "-other"), nullptr) << "names are independent";
}

TEST(InstanceLock, TheLockIsNotInheritedByStartedPrograms) {
    // A program started by the holder must not keep the lock after the holder
    // lets go (the descriptor is close-on-exec).
    const std::string name = UniqueName("exec");
    auto lock = InstanceLock::Acquire(name);
    ASSERT_NE(lock, nullptr);
    QProcess child;
    child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("read line")});
    ASSERT_TRUE(child.waitForStarted(kWaitMs));
    lock.reset();
    EXPECT_NE(InstanceLock::Acquire(name), nullptr);
    child.closeWriteChannel();
    child.waitForFinished(kWaitMs);
}

TEST(InstanceLock, UnusualNamesStillLock) {
    for (const std::string& name : {UniqueName("a/b"), UniqueName("日本語")}) {
        SCOPED_TRACE(name);
        auto first = InstanceLock::Acquire(name);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(InstanceLock::Acquire(name), nullptr);
    }
}

}  // namespace
}  // namespace zorv

#include "platform/PortClaim.h"

namespace zorv {
namespace {

// One claim per port at a time; a refused claimant learns who holds it; the
// claim is free again once released, and claims on other ports are apart.
TEST(PortClaim, OneHolderPerPortNamedToTheRefused) {
    const std::string port = "/dev/zorv-test-" + std::to_string(::getpid()) + "/ttyUSB0";
    auto first = PortClaim::Acquire(port, PortClaim::ThisProcess("zorv"));
    ASSERT_NE(first, nullptr);

    std::string heldBy;
    EXPECT_EQ(PortClaim::Acquire(port, "window", &heldBy), nullptr);
    EXPECT_EQ(heldBy, "zorv (pid " + std::to_string(::getpid()) + ")");
    EXPECT_NE(PortClaim::Acquire(port + "1", "other"), nullptr) << "another port is free";

    first.reset();
    auto second = PortClaim::Acquire(port, "window (pid 1)");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(PortClaim::Acquire(port, "zorv", &heldBy), nullptr);
    EXPECT_EQ(heldBy, "window (pid 1)") << "the new holder's line replaces the old one";
}

}  // namespace
}  // namespace zorv
