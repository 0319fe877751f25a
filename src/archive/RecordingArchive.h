#pragma once
// The recording archive as the front ends use it: this PC's archive file,
// and, when a PostgreSQL location is named, the lab's server.
//
// With a server, a recording is written to this PC's archive first, marked
// as waiting, then to the server, and unmarked once the server has it. A
// server that cannot be reached leaves it waiting (KeptLocally); Sync()
// sends what waits, as often as asked: the server keeps one entry per
// listing. Reading asks the server and, when it cannot be reached, this PC's
// archive, and says so (the answer's `side` and `serverProblem`).
//
// Ids belong to one side: an id from a Server answer names an entry of the
// server's, one from a Local answer an entry of this PC's. Calls that take an
// id take its side too, and never take a server id for a local one.
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "archive/ArchiveLocation.h"
#include "archive/ArchiveStore.h"
#include "archive/ArchiveTypes.h"

namespace zorv {

class RecordingArchive {
public:
    explicit RecordingArchive(ArchiveConfig config);
    ~RecordingArchive();
    RecordingArchive(const RecordingArchive&) = delete;
    RecordingArchive& operator=(const RecordingArchive&) = delete;

    const ArchiveConfig& Config() const { return config_; }
    // A server is named (also one whose location could not be read).
    bool Shared() const;

    ArchiveReceipt Add(const QByteArray& listing, const RecordingDescription& description);
    // The server's entries (this PC's when it cannot be reached), or the
    // side asked for.
    ArchiveAnswer<std::vector<ArchiveEntry>> List(const ArchiveFilter& filter,
                                                  std::optional<ArchiveSide> side = std::nullopt);
    ArchiveAnswer<ArchivedRecording> Get(ArchiveSide side, qint64 id);
    // Sets the note on that side and on the other side's copy of the same
    // listing. A local change that the server could not take waits for a sync
    // (the answer's serverProblem says so).
    ArchiveAnswer<bool> SetNote(ArchiveSide side, qint64 id, const QString& note);
    // Deletes the entry on that side; deleting the server's also deletes
    // this PC's copy.
    ArchiveAnswer<bool> Delete(ArchiveSide side, qint64 id);

    // Sends what waits on this PC to the server.
    SyncReport Sync();
    // How many recordings wait on this PC for the server.
    ArchiveAnswer<int> PendingCount();

private:
    // The server's problem before any call: none named, or a bad location.
    ArchiveProblem ServerConfigProblem() const;

    ArchiveConfig config_;
    ArchiveStore local_;
    std::unique_ptr<ArchiveStore> server_;
};

}  // namespace zorv
