#pragma once
// An archive as the window's tests see it, in plain values.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

namespace zorv {
class RecordingArchive;
}

namespace zorv::test {

// One archived recording.
struct Look {
    qint64 id = 0;
    QString port, model, unit, firmware, interval, note;
    QString origin;  // "window", "tool", "file"
    QString end;     // "complete", "silent", "unplugged", "fewer", "stopped", "unknown"
    int countsPerG = 0;
    qint64 samples = 0, irregular = 0;
    QDateTime firstSample;
    QString hash;
    bool pending = false;
};

// Every entry of the archive file at `path` (this PC's side), oldest download
// first; `problem` gets the archive's fault in words when it cannot be read.
std::vector<Look> LookInto(const QString& path, QString* problem = nullptr);
std::vector<Look> LookInto(RecordingArchive& archive, QString* problem = nullptr);
// An entry's listing (empty when it cannot be had).
QByteArray ListingOf(const QString& path, qint64 id);
QByteArray ListingOf(RecordingArchive& archive, qint64 id);

// A recording as a download of a unit on a day would be described; its ID.
struct Seed {
    QString unit;
    QDateTime firstSample;  // the logger's clock, as UTC
    qint64 samples = 0;
    QString note;
    bool complete = true;
    QDateTime downloadedAt;
};
qint64 AddSeed(RecordingArchive& archive, const QByteArray& listing, const Seed& seed);
// The archive's answer to a get of `id`: "" when it has it, else the fault's words.
QString GetFault(RecordingArchive& archive, qint64 id);

// A database of its own on the tests' PostgreSQL server (ctest starts one:
// ZORV_TEST_PG_STATE), dropped at the end.
class ServerArchive {
public:
    ServerArchive();
    ~ServerArchive();
    // Empty when there is no server or no database could be made (why()).
    const QString& Url() const { return url_; }
    const QString& Why() const { return why_; }
    // The server's entries, oldest download first.
    std::vector<Look> Entries(QString* problem = nullptr) const;

private:
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;
    QString url_, why_;
};

}  // namespace zorv::test
