/*
 * Gathers the facts that describe a recording and words the archive's outcomes for the user. A
 * description starts either from a download, with the logger's model and the caller's facts, or
 * from a saved listing, where the file's name and time stand in for them; both share the same pass
 * over the samples. The message functions build on each other: a receipt's text embeds a problem's
 * text, which embeds a fault's. An empty text means there is nothing to report.
 */
#include "data/ListingArchive.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTimeZone>

#include "core/Listing.h"
#include "core/LoggerModel.h"
#include "data/ListingFile.h"

namespace zorv {
namespace {

// A sample's time on the logger's clock, its fields kept as they are.
QDateTime SampleTime(const Sample& s) {
    // A sample without a usable time yields an invalid QDateTime, which DescribeSamples tests for.
    const auto ms = s.LocalMs();
    if (!ms) return {};
    // UTC serves only as a zone without shifts: a logger time of 05:06 stays 05:06, whatever the
    // PC's time zone or daylight saving.
    return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
}

}  // namespace

LoggerIdentity IdentityOf(const LoggerModel& model, const QString& port, const QString& serial) {
    using T = LoggerModel::Text;
    // The values are matched by position, so their order must follow the members of
    // LoggerIdentity.
    return {port, serial, model.Get(T::Model), model.Get(T::UnitNumber), model.Get(T::FirmwareText)};
}

// The interval, sampling and threshold texts are copied as the model holds them, while the options
// are trimmed and stored by name. A blank option gets no entry at all, so a reader can tell "not
// reported" from a value.
ReportedSettings SettingsOf(const LoggerModel& model) {
    using T = LoggerModel::Text;
    ReportedSettings settings;
    settings.interval = model.Get(T::Interval);
    settings.sampling = model.Get(T::Sampling);
    settings.threshold = model.Get(T::Threshold);
    // The names are the keys under which the options are stored; renaming one would separate new
    // descriptions from those already written.
    const struct {
        const char* name;
        T field;
    } options[] = {{"wait", T::Wait},   {"hazard", T::Hazard},        {"gravity", T::Gravity}, {"endless", T::Endless},
                   {"hz100", T::Hz100}, {"display", T::DisplayValue}, {"df", T::DfValue},      {"l", T::LValue}};
    for (const auto& o : options) {
        const QString& value = model.Get(o.field);
        if (!value.trimmed().isEmpty()) settings.options.insert(QLatin1String(o.name), value.trimmed());
    }
    // The two switches come from yes/no queries rather than texts, so they are always entered, as
    // "on" or "off".
    settings.options.insert(QStringLiteral("buzzer"),
                            model.BuzzerShowsOn() ? QStringLiteral("on") : QStringLiteral("off"));
    settings.options.insert(QStringLiteral("threshold_detect"),
                            model.ThresholdDetect() ? QStringLiteral("on") : QStringLiteral("off"));
    return settings;
}

// Fills only the counts per G, the two sample counts and the first and last times, leaving the
// other fields of the description alone. Both describing functions rely on that and set the rest
// themselves.
void DescribeSamples(const Recording& recording, RecordingDescription& into) {
    into.countsPerG = recording.countsPerG;
    const std::vector<Sample>& samples = recording.Samples();
    into.sampleCount = qint64(samples.size());
    qint64 irregular = 0;
    for (const Sample& s : samples) irregular += s.Irregular() ? 1 : 0;
    into.irregularCount = irregular;
    // Cleared first so that a recording without samples, for which neither loop runs, does not
    // keep times from earlier use.
    into.firstSample = {};
    into.lastSample = {};
    for (const Sample& s : samples) {
        // Takes the first sample in stored order that has a valid time, not the earliest time. If
        // the first two samples have none, the third supplies it. When no sample has one, the last
        // assignment leaves the field invalid.
        if (into.firstSample = SampleTime(s); into.firstSample.isValid()) break;
    }
    // The same search from the back, so samples without a time at the end are passed over. With a
    // single valid time, both fields hold it.
    for (auto it = samples.rbegin(); it != samples.rend(); ++it) {
        if (into.lastSample = SampleTime(*it); into.lastSample.isValid()) break;
    }
}

RecordingDescription DescribeDownload(const Recording& recording, const LoggerModel& model,
                                      const DownloadFacts& facts) {
    RecordingDescription d;
    d.logger = IdentityOf(model, facts.port, facts.serial);
    d.settings = SettingsOf(model);
    DescribeSamples(recording, d);
    d.end = facts.end;
    d.origin = facts.origin;
    // The moment of this call counts as the download time, in UTC, unlike the sample times, which
    // are on the logger's clock. Call it soon after the transfer ends.
    d.downloadedAt = QDateTime::currentDateTimeUtc();
    d.pcName = QSysInfo::machineHostName();
    d.note = facts.note;
    return d;
}

// With no logger to ask, the settings stay at their defaults, and the model and unit are known
// only when the file name has the form of a download's.
RecordingDescription DescribeListingFile(const Recording& recording, const QString& path) {
    RecordingDescription d;
    // Static, so the pattern is compiled once. It is anchored at the start only, so whatever
    // follows the eight digits is accepted: "zorv12_u34_20260304.txt" gives model "12" and unit
    // "34".
    static const QRegularExpression downloadName(QStringLiteral("^ZORV([0-9]{2})_U([0-9]{2})_[0-9]{8}"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const QFileInfo file(path);
    if (const auto m = downloadName.match(file.fileName()); m.hasMatch()) {
        d.logger.model = m.captured(1);
        d.logger.unit = m.captured(2);
    }
    DescribeSamples(recording, d);
    d.end = RecordingEnd::Unknown;
    d.origin = RecordingOrigin::File;
    // The file's last change stands in for the download time. It is invalid when the file does not
    // exist, and the current time is used then.
    d.downloadedAt = file.lastModified().toUTC();
    if (!d.downloadedAt.isValid()) d.downloadedAt = QDateTime::currentDateTimeUtc();
    d.pcName = QSysInfo::machineHostName();
    return d;
}

QByteArray ListingFileBytes(const Listing& listing) {
    const std::string bytes = ListingBytes(listing.Data(), listing.FinalLineEnd());
    // The length is passed along, so zero bytes do not cut the text short, and QByteArray takes
    // its own copy before the local string goes away.
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// The texts are fragments without a capital or full stop, because ArchiveReceiptText sets them
// inside its sentences. A new fault needs its own case here, or it ends in the empty text after
// the switch.
QString ArchiveFaultText(ArchiveFault fault) {
    switch (fault) {
        case ArchiveFault::None:
            return {};
        case ArchiveFault::BadLocation:
            return QCoreApplication::translate("ListingArchive", "the archive's location cannot be used");
        case ArchiveFault::NoDriver:
            return QCoreApplication::translate("ListingArchive",
                                               "Qt's database driver for the archive is not installed");
        case ArchiveFault::NoServer:
            return QCoreApplication::translate("ListingArchive", "no lab server is named for the archive");
        case ArchiveFault::CannotOpen:
            return QCoreApplication::translate("ListingArchive",
                                               "the archive file or its folder cannot be made or opened");
        case ArchiveFault::ServerUnreachable:
            return QCoreApplication::translate("ListingArchive", "the lab's archive server cannot be reached");
        case ArchiveFault::Damaged:
            return QCoreApplication::translate(
                "ListingArchive", "the archive file is damaged or is no recording archive; it is left untouched");
        case ArchiveFault::NewerVersion:
            return QCoreApplication::translate("ListingArchive",
                                               "the archive was written by a newer program; it is left untouched");
        case ArchiveFault::ReadOnly:
            return QCoreApplication::translate("ListingArchive", "the archive can be read but not written");
        case ArchiveFault::Full:
            return QCoreApplication::translate("ListingArchive", "the disk that holds the archive is full");
        case ArchiveFault::Busy:
            return QCoreApplication::translate("ListingArchive", "another program held the archive too long");
        case ArchiveFault::TooLarge:
            return QCoreApplication::translate("ListingArchive", "the listing is larger than the archive takes");
        case ArchiveFault::NotFound:
            return QCoreApplication::translate("ListingArchive", "no archived recording has that number");
        case ArchiveFault::EntryDamaged:
            return QCoreApplication::translate("ListingArchive", "the archived recording's bytes are damaged");
        case ArchiveFault::DatabaseError:
            return QCoreApplication::translate("ListingArchive", "the archive's database refused the change");
    }
    return {};
}

QString ArchiveProblemText(const ArchiveProblem& problem) {
    if (!problem) return {};
    QString text = ArchiveFaultText(problem.fault);
    // The detail follows in parentheses, as in "the disk that holds the archive is full (detail)";
    // a detail of blanks alone adds nothing.
    if (!problem.detail.trimmed().isEmpty()) text += QStringLiteral(" (%1)").arg(problem.detail.trimmed());
    return text;
}

// An empty result means full success. Otherwise the text says where the recording ended up, and
// each part names its own cause: problem for the archiving itself, localProblem for this PC's
// copy.
QString ArchiveReceiptText(const ArchiveReceipt& receipt) {
    using R = ArchiveReceipt::Result;
    switch (receipt.result) {
        // A recording that was already archived counts as a success like a new one, so archiving
        // the same one twice gives no message.
        case R::Added:
        case R::AlreadyThere:
            if (receipt.localProblem)
                return QCoreApplication::translate(
                           "ListingArchive",
                           "The recording is in the lab's archive; this PC's copy could not be kept: %1.")
                    .arg(ArchiveProblemText(receipt.localProblem));
            return {};
        case R::KeptLocally:
            return QCoreApplication::translate(
                       "ListingArchive",
                       "The recording is kept in this PC's archive and goes to the lab's server with the next sync "
                       "(zorv archive sync): %1.")
                .arg(ArchiveProblemText(receipt.problem));
        // Leaves the switch for the failure text below, which takes in both causes when there are
        // two.
        case R::Failed:
            break;
    }
    QString text = QCoreApplication::translate("ListingArchive",
                                               "The recording could not be archived: %1. The listing itself is kept.")
                       .arg(ArchiveProblemText(receipt.problem));
    // Added as a sentence of its own, so the first cause stays readable when this PC's archive
    // failed too.
    if (receipt.localProblem)
        text += u' ' + QCoreApplication::translate("ListingArchive", "This PC's archive: %1.")
                           .arg(ArchiveProblemText(receipt.localProblem));
    return text;
}

// Unlike the fault texts, the normal case has words too: "complete" is returned, not an empty
// text. Only a value outside the listed ones gives an empty one.
QString RecordingEndText(RecordingEnd end) {
    switch (end) {
        case RecordingEnd::Complete:
            return QCoreApplication::translate("ListingArchive", "complete");
        case RecordingEnd::LoggerSilent:
            return QCoreApplication::translate("ListingArchive", "partial: the logger stopped answering");
        case RecordingEnd::LoggerUnplugged:
            return QCoreApplication::translate("ListingArchive", "partial: the logger was unplugged");
        case RecordingEnd::FewerRecords:
            return QCoreApplication::translate("ListingArchive", "partial: fewer records than announced");
        case RecordingEnd::UserStopped:
            return QCoreApplication::translate("ListingArchive", "partial: stopped by the user");
        case RecordingEnd::Unknown:
            return QCoreApplication::translate("ListingArchive", "not known (a saved file)");
    }
    return {};
}

}  // namespace zorv
