// --help and --version print and end: no window (there is no display to open
// one on) and no single-instance lock (the test holds it the whole time).
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
};

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        lockFd_ = ::open((runtime_.path() + "/vewnebriqec.lock").toLocal8Bit().constData(),
                         O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(lockFd_, 0);
        ASSERT_EQ(::flock(lockFd_, LOCK_EX | LOCK_NB), 0);
    }
    void TearDown() override {
        if (lockFd_ >= 0) ::close(lockFd_);
    }

    Outcome Start(const QString& arg) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "xcb");  // a window would need the missing display
        env.insert("XDG_RUNTIME_DIR", runtime_.path());
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(ZORV_UPDATER_EXE), {arg});
        Outcome run;
        if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit) return run;
        run.exitCode = p.exitCode();
        run.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        return run;
    }

    QTemporaryDir runtime_;
    int lockFd_ = -1;
};

TEST_F(CommandLineTest, VersionPrintsTheProgramsVersion) {
    for (const char* arg : {"--version", "-v"}) {
        SCOPED_TRACE(arg);
        const Outcome run = Start(QString::fromLatin1(arg));
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, QStringLiteral("zorv_updater " ZORV_VERSION "\n"));
    }
}

TEST_F(CommandLineTest, HelpPrintsUsageAndOptions) {
    for (const char* arg : {"--help", "-h"}) {
        SCOPED_TRACE(arg);
        const Outcome run = Start(QString::fromLatin1(arg));
        EXPECT_EQ(run.exitCode, 0);
        for (const char* text : {"Usage:", "ZORV QRD Updater", "--help", "--version", "--lang"})
            EXPECT_TRUE(run.out.contains(QString::fromLatin1(text))) << text << " in " << run.out.toStdString();
    }
}

TEST_F(CommandLineTest, WithoutThemTheProgramStartsAndMeetsTheLock) {
    // A start with another argument is a real start: here it finds the lock
    // held and ends with 1, printing nothing.
    const Outcome run = Start(QStringLiteral("--no-such-option"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
}

}  // namespace
