#pragma once
// Runs the virtual logger as a child process for a test: its system root, its
// control channel and the transcript of every byte the host sent.
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

namespace zorv::test {

// Processes events until `done` holds or `ms` pass; true when it holds.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(5);
    }
    return true;
}

// The same without sleeping between passes: the event loop runs as in the
// program and `done` is looked at every `checkMs`. For exchanges whose
// timing counts (qWait sleeps up to 10 ms between its passes).
inline bool RunEventsUntil(const std::function<bool()>& done, int ms, int checkMs = 1) {
    if (done()) return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    check.start(checkMs);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// The virtual logger numbers its capture samples in X and Y: base 41, each
// digit shown from -20 to 20, so the numbers repeat every 41 * 41 samples.
constexpr int kSequencePeriod = 41 * 41;
inline int SequenceOf(int x, int y) { return (x + 20) + 41 * (y + 20); }

class VirtualLogger {
public:
    explicit VirtualLogger(QStringList extraArgs = {}) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(ZORV_VLOGGER_EXE), QStringList{"--unpaced"} + extraArgs);
        if (!process_.waitForStarted(10000)) return;
        WaitUntil([this] {
            process_.waitForReadyRead(10);
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).trimmed();
                if (line.startsWith("ZORV_SYSROOT=")) root_ = line.mid(13);
            }
            return !root_.isEmpty();
        });
    }
    ~VirtualLogger() {
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
    }

    bool Started() const { return !root_.isEmpty(); }
    QString Root() const { return root_; }

    // A file of logger k of a fleet (--loggers): the first logger's at the
    // root, the others' under ttyUSB<k>/.
    QString File(const char* name, int k = 0) const {
        return k == 0 ? root_ + "/" + name
                      : QStringLiteral("%1/ttyUSB%2/%3").arg(root_).arg(k).arg(QLatin1String(name));
    }

    // One line on the control channel: "unplug", "plug", "send ...".
    void Control(const QString& line, int k = 0) {
        QFile fifo(File("control", k));
        if (fifo.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) fifo.write((line + "\n").toUtf8());
    }

    // One value of the logger's state file ("key=value" lines).
    QString State(const QString& key, int k = 0) const {
        QFile f(File("state", k));
        if (!f.open(QIODevice::ReadOnly)) return {};
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith((key + "=").toUtf8())) return QString::fromUtf8(line.mid(key.size() + 1)).trimmed();
        return {};
    }

    // Every byte the host has written so far.
    std::string Transcript(int k = 0) const {
        QFile f(File("transcript", k));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll().toStdString();
    }

    bool WaitForTranscript(const std::string& bytes, int ms = 10000) const {
        return WaitUntil([&] { return Transcript() == bytes; }, ms);
    }

private:
    QProcess process_;
    QString root_;
};

}  // namespace zorv::test
