// Two real copies of the program: the second exits with 1, and a copy killed
// without a chance to clean up does not keep the next one from starting.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid() && sysroot_.isValid());
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("QT_QPA_PLATFORM", "offscreen");
        env_.insert("XDG_RUNTIME_DIR", runtime_.path());
        env_.insert("ZORV_SYSROOT", sysroot_.path());  // no serial ports at all
    }

    std::unique_ptr<QProcess> Start() {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env_);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(ZORV_UPDATER_EXE), {});
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    // True once some process holds the program's lock.
    bool LockHeld() const {
        const QByteArray path = (runtime_.path() + "/vewnebriqec.lock").toLocal8Bit();
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return held;
    }

    bool WaitForLock() const {
        QDeadlineTimer deadline(20000);
        while (!LockHeld()) {
            if (deadline.hasExpired()) return false;
            QTest::qWait(20);
        }
        return true;
    }

    static void ExpectExitsWithOne(QProcess& p) {
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 1);
    }

    QTemporaryDir runtime_;
    QTemporaryDir sysroot_;
    QProcessEnvironment env_;
};

TEST_F(SingleInstanceTest, SecondCopyExitsAndAKilledCopyLeavesNoLock) {
    auto first = Start();
    ASSERT_TRUE(WaitForLock());
    auto second = Start();
    ExpectExitsWithOne(*second);
    EXPECT_EQ(first->state(), QProcess::Running);

    first->kill();  // SIGKILL: no clean-up
    ASSERT_TRUE(first->waitForFinished(10000));

    auto third = Start();
    ASSERT_TRUE(WaitForLock());
    EXPECT_EQ(third->state(), QProcess::Running);
    auto fourth = Start();
    ExpectExitsWithOne(*fourth);
    third->terminate();
    ASSERT_TRUE(third->waitForFinished(10000));
}

}  // namespace
