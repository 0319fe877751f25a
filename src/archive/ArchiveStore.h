#pragma once
// One recording archive in one database: a SQLite file or a PostgreSQL
// database, through Qt SQL. It opens on first use, creates the tables in an
// empty database or brings an older archive up to this version, and leaves a
// file that is not an archive (or a newer one) untouched.
//
// Every change is one transaction: a recording is in the archive whole or
// not at all. A listing is kept compressed, under the SHA-256 of its bytes,
// and the hash is unique: the same listing added twice, also by two programs
// at the same moment, is one entry, and both are told its id.
//
// A store belongs to the thread that made it (Qt SQL's rule); several
// stores, in one process or many, may use the same archive at once.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "archive/ArchiveLocation.h"
#include "archive/ArchiveTypes.h"

namespace zorv {

class ArchiveStore {
public:
    // The archive's layout version this program writes.
    static constexpr int kSchemaVersion = 2;

    explicit ArchiveStore(ArchiveLocation location);
    ~ArchiveStore();
    ArchiveStore(const ArchiveStore&) = delete;
    ArchiveStore& operator=(const ArchiveStore&) = delete;

    const ArchiveLocation& Location() const;

    // Opens the archive when it is not open (every call below does so first).
    ArchiveProblem Open();
    void Close();
    // The layout version found at the last open, before any update (0: none).
    int FoundSchemaVersion() const;

    // Adds a listing (its file's bytes) with its description. `markPending`
    // also marks the entry, new or found, as waiting for the lab's server.
    ArchiveReceipt Add(const QByteArray& listing, const RecordingDescription& description, bool markPending = false);
    // The entries the filter lets through, without their listings.
    ArchiveAnswer<std::vector<ArchiveEntry>> List(const ArchiveFilter& filter);
    // One entry with its listing, checked against its hash (EntryDamaged).
    ArchiveAnswer<ArchivedRecording> Get(qint64 id);
    // One entry without its listing (NotFound: none).
    ArchiveAnswer<ArchiveEntry> Find(qint64 id);
    // The entry of a listing's hash, without its listing (NotFound: none).
    ArchiveAnswer<ArchiveEntry> FindByHash(const QString& contentHash);
    ArchiveProblem SetNote(qint64 id, const QString& note);
    ArchiveProblem Delete(qint64 id);

    // What waits for the lab's server (this PC's archive in a shared setup).
    // `noteEdits` counts note changes made while the entry waited: a sync
    // carries the note to a server that already has the recording.
    struct PendingEntry {
        qint64 id = 0;
        int noteEdits = 0;
    };
    ArchiveAnswer<std::vector<PendingEntry>> Pending();
    ArchiveProblem MarkPending(qint64 id, bool noteEdited);
    // Unmarks the entry unless its note changed again since `noteEditsSent`.
    ArchiveProblem ClearPending(qint64 id, int noteEditsSent);

private:
    ArchiveAnswer<ArchiveEntry> FindWhere(const QString& condition, const QVariant& value);

    struct Impl;
    std::unique_ptr<Impl> d_;
};

// The SHA-256 of a listing's bytes, lower-case hex: an entry's content hash.
QString ListingHash(const QByteArray& listing);

}  // namespace zorv
