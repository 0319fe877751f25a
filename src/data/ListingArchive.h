#pragma once
// A listing handed to the recording archive: its file's bytes and what
// describes it, made the same way by the window and the command-line tool,
// and the words both show when the archive could not take it.
#include <QByteArray>
#include <QString>

#include "archive/ArchiveTypes.h"
#include "core/Recording.h"

namespace zorv {

class Listing;
class LoggerModel;
class RecordingArchive;

// What the front end knows of a download besides its listing and the
// logger's reports.
struct DownloadFacts {
    QString port;
    QString serial;  // empty where not known
    RecordingEnd end = RecordingEnd::Complete;
    RecordingOrigin origin = RecordingOrigin::Window;
    QString note;
};

// The logger and its settings as its model reports them.
LoggerIdentity IdentityOf(const LoggerModel& model, const QString& port, const QString& serial);
ReportedSettings SettingsOf(const LoggerModel& model);
// The recording's own figures: counts per G, the first and last sample's
// time, the sample and irregular counts.
void DescribeSamples(const Recording& recording, RecordingDescription& into);
// A download's whole description: downloaded now, on this PC.
RecordingDescription DescribeDownload(const Recording& recording, const LoggerModel& model, const DownloadFacts& facts);
// A listing file's: the model and unit number when the file's name is the
// one a download gets (ZORV<model>_U<unit>_<yyyymmdd>.csv), how it ended
// not known.
RecordingDescription DescribeListingFile(const Recording& recording, const QString& path);

// The listing's bytes exactly as its CSV file holds them.
QByteArray ListingFileBytes(const Listing& listing);

// The archive's fault in the user's words (translated in the window).
QString ArchiveFaultText(ArchiveFault fault);
// What the user is told of a receipt: empty when the recording is in the
// archive it was meant for; otherwise one or two sentences (with the
// database's own words as a last line when it gave any).
QString ArchiveReceiptText(const ArchiveReceipt& receipt);
// A problem as one text: the fault's words and the detail.
QString ArchiveProblemText(const ArchiveProblem& problem);

// How a download ended, as the tool and the window name it.
QString RecordingEndText(RecordingEnd end);

}  // namespace zorv
