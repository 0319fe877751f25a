#pragma once
// What the archive's tests share: listings and descriptions to archive, the
// tests' PostgreSQL server (started by ctest through
// tests/support/pg_test_server.sh, its state folder in ZORV_TEST_PG_STATE),
// a scratch database on it for each test, and the probe: a helper process
// that archives what it is told on its standard input.
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "archive/ArchiveLocation.h"
#include "archive/ArchiveTypes.h"

namespace zorv::test {

// A listing as a download saves it: the two header lines, then `records`
// lines 10 s apart; `seed` changes the values, so each seed is its own
// recording.
inline QByteArray MakeListing(int records, int seed = 0) {
    QByteArray out = "Start Year=2012 @1G=10\r\nDate Time,X,Y,Z,Temp\r\n";
    out.reserve(out.size() + qsizetype(records) * 46);
    long long t = 11 * 3600 + 15 * 60;
    char line[64];
    for (int i = 0; i < records; ++i, t += 10) {
        const long long day = t / 86400, sod = t % 86400;
        std::snprintf(line, sizeof line, "2012/01/%02lld %02lld:%02lld:%02lld.000,%3d,%3d,%3d, %4.1f\r\n",
                      17 + day % 10, sod / 3600, sod / 60 % 60, sod % 60, (i * 7 + seed) % 41 - 20,
                      15 - (i * 11 + seed) % 31, (i + seed) % 70 - 35, 20.0 + ((i + seed) % 100) / 10.0);
        out += line;
    }
    return out;
}

// `size` bytes that do not compress: a large write that takes its time.
inline QByteArray NoiseListing(qsizetype size, std::uint32_t seed) {
    QByteArray out(size, Qt::Uninitialized);
    std::uint32_t x = seed * 2654435761u + 1u;
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out[i] = char(x & 0xff);
    }
    return out;
}

inline RecordingDescription MakeDescription(const QString& unit = QStringLiteral("05"), const QString& note = {}) {
    RecordingDescription d;
    d.logger = {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("00000001"), QStringLiteral("10"), unit,
                QStringLiteral("ZORV QRD-10 V1.00")};
    d.settings.interval = QStringLiteral("10min");
    d.settings.sampling = QStringLiteral("16Hz");
    d.settings.threshold = QStringLiteral("10");
    d.settings.options = {{QStringLiteral("buzzer"), QStringLiteral("on")},
                          {QStringLiteral("gravity"), QStringLiteral("ON")}};
    d.countsPerG = 10;
    d.firstSample = QDateTime(QDate(2012, 1, 17), QTime(11, 15, 4), Qt::UTC);
    d.lastSample = QDateTime(QDate(2012, 1, 20), QTime(8, 0, 0), Qt::UTC);
    d.sampleCount = 72020;
    d.irregularCount = 3;
    d.end = RecordingEnd::Complete;
    d.origin = RecordingOrigin::Tool;
    d.downloadedAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC);
    d.pcName = QStringLiteral("lab-pc-1");
    d.note = note;
    return d;
}

inline const char* FaultName(ArchiveFault f) {
    switch (f) {
        case ArchiveFault::None:
            return "none";
        case ArchiveFault::BadLocation:
            return "bad_location";
        case ArchiveFault::NoDriver:
            return "no_driver";
        case ArchiveFault::NoServer:
            return "no_server";
        case ArchiveFault::CannotOpen:
            return "cannot_open";
        case ArchiveFault::ServerUnreachable:
            return "server_unreachable";
        case ArchiveFault::Damaged:
            return "damaged";
        case ArchiveFault::NewerVersion:
            return "newer_version";
        case ArchiveFault::ReadOnly:
            return "read_only";
        case ArchiveFault::Full:
            return "full";
        case ArchiveFault::Busy:
            return "busy";
        case ArchiveFault::TooLarge:
            return "too_large";
        case ArchiveFault::NotFound:
            return "not_found";
        case ArchiveFault::EntryDamaged:
            return "entry_damaged";
        case ArchiveFault::DatabaseError:
            return "database_error";
    }
    return "?";
}

inline QByteArray FileBytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---- The tests' PostgreSQL server ----------------------------------------

inline QString PgStateDir() { return qEnvironmentVariable("ZORV_TEST_PG_STATE"); }
inline QString PgScript() {
    return qEnvironmentVariable("ZORV_SOURCE_DIR") + QStringLiteral("/tests/support/pg_test_server.sh");
}

// The URL of a server's "postgres" database (empty: no server).
inline QString PgServerUrl(const QString& name = QStringLiteral("main")) {
    if (PgStateDir().isEmpty()) return {};
    return QString::fromUtf8(FileBytesOf(PgStateDir() + u'/' + name + QStringLiteral("/url"))).trimmed();
}

// Runs the server script; its output, or nullopt when it failed.
inline std::optional<QString> PgScriptRun(const QStringList& args) {
    QProcess p;
    p.start(PgScript(), args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s", p.readAllStandardError().constData());
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A connection of the test's own (to look behind the archive's back).
class RawConnection {
public:
    RawConnection(const ArchiveLocation& at) : name_(QStringLiteral("raw-%1").arg(++Count())) {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            at.kind == ArchiveLocation::Kind::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name_);
        if (at.kind == ArchiveLocation::Kind::SQLite) {
            db.setDatabaseName(at.path);
        } else {
            db.setHostName(at.host);
            if (at.port > 0) db.setPort(at.port);
            db.setUserName(at.user);
            db.setDatabaseName(at.database);
        }
        ok_ = db.open();
        if (!ok_) error_ = db.lastError().text();
    }
    ~RawConnection() {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    bool ok() const { return ok_; }
    const QString& error() const { return error_; }
    // Runs a statement; false (and the error in error()) when it fails.
    bool Exec(const QString& sql, const QVariantList& binds = {}) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        bool done = binds.isEmpty() ? q.exec(sql) : q.prepare(sql);
        if (done && !binds.isEmpty()) {
            for (const QVariant& v : binds) q.addBindValue(v);
            done = q.exec();
        }
        if (!done) error_ = q.lastError().text();
        return done;
    }
    // The first column of the first row, invalid when there is none.
    QVariant Value(const QString& sql, const QVariantList& binds = {}) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        if (!q.prepare(sql)) return {};
        for (const QVariant& v : binds) q.addBindValue(v);
        if (!q.exec() || !q.next()) {
            error_ = q.lastError().text();
            return {};
        }
        return q.value(0);
    }

private:
    static int& Count() {
        static int count = 0;
        return count;
    }
    QString name_;
    bool ok_ = false;
    QString error_;
};

// Waits until a session of the connection's database waits for a lock;
// false when none did within `ms`. `watcher` must be outside any
// transaction: in one, the activity stays as it was at the first look.
inline bool WaitForALockWait(RawConnection& watcher, int ms) {
    QDeadlineTimer deadline(ms);
    while (watcher
               .Value(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                                     " AND wait_event_type = 'Lock'"))
               .toInt() < 1) {
        if (deadline.hasExpired()) return false;
        QThread::yieldCurrentThread();
    }
    return true;
}

// A database of its own on a server, dropped at the end.
class ScratchDatabase {
public:
    explicit ScratchDatabase(const QString& serverUrl) {
        const LocationParse parsed = ParseArchiveLocation(serverUrl);
        if (!parsed.location) return;
        admin_ = *parsed.location;
        static std::atomic<int> count{0};
        name_ = QStringLiteral("zorv_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
        RawConnection admin(admin_);
        if (!admin.ok() || !admin.Exec(QStringLiteral("CREATE DATABASE %1").arg(name_))) {
            error_ = admin.error();
            name_.clear();
        }
    }
    ~ScratchDatabase() {
        if (name_.isEmpty()) return;
        RawConnection admin(admin_);
        admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    }
    bool ok() const { return !name_.isEmpty(); }
    const QString& error() const { return error_; }
    ArchiveLocation Location() const {
        ArchiveLocation at = admin_;
        at.database = name_;
        return at;
    }
    QString Url() const { return QStringLiteral("postgresql://%1@/%2?host=%3").arg(admin_.user, name_, admin_.host); }

private:
    ArchiveLocation admin_;
    QString name_;
    QString error_;
};

// ---- The probe --------------------------------------------------------------

// A helper process with its own archive: `probe LOCAL [SERVER]`, commands
// on its standard input, one answer line each (see zorv_archive_probe.cpp).
#ifdef ZORV_ARCHIVE_PROBE
inline QString ProbeProgram() { return QStringLiteral(ZORV_ARCHIVE_PROBE); }
#endif

class Probe {
public:
    // `before`: a program that runs the probe (unshare ...), with its arguments.
    explicit Probe(const QString& program, const QStringList& args, const QStringList& before = {}) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (before.isEmpty()) {
            process_.start(program, args);
        } else {
            process_.start(before.first(), before.mid(1) + QStringList{program} + args);
        }
    }
    ~Probe() {
        if (process_.state() != QProcess::NotRunning) {
            process_.closeWriteChannel();
            if (!process_.waitForFinished(10000)) {
                process_.kill();
                process_.waitForFinished(5000);
            }
        }
    }
    QProcess& process() { return process_; }
    void Send(const QString& line) {
        process_.write((line + u'\n').toUtf8());
        process_.waitForBytesWritten(10000);
    }
    // The next answer line, empty when none came within `ms`.
    QString Line(int ms = 60000) {
        QDeadlineTimer deadline(ms);
        while (!process_.canReadLine()) {
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) {
                if (!process_.canReadLine()) return {};
                break;
            }
            process_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    QString Ask(const QString& line, int ms = 60000) {
        Send(line);
        return Line(ms);
    }

private:
    QProcess process_;
};

}  // namespace zorv::test
