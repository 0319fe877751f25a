#pragma once
// `zorv archive ...`: the recording archive from the command line. Lists,
// shows, exports and annotates archived recordings, adds listings saved
// before the archive, and sends what waits on this PC to the lab's server.
//
// An entry's ID is the number `archive list` prints. With a lab server it
// names the server's entry; "L" before it (L12) names this PC's copy, as
// the list prints them when the server cannot be reached.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "archive/ArchiveTypes.h"

namespace zorv {
class RecordingArchive;
}

namespace zorv::cli {

struct ArchiveRequest {
    enum class Action { List, Show, Export, Note, Import, Sync };
    Action action = Action::List;
    // list
    std::optional<int> unit;
    QDateTime since;  // first sample at or after (the logger's clock)
    QDateTime until;  // first sample before
    QString noteContains;
    bool json = false;  // list, show
    // show, export, note
    ArchiveSide side = ArchiveSide::Local;
    bool sideGiven = false;  // "L12": this PC's copy, whatever the setup
    qint64 id = 0;
    // export
    std::optional<QString> output;  // "-": standard output
    bool analysis = false;
    bool force = false;
    // note
    QString note;
    // import
    QStringList files;
};

struct ArchiveParsed {
    std::optional<ArchiveRequest> request;
    QString text;   // help
    QString error;  // a usage error
};

// The words after "archive".
ArchiveParsed ParseArchiveArguments(const QStringList& arguments);
// "YYYY-MM-DD" or "YYYY-MM-DDThh:mm[:ss]" (also with a blank) as the
// logger's clock fields; invalid when it is neither.
QDateTime ParseArchiveDate(const QString& text);

// Runs the request against the archive; the process's exit status (0 done,
// 1 the archive failed or has no such entry).
int RunArchiveRequest(const ArchiveRequest& request, RecordingArchive& archive);

QString ArchiveHelp();

}  // namespace zorv::cli
