#pragma once
// What the recording archive keeps and what it answers. A recording is the
// listing's bytes exactly as its CSV file holds them, and a plain
// description of where and how it was downloaded. Every answer is a value:
// an outcome, a fault and the database's own words as detail; the front ends
// choose the words they show.
#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <optional>
#include <vector>

namespace zorv {

// The largest listing the archive takes, as large as a listing file may be.
inline constexpr qint64 kMaxArchivedListingBytes = 64LL * 1024 * 1024;

// How the recording's download ended.
enum class RecordingEnd {
    Complete,         // the logger ended its answer
    LoggerSilent,     // the logger stayed silent while records were due
    LoggerUnplugged,  // the logger's port went away
    FewerRecords,     // fewer records arrived than the logger announced
    UserStopped,      // the user ended the download
    Unknown,          // not known: a listing loaded from a file
};

// Where the recording came from.
enum class RecordingOrigin { Window, Tool, File };

struct LoggerIdentity {
    QString port;      // the port the logger was on
    QString serial;    // the USB serial number, empty where not known
    QString model;     // as the logger reports it ("10", "20", ...)
    QString unit;      // the unit number as reported ("01")
    QString firmware;  // the firmware text as reported
};

// The settings the logger reported at the download, as texts.
struct ReportedSettings {
    QString interval;
    QString sampling;
    QString threshold;
    QMap<QString, QString> options;  // the detection options, name -> value
};

struct RecordingDescription {
    LoggerIdentity logger;
    ReportedSettings settings;
    int countsPerG = 0;  // 0 where not known
    // The first and last sample's time as the logger's clock read it. The
    // logger keeps no time zone: the date and time fields are kept as they
    // are (answers carry them as Qt::UTC, so no zone moves them). Invalid
    // when the recording holds no sample.
    QDateTime firstSample;
    QDateTime lastSample;
    qint64 sampleCount = 0;
    qint64 irregularCount = 0;  // records whose time did not advance
    RecordingEnd end = RecordingEnd::Complete;
    RecordingOrigin origin = RecordingOrigin::Window;
    QDateTime downloadedAt;  // an instant: kept in UTC, answered in UTC
    QString pcName;          // the PC that downloaded it
    QString note;            // free text: a shipment or test reference
};

// Why the archive could not do what was asked.
enum class ArchiveFault {
    None,
    BadLocation,        // the location names neither a file nor a PostgreSQL URL that can be used
    NoDriver,           // Qt's driver for that database is not installed
    NoServer,           // no shared archive is named (a sync has nowhere to go)
    CannotOpen,         // the file or its folder cannot be made or opened
    ServerUnreachable,  // the server did not answer, refused us, or went away
    Damaged,            // the file is no recording archive or is damaged: left untouched
    NewerVersion,       // written by a newer program: left untouched
    ReadOnly,           // the archive may be read but not written
    Full,               // the disk (or the server's) is full
    Busy,               // another program held the archive too long
    TooLarge,           // the listing is larger than the archive takes
    NotFound,           // no recording with that id
    EntryDamaged,       // a recording's stored bytes do not match its hash
    DatabaseError,      // anything else the database refused
};

struct ArchiveProblem {
    ArchiveFault fault = ArchiveFault::None;
    QString detail;  // the database's or system's own words, for a "details" line
    explicit operator bool() const { return fault != ArchiveFault::None; }
};

// Which archive answered: this PC's, or the lab's server.
enum class ArchiveSide { Local, Server };

template <class T>
struct ArchiveAnswer {
    T value{};
    ArchiveProblem problem;  // set: `value` holds nothing
    ArchiveSide side = ArchiveSide::Local;
    // A server is named but could not be reached: the local archive answered.
    ArchiveProblem serverProblem;
    bool ok() const { return !problem; }
};

struct ArchiveEntry {
    qint64 id = 0;           // in the archive that answered (`side`)
    QString contentHash;     // SHA-256 of the listing bytes, lower-case hex
    qint64 listingSize = 0;  // the listing's bytes, uncompressed
    RecordingDescription description;
    // This PC's archive only: not yet on the lab's server.
    bool pending = false;
};

struct ArchivedRecording {
    ArchiveEntry entry;
    QByteArray listing;  // verified against the entry's hash
};

// What became of a recording handed to the archive.
struct ArchiveReceipt {
    enum class Result {
        Added,         // stored as a new entry
        AlreadyThere,  // the same listing was archived before: `id` is that entry
        KeptLocally,   // the server was not reached: kept on this PC, sent by a sync
        Failed,        // stored nowhere
    };
    Result result = Result::Failed;
    qint64 id = 0;  // in the archive on `side` (Added, AlreadyThere, KeptLocally)
    ArchiveSide side = ArchiveSide::Local;
    // Failed: why. KeptLocally: why the server was not reached.
    ArchiveProblem problem;
    // With a server: this PC's archive could not keep its copy.
    ArchiveProblem localProblem;
};

struct ArchiveFilter {
    enum class Time { FirstSample, Downloaded };
    enum class Order { FirstSample, Downloaded, Unit, Id };

    std::optional<int> unit;  // the unit number, as a number (unit "01" is 1)
    // [since, until) on `time`: the first sample's clock fields, or the
    // download's instant. Invalid: no bound. A recording without samples
    // has no first sample time and is left out by a first-sample bound.
    Time time = Time::FirstSample;
    QDateTime since;
    QDateTime until;
    QString noteContains;  // case-insensitive; empty: any note
    Order order = Order::FirstSample;
    bool descending = true;
    int limit = 0;  // 0: all
};

// What a sync did.
struct SyncReport {
    int sent = 0;          // recordings the server took as new entries
    int alreadyThere = 0;  // recordings the server had already
    int remaining = 0;     // still waiting on this PC
    ArchiveProblem problem;
};

}  // namespace zorv
