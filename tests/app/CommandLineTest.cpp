// --help and --version print and end, and a command line the program does
// not take is refused: no window (there is no display to open one on) and no
// single-instance lock (the test holds it the whole time).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out, err;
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

    Outcome Start(const QString& arg) { return Start(QStringList{arg}); }
    Outcome Start(const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "xcb");  // a window would need the missing display
        env.insert("XDG_RUNTIME_DIR", runtime_.path());
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZORV_UPDATER_EXE), args);
        Outcome run;
        if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit) return run;
        run.exitCode = p.exitCode();
        run.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(p.readAllStandardError());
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

// Anything else the program takes (and Qt's own options) is a real start:
// here it finds the lock held, ends with 1 and says why. An option it does
// not take is refused with 2 before that.
TEST_F(CommandLineTest, OtherLinesStartOrAreRefused) {
    struct Case {
        QStringList args;
        int exitCode;
        const char* said;  // on standard error
    };
    const Case cases[] = {
        {{}, 1, "another copy is running"},
        {{"--lang", "en"}, 1, "another copy is running"},
        {{"--lang=ja", "-platform", "xcb", "-reverse", "--style=Fusion", "-qwindowtitle", "x"},
         1,
         "another copy is running"},
        {{"notes.txt"}, 1, "another copy is running"},  // no option: ignored
        {{"--no-such-option"}, 2, "unknown option '--no-such-option'"},
        {{"-x"}, 2, "unknown option '-x'"},
        {{"--lang", "de"}, 2, "--lang takes ja or en, not 'de'"},
        {{"--lang=EN"}, 2, "--lang takes ja or en, not 'EN'"},
        {{"--lang"}, 2, "--lang needs ja or en"},
        {{"-platform"}, 2, "-platform needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome run = Start(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("zorv_updater: ") + QLatin1String(c.said)))
            << run.err.toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << "one line";
    }
}

}  // namespace
