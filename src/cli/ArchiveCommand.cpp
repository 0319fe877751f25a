/*
 * Implements the archive subcommand in two stages: the argument words become a request, a help
 * text or a usage error, and a request is then carried out by one function per action. Those
 * functions return the exit status, print results on stdout and keep complaints on stderr, so
 * piped output stays usable. In a shared setup IDs of this PC's copies are written with a leading
 * L; the printing helpers and the ID parser have to agree on that form, because users paste listed
 * IDs back into later commands.
 */
#include "cli/ArchiveCommand.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

#include "archive/RecordingArchive.h"
#include "cli/Output.h"
#include "data/AnalysisExport.h"
#include "data/ListingArchive.h"
#include "data/ListingFile.h"
#include "platform/PlatformError.h"

namespace zorv::cli {
namespace {

using Action = ArchiveRequest::Action;

ArchiveParsed Usage(const QString& error) {
    return {std::nullopt, {}, QStringLiteral("%1 (see zorv help archive)").arg(error)};
}

// Returns the failing exit status so that a caller can complain and return in one statement.
int Complain(const QString& text) {
    Print(stderr, QStringLiteral("zorv: %1\n").arg(text));
    return 1;
}

// "12" or "L12".
bool ParseId(const QString& word, ArchiveRequest& request) {
    // Eighteen digits at most keep the number inside a qint64, whose largest value has nineteen,
    // so the conversion below cannot overflow.
    static const QRegularExpression form(QStringLiteral("^([Ll]?)([0-9]{1,18})$"));
    const auto m = form.match(word);
    if (!m.hasMatch()) return false;
    request.id = m.captured(2).toLongLong();
    // Without the letter the side stays open and SideOf() settles it later, when the archive's
    // setup is known. "L12" gives id 12 on the local side, "12" gives id 12 and no side.
    request.sideGiven = !m.captured(1).isEmpty();
    if (request.sideGiven) request.side = ArchiveSide::Local;
    // "0" and "L0" fit the pattern but are refused here.
    return request.id > 0;
}

// The letter appears only where two sides exist: local entry 12 is "L12" in a shared setup and
// plain "12" on a PC without a server.
QString IdText(const ArchiveEntry& entry, ArchiveSide side, bool shared) {
    return (shared && side == ArchiveSide::Local ? QStringLiteral("L") : QString()) + QString::number(entry.id);
}

// Prints the fields as the value carries them and converts no zone. A download time has to be
// turned into local time by the caller, while a logger's time must not be.
QString ClockText(const QDateTime& t, bool seconds = true) {
    if (!t.isValid()) return QStringLiteral("-");
    return t.toString(seconds ? QStringLiteral("yyyy-MM-dd hh:mm:ss") : QStringLiteral("yyyy-MM-dd hh:mm"));
}

// The time from the first sample to the last: "2d 20:44:56", "00:10:00".
QString LengthText(const RecordingDescription& d) {
    if (!d.firstSample.isValid() || !d.lastSample.isValid()) return QStringLiteral("-");
    qint64 s = d.firstSample.secsTo(d.lastSample);
    // The last sample can lie before the first if the logger's clock was set back. The sign is
    // taken off first, since division and remainder would otherwise give every field its own
    // minus: -90 seconds becomes "-00:01:30".
    const bool negative = s < 0;
    if (negative) s = -s;
    // For 247496 seconds: 247496 / 86400 is 2 days, 68 hours % 24 is 20, 4124 minutes % 60 is 44,
    // and 56 seconds remain, giving "2d 20:44:56". The day part is left out when it is zero.
    const qint64 days = s / 86400;
    const QString clock = QStringLiteral("%1:%2:%3")
                              .arg(s / 3600 % 24, 2, 10, QLatin1Char('0'))
                              .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                              .arg(s % 60, 2, 10, QLatin1Char('0'));
    return (negative ? QStringLiteral("-") : QString()) + (days ? QStringLiteral("%1d ").arg(days) : QString()) + clock;
}

// These words are values in the JSON output, so changing one changes what scripts read. There is
// no default label, which lets a compiler that checks enum switches point out a missing case; the
// last return covers a value outside the enum.
const char* EndWord(RecordingEnd end) {
    switch (end) {
        case RecordingEnd::Complete:
            return "complete";
        case RecordingEnd::LoggerSilent:
            return "logger_silent";
        case RecordingEnd::LoggerUnplugged:
            return "logger_unplugged";
        case RecordingEnd::FewerRecords:
            return "fewer_records";
        case RecordingEnd::UserStopped:
            return "user_stopped";
        case RecordingEnd::Unknown:
            return "unknown";
    }
    return "unknown";
}

// Used by the JSON and by the text of `show`, so a changed word shows in both.
const char* OriginWord(RecordingOrigin origin) {
    switch (origin) {
        case RecordingOrigin::Window:
            return "window";
        case RecordingOrigin::Tool:
            return "tool";
        case RecordingOrigin::File:
            return "file";
    }
    return "file";
}

// Written without a zone suffix because the logger's clock has none; a "Z" would claim an instant
// that nobody knows. A recording without samples gives null.
QJsonValue ClockJson(const QDateTime& t) {
    if (!t.isValid()) return QJsonValue::Null;
    return t.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz"));
}

QJsonObject EntryJson(const ArchiveEntry& e, ArchiveSide side, bool shared) {
    const RecordingDescription& d = e.description;
    QJsonObject options;
    for (auto it = d.settings.options.cbegin(); it != d.settings.options.cend(); ++it) options[it.key()] = it.value();
    // The id is a string because "L12" is no number. The 64-bit counts go through double, which is
    // exact up to 2^53, far above the largest listing of 67108864 bytes. QJsonObject sorts its
    // keys, so the order here is not the order printed.
    return QJsonObject{
        {QStringLiteral("id"), IdText(e, side, shared)},
        {QStringLiteral("side"), side == ArchiveSide::Server ? QStringLiteral("server") : QStringLiteral("local")},
        {QStringLiteral("pending"), e.pending},
        {QStringLiteral("hash"), e.contentHash},
        {QStringLiteral("listing_bytes"), double(e.listingSize)},
        {QStringLiteral("port"), d.logger.port},
        {QStringLiteral("serial"), d.logger.serial},
        {QStringLiteral("model"), d.logger.model},
        {QStringLiteral("unit"), d.logger.unit},
        {QStringLiteral("firmware"), d.logger.firmware},
        {QStringLiteral("interval"), d.settings.interval},
        {QStringLiteral("sampling"), d.settings.sampling},
        {QStringLiteral("threshold"), d.settings.threshold},
        {QStringLiteral("options"), options},
        {QStringLiteral("counts_per_g"), d.countsPerG},
        {QStringLiteral("first_sample"), ClockJson(d.firstSample)},
        {QStringLiteral("last_sample"), ClockJson(d.lastSample)},
        {QStringLiteral("samples"), double(d.sampleCount)},
        {QStringLiteral("irregular"), double(d.irregularCount)},
        {QStringLiteral("complete"), d.end == RecordingEnd::Complete},
        {QStringLiteral("end"), QLatin1String(EndWord(d.end))},
        {QStringLiteral("origin"), QLatin1String(OriginWord(d.origin))},
        {QStringLiteral("downloaded_at"), d.downloadedAt.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("pc"), d.pcName},
        {QStringLiteral("note"), d.note},
    };
}

QString ListTable(const std::vector<ArchiveEntry>& entries, ArchiveSide side, bool shared) {
    QStringList header{QStringLiteral("ID"),      QStringLiteral("DOWNLOADED"),   QStringLiteral("UNIT"),
                       QStringLiteral("MODEL"),   QStringLiteral("FIRST SAMPLE"), QStringLiteral("LENGTH"),
                       QStringLiteral("SAMPLES"), QStringLiteral("END"),          QStringLiteral("NOTE")};
    std::vector<QStringList> rows{header};
    for (const ArchiveEntry& e : entries) {
        const RecordingDescription& d = e.description;
        // The download is an instant and is shown in this PC's zone, while the first sample keeps
        // the logger's own clock fields. The two columns may therefore differ by the zone's
        // offset. The ways a download can end early all shrink to "partial", and line breaks in a
        // note become spaces so that an entry stays on one row.
        rows.push_back({IdText(e, side, shared), ClockText(d.downloadedAt.toLocalTime(), false), d.logger.unit,
                        d.logger.model, ClockText(d.firstSample), LengthText(d), QString::number(d.sampleCount),
                        d.end == RecordingEnd::Complete  ? QStringLiteral("complete")
                        : d.end == RecordingEnd::Unknown ? QStringLiteral("-")
                                                         : QStringLiteral("partial"),
                        QString(d.note).replace(u'\n', u' ')});
    }
    // The header is one of the rows measured, so a column is never narrower than its title.
    std::vector<qsizetype> widths(header.size(), 0);
    for (const QStringList& row : rows)
        for (qsizetype i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    QString out;
    for (const QStringList& row : rows) {
        QString line;
        // Every column but the last is padded to its widest cell plus two: with "L12" as the
        // widest ID, the column takes five characters. The note comes last and stays unpadded, so
        // a long one does not widen the other rows.
        for (qsizetype i = 0; i < row.size(); ++i)
            line += i + 1 < row.size() ? row[i].leftJustified(widths[i] + 2) : row[i];
        // An empty note would leave the padding of the columns before it at the end of the line.
        out += line.trimmed() + u'\n';
    }
    return out;
}

QString ShowText(const ArchiveEntry& e, ArchiveSide side, bool shared) {
    const RecordingDescription& d = e.description;
    QStringList options;
    for (auto it = d.settings.options.cbegin(); it != d.settings.options.cend(); ++it)
        options << it.key() + u'=' + it.value();
    // Rows print in this order, and a value that is not known still gets its label with nothing
    // after it. Zero counts per G means not known and is therefore shown as empty, not as 0.
    const QList<std::pair<const char*, QString>> lines{
        {"ID", IdText(e, side, shared) + (e.pending ? QStringLiteral(" (waiting for the lab's server)") : QString())},
        {"Downloaded", d.downloadedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
        {"PC", d.pcName},
        {"From", QLatin1String(OriginWord(d.origin))},
        {"Port", d.logger.port},
        {"Serial", d.logger.serial},
        {"Model", d.logger.model},
        {"Unit", d.logger.unit},
        {"Firmware", d.logger.firmware},
        {"Interval", d.settings.interval},
        {"Sampling", d.settings.sampling},
        {"Threshold", d.settings.threshold},
        {"Options", options.join(u' ')},
        {"Counts per G", d.countsPerG ? QString::number(d.countsPerG) : QString()},
        {"First sample", ClockText(d.firstSample)},
        {"Last sample", ClockText(d.lastSample)},
        {"Length", LengthText(d)},
        {"Samples", QString::number(d.sampleCount)},
        {"Irregular", QString::number(d.irregularCount)},
        {"End", RecordingEndText(d.end)},
        {"Note", d.note},
        {"Listing", QStringLiteral("%1 bytes, SHA-256 %2").arg(e.listingSize).arg(e.contentHash)},
    };
    QString out;
    // The label with its colon is padded to 14 characters; the longest, "Counts per G:", has 13.
    // The value is put in by the last arg(), so a "%1" inside a note is printed as it is.
    for (const auto& [name, value] : lines)
        out += QStringLiteral("%1 %2\n").arg(QLatin1String(name) + u':', -14).arg(value);
    return out;
}

// A server named but not reached: said once, on stderr.
void TellServerProblem(const ArchiveProblem& problem) {
    // Goes to stderr so that JSON on stdout can still be parsed.
    if (problem)
        Print(stderr,
              QStringLiteral("zorv: %1; this PC's archive answered (IDs with L)\n").arg(ArchiveProblemText(problem)));
}

// A bare number means the server wherever one is named, even while it cannot be reached. The list
// printed in that state carries the letter L, so IDs copied from it still lead to this PC's
// entries.
ArchiveSide SideOf(const ArchiveRequest& r, const RecordingArchive& archive) {
    if (r.sideGiven) return ArchiveSide::Local;
    return archive.Shared() ? ArchiveSide::Server : ArchiveSide::Local;
}

// The counterpart of IdText() for messages about an entry that was not obtained: it knows only the
// request's id and side.
QString IdOf(const ArchiveRequest& r, const RecordingArchive& archive) {
    return (archive.Shared() && SideOf(r, archive) == ArchiveSide::Local ? QStringLiteral("L") : QString()) +
           QString::number(r.id);
}

QString DefaultExportName(const ArchivedRecording& recording, bool analysis) {
    const RecordingDescription& d = recording.entry.description;
    // A recording without samples is dated by its download instead, in UTC as the archive answers
    // it.
    const QDateTime day = d.firstSample.isValid() ? d.firstSample : d.downloadedAt;
    // Model "10", unit "01" and a first sample on 2024-03-05 give "ZORV10_U01_20240305.csv". Two
    // recordings of one unit from the same day share that name, and Export() then refuses the
    // second unless --force is given. Without a unit number the archive's id makes the name.
    QString name = d.logger.unit.isEmpty()
                       ? QStringLiteral("ZORV-archive-%1").arg(recording.entry.id)
                       : QStringLiteral("ZORV%1_U%2_%3")
                             .arg(d.logger.model, d.logger.unit, day.toString(QStringLiteral("yyyyMMdd")));
    return name + (analysis ? QStringLiteral("-analysis.csv") : QStringLiteral(".csv"));
}

int List(const ArchiveRequest& r, RecordingArchive& archive) {
    // The filter's `time` keeps its default, the first sample's clock, so --since and --until do
    // not look at the download time although the rows are ordered by it.
    ArchiveFilter filter;
    filter.unit = r.unit;
    filter.since = r.since;
    filter.until = r.until;
    filter.noteContains = r.noteContains;
    filter.order = ArchiveFilter::Order::Downloaded;
    filter.descending = false;
    const auto answer = archive.List(filter);
    if (!answer.ok()) return Complain(ArchiveProblemText(answer.problem));
    TellServerProblem(answer.serverProblem);
    if (r.json) {
        QJsonArray array;
        // Uses the side that answered and not the one expected: when the server was away these are
        // local ids and need their letter.
        for (const ArchiveEntry& e : answer.value) array.append(EntryJson(e, answer.side, archive.Shared()));
        // No match prints an empty array here, so a script always gets valid JSON; the sentence
        // below is for the plain table. Both count as success.
        Print(stdout, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)));
    } else if (answer.value.empty()) {
        Print(stdout, QStringLiteral("no archived recording matches\n"));
    } else {
        Print(stdout, ListTable(answer.value, answer.side, archive.Shared()));
    }
    return 0;
}

int Show(const ArchiveRequest& r, RecordingArchive& archive) {
    const ArchiveSide side = SideOf(r, archive);
    // Unlike a list, this does not fall back to the other archive when the server is away, since
    // the id belongs to one side.
    const auto got = archive.Get(side, r.id);
    if (!got.ok()) return Complain(QStringLiteral("%1: %2").arg(IdOf(r, archive), ArchiveProblemText(got.problem)));
    if (r.json) {
        Print(stdout,
              QString::fromUtf8(
                  QJsonDocument(EntryJson(got.value.entry, side, archive.Shared())).toJson(QJsonDocument::Indented)));
    } else {
        Print(stdout, ShowText(got.value.entry, side, archive.Shared()));
    }
    return 0;
}

int Export(const ArchiveRequest& r, RecordingArchive& archive) {
    const auto got = archive.Get(SideOf(r, archive), r.id);
    if (!got.ok()) return Complain(QStringLiteral("%1: %2").arg(IdOf(r, archive), ArchiveProblemText(got.problem)));
    const QByteArray& listing = got.value.listing;
    // For the csv format these bytes are written out as archived, with no parsing or reformatting
    // on the way.
    std::string bytes(listing.constData(), std::size_t(listing.size()));
    if (r.analysis) {
        // The archive keeps only the listing, so the analysis is computed anew from it at each
        // export.
        const AnalysisText analysis = AnalysisCsv(ReadListingBytes(bytes).recording);
        if (!analysis.problem.isEmpty())
            return Complain(
                QStringLiteral("%1: the analysis file could not be made: %2").arg(IdOf(r, archive), analysis.problem));
        bytes = analysis.bytes;
    }
    // An output that was not given compares unequal to "-" and goes on to the default name. On
    // stdout only the file's bytes are written, without the name that a saved file prints.
    if (r.output == QStringLiteral("-")) {
        if (!PrintBytes(stdout, bytes)) return Complain(QStringLiteral("standard output could not be written"));
        return 0;
    }
    // The final path is worked out before the existence check, so the check and the write look at
    // the same file.
    const QString out = r.output ? CsvSavePath(*r.output) : DefaultExportName(got.value, r.analysis);
    if (!r.force && QFileInfo::exists(out)) return Complain(QStringLiteral("%1 exists; --force replaces it").arg(out));
    try {
        SaveFileBytes(out, bytes);
    } catch (const PlatformError& e) {
        return Complain(QStringLiteral("%1: %2").arg(out, QString::fromUtf8(e.what())));
    }
    // Tells the caller where the file went, which matters when the name was made up here.
    Print(stdout, out + u'\n');
    return 0;
}

int Note(const ArchiveRequest& r, RecordingArchive& archive) {
    const auto done = archive.SetNote(SideOf(r, archive), r.id, r.note);
    if (!done.ok()) return Complain(QStringLiteral("%1: %2").arg(IdOf(r, archive), ArchiveProblemText(done.problem)));
    // Not a failure: the note is stored on this PC and its entry is marked for the next sync, so
    // the exit status stays 0.
    if (done.serverProblem)
        Print(stderr, QStringLiteral("zorv: %1; the note goes to the lab's server with the next sync\n")
                          .arg(ArchiveProblemText(done.serverProblem)));
    return 0;
}

int Import(const ArchiveRequest& r, RecordingArchive& archive) {
    // One bad file does not stop the others. The status is set to 1 at a failure and not reset by
    // a later success, so the exit status tells whether all went in.
    int status = 0;
    for (const QString& path : r.files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            status = Complain(QStringLiteral("%1: %2").arg(path, file.errorString()));
            continue;
        }
        // Checked before reading, so that an oversized file is not loaded into memory first.
        if (file.size() > kMaxArchivedListingBytes) {
            status = Complain(QStringLiteral("%1: larger than a listing may be").arg(path));
            continue;
        }
        const QByteArray bytes = file.readAll();
        // Parsed to reject files without records and to describe the recording. The archive is
        // given the file's own bytes, and their hash is what makes a second import of the same
        // file find the first entry.
        const LoadedListing loaded = ReadListingBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        if (loaded.recording.SampleCount() == 0) {
            status = Complain(QStringLiteral("%1: holds no records of a logger's listing; not archived").arg(path));
            continue;
        }
        const ArchiveReceipt receipt = archive.Add(bytes, DescribeListingFile(loaded.recording, path));
        const QString id = (receipt.side == ArchiveSide::Local && archive.Shared() ? QStringLiteral("L") : QString()) +
                           QString::number(receipt.id);
        switch (receipt.result) {
            case ArchiveReceipt::Result::Added:
                // Both texts go into one arg() call, which fills the places in a single pass; a
                // path that contains "%2" is left alone.
                Print(stdout, QStringLiteral("%1: archived as %2\n").arg(path, id));
                break;
            case ArchiveReceipt::Result::AlreadyThere:
                Print(stdout, QStringLiteral("%1: already archived as %2\n").arg(path, id));
                break;
            case ArchiveReceipt::Result::KeptLocally:
                Print(stdout, QStringLiteral("%1: archived on this PC as %2\n").arg(path, id));
                break;
            case ArchiveReceipt::Result::Failed:
                // The reason is printed by the receipt text below.
                status = 1;
                break;
        }
        // Asked for after successes too: a stored recording can still carry a problem, such as a
        // server not reached or a local copy that could not be kept.
        if (const QString said = ArchiveReceiptText(receipt); !said.isEmpty())
            Print(stderr, QStringLiteral("zorv: %1: %2\n").arg(path, said));
    }
    return status;
}

int Sync(RecordingArchive& archive) {
    // A location that could not be read counts as shared, so it gets past this and comes back as
    // the report's problem.
    if (!archive.Shared())
        return Complain(
            QStringLiteral("no lab server is named (ZORV_ARCHIVE=postgresql://... or the setting archive/location): "
                           "this PC's archive is the archive"));
    const SyncReport report = archive.Sync();
    // The counts are printed even when the sync ended with a problem, because some recordings may
    // have gone through before it.
    Print(stdout, QStringLiteral("sent %1, already on the server %2, waiting %3\n")
                      .arg(report.sent)
                      .arg(report.alreadyThere)
                      .arg(report.remaining));
    if (report.problem) return Complain(ArchiveProblemText(report.problem));
    return 0;
}

}  // namespace

QDateTime ParseArchiveDate(const QString& text) {
    // Takes a date alone or with hours and minutes, seconds optional, separated by "T" or a space.
    // The pattern checks only the shape: "2024-02-30" matches and is refused further down because
    // QDate finds it invalid.
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})(?:[T ]([0-9]{2}):([0-9]{2})(?::([0-9]{2}))?)?$"));
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch()) return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Seconds left out are an empty capture, which toInt() turns into 0: "2024-03-05 14:30"
    // becomes 14:30:00.
    const QTime time = m.captured(4).isEmpty()
                           ? QTime(0, 0)
                           : QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid()) return {};
    // UTC is only a label here, the same one that the archive puts on the logger's clock fields,
    // so comparing the two shifts neither.
    return QDateTime(date, time, Qt::UTC);
}

// Works in two passes, because options may come before the action word: the loop collects values
// and the names of the options given, and only afterwards are these checked against what the
// action allows.
ArchiveParsed ParseArchiveArguments(const QStringList& arguments) {
    ArchiveRequest r;
    std::optional<QString> action;
    QStringList positionals;
    bool help = false, formatGiven = false, untilDayOnly = false;
    QStringList given;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        QString v;
        // Reads an option's value from "--unit=5" or from the next word, in which case it moves
        // `i` past that word. `a` is a reference to the option's own element and does not move
        // with `i`. It returns false when the option is the last word; "--note=" succeeds with an
        // empty value.
        const auto value = [&](const QString& option) {
            if (a.startsWith(option + u'=')) {
                v = a.mid(option.size() + 1);
                return true;
            }
            if (a != option || i + 1 >= arguments.size()) return false;
            v = arguments[++i];
            return true;
        };
        if (a == u"-h" || a == u"--help") {
            // Only remembered, so a usage error found by the loop in another word is still
            // reported instead of the help.
            help = true;
        } else if (a == u"--json") {
            r.json = true;
            given << QStringLiteral("--json");
        } else if (a == u"--force" || a == u"-f") {
            r.force = true;
            given << QStringLiteral("--force");
        } else if (a == u"--unit" || a.startsWith(u"--unit=")) {
            bool ok = false;
            // A missing value leaves `ok` false and ends in the same message as a text that is no
            // number. "01" and "1" both give unit 1.
            const int unit = value(QStringLiteral("--unit")) ? v.toInt(&ok) : 0;
            if (!ok || unit < 0 || unit > 99) return Usage(QStringLiteral("--unit takes a unit number from 0 to 99"));
            r.unit = unit;
            given << QStringLiteral("--unit");
        } else if (a == u"--since" || a.startsWith(u"--since=") || a == u"--until" || a.startsWith(u"--until=")) {
            const bool since = a.startsWith(u"--since");
            const QString option = since ? QStringLiteral("--since") : QStringLiteral("--until");
            const QDateTime t = value(option) ? ParseArchiveDate(v) : QDateTime();
            if (!t.isValid()) return Usage(QStringLiteral("%1 takes YYYY-MM-DD or YYYY-MM-DDThh:mm").arg(option));
            (since ? r.since : r.until) = t;
            // A text without a colon named a day and no time. Assigned at each --until, so the
            // flag belongs to the last one given, as the value does.
            if (!since) untilDayOnly = !v.contains(u':');
            given << option;
        } else if (a == u"--note" || a.startsWith(u"--note=")) {
            if (!value(QStringLiteral("--note"))) return Usage(QStringLiteral("--note needs a text"));
            r.noteContains = v;
            given << QStringLiteral("--note");
        } else if (a == u"--format" || a.startsWith(u"--format=")) {
            // "logger" is taken as well and selects the same output as "csv".
            if (!value(QStringLiteral("--format")) || (v != u"csv" && v != u"logger" && v != u"analysis"))
                return Usage(QStringLiteral("--format takes csv or analysis"));
            r.analysis = v == u"analysis";
            formatGiven = true;
            given << QStringLiteral("--format");
        } else if (a == u"-o" || a == u"--output" || a.startsWith(u"--output=")) {
            if (!value(a == u"-o" ? QStringLiteral("-o") : QStringLiteral("--output")) || v.isEmpty())
                return Usage(QStringLiteral("-o needs a file"));
            r.output = v;
            given << QStringLiteral("-o");
        } else if (a == u"--") {
            // Everything after "--" is positional even with a leading dash. The action is not
            // looked for there, so it has to come earlier.
            positionals << arguments.mid(i + 1);
            break;
        } else if (a.startsWith(u'-') && a.size() > 1 &&
                   !(action == QStringLiteral("note") && !positionals.isEmpty())) {
            // Once `note` has its ID, words with a dash that match no option above fall through as
            // text: "note 12 -5 degrees" keeps "-5". Known options are still taken as options
            // there unless "--" comes first.
            return Usage(QStringLiteral("unknown option '%1'").arg(a));
        } else if (!action) {
            action = a;
        } else {
            positionals << a;
        }
    }
    (void)formatGiven;
    // Options without an action word also end up at the help.
    if (help || !action || action == QStringLiteral("help")) return {std::nullopt, ArchiveHelp(), {}};
    struct Word {
        const char* word;
        Action action;
        QStringList options;
    };
    // What each action accepts, under the names the loop stores in `given`: "-f" is recorded as
    // "--force" and "--output" as "-o". An option added to the loop is refused until it is listed
    // here too.
    const Word words[] = {
        {"list",
         Action::List,
         {QStringLiteral("--unit"), QStringLiteral("--since"), QStringLiteral("--until"), QStringLiteral("--note"),
          QStringLiteral("--json")}},
        {"show", Action::Show, {QStringLiteral("--json")}},
        {"export", Action::Export, {QStringLiteral("-o"), QStringLiteral("--format"), QStringLiteral("--force")}},
        {"note", Action::Note, {}},
        {"import", Action::Import, {}},
        {"sync", Action::Sync, {}},
    };
    const Word* word = nullptr;
    for (const Word& w : words)
        if (*action == QLatin1String(w.word)) word = &w;
    if (!word) return Usage(QStringLiteral("unknown archive command '%1'").arg(*action));
    r.action = word->action;
    for (const QString& option : given)
        if (!word->options.contains(option))
            return Usage(QStringLiteral("%1 does not go with archive %2").arg(option, *action));
    // The filter's upper bound is exclusive, so "--until 2024-03-05" becomes 2024-03-06 00:00 and
    // lets through samples up to the end of the 5th.
    if (untilDayOnly) r.until = r.until.addDays(1);  // the whole day named
    // Equal bounds are refused as well, since [since, until) would then be empty. The same day for
    // both is fine when --until has no time, as the bound has already moved to the next midnight.
    if (r.since.isValid() && r.until.isValid() && r.until <= r.since)
        return Usage(QStringLiteral("--until comes before --since"));

    switch (r.action) {
        case Action::List:
        case Action::Sync:
            if (!positionals.isEmpty()) return Usage(QStringLiteral("unexpected '%1'").arg(positionals.first()));
            break;
        case Action::Show:
        case Action::Export:
            // ParseId() also stores the id and the side in the request, so it has to run last,
            // once the count is known to be right.
            if (positionals.size() != 1 || !ParseId(positionals.first(), r))
                return Usage(QStringLiteral("archive %1 needs one ID as archive list prints it").arg(*action));
            break;
        case Action::Note:
            if (positionals.size() < 2 || !ParseId(positionals.first(), r))
                return Usage(QStringLiteral("archive note needs an ID and a text (\"\" clears the note)"));
            // An unquoted note arrives as several words and is put together with single spaces. An
            // empty argument still counts as a word, which is how \"\" clears a note.
            r.note = positionals.mid(1).join(u' ');
            break;
        case Action::Import:
            if (positionals.isEmpty()) return Usage(QStringLiteral("archive import needs one or more listing files"));
            r.files = positionals;
            break;
    }
    return {r, {}, {}};
}

int RunArchiveRequest(const ArchiveRequest& request, RecordingArchive& archive) {
    switch (request.action) {
        case Action::List:
            return List(request, archive);
        case Action::Show:
            return Show(request, archive);
        case Action::Export:
            return Export(request, archive);
        case Action::Note:
            return Note(request, archive);
        case Action::Import:
            return Import(request, archive);
        case Action::Sync:
            return Sync(archive);
    }
    // Reached only with a value outside the enum; it counts as a failure.
    return 1;
}

// Written by hand and not derived from the table of words above, so a change to actions, options
// or the default file name has to be made here too.
QString ArchiveHelp() {
    return QStringLiteral(
        "Usage: zorv archive list [--unit N] [--since DATE] [--until DATE] [--note TEXT] [--json]\n"
        "       zorv archive show ID [--json]\n"
        "       zorv archive export ID [-o FILE|-] [--force] [--format csv|analysis]\n"
        "       zorv archive note ID TEXT\n"
        "       zorv archive import FILE...\n"
        "       zorv archive sync\n"
        "Every download, by the window or by zorv download, is kept in the recording\n"
        "archive before anything else happens (zorv download --no-archive skips it).\n"
        "list: the archived recordings, oldest download first; --unit N, a unit number;\n"
        "  --since/--until DATE (YYYY-MM-DD, the whole day, or YYYY-MM-DDThh:mm) on the\n"
        "  first sample's time; --note TEXT, a note holding TEXT (any case).\n"
        "show: everything kept about one recording. export: its listing as the logger's\n"
        "  CSV (csv, the default) or the analysis file; default file\n"
        "  ZORV<model>_U<unit>_<yyyymmdd>.csv in the working folder, -o - to stdout.\n"
        "note: replaces the recording's note (a shipment or test reference).\n"
        "import: adds listings saved before the archive (as the window and download\n"
        "  save them); the same listing twice is one entry.\n"
        "sync: sends what waits on this PC to the lab's server.\n"
        "The archive is this PC's file (~/.local/share/zorv-updater/recordings.sqlite),\n"
        "or the lab's PostgreSQL server named by ZORV_ARCHIVE=postgresql://host/db or\n"
        "the setting archive/location; a PC that cannot reach the server keeps the\n"
        "recording and sends it with the next sync. ID is the number list prints; L12\n"
        "names this PC's copy.\n");
}

}  // namespace zorv::cli
