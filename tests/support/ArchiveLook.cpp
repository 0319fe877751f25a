/*
 * Turns archive entries into plain Look values, so tests can compare them without the archive's
 * own types. Both LookInto forms and ServerArchive::Entries end in LookAt, which lists one side of
 * an archive, local or server. The overloads taking a path open an archive just for the call and
 * pass it on to the ones taking an archive. ServerArchive owns a scratch database, and its URL
 * stays empty unless that database could be made. AddSeed goes the other way and stores a
 * recording built from a few values.
 */
#include "support/ArchiveLook.h"

#include "archive/ArchiveFixture.h"
#include "archive/RecordingArchive.h"
#include "data/ListingArchive.h"

namespace zorv::test {
namespace {

QString OriginWord(RecordingOrigin o) {
    switch (o) {
        case RecordingOrigin::Window:
            return QStringLiteral("window");
        case RecordingOrigin::Tool:
            return QStringLiteral("tool");
        case RecordingOrigin::File:
            return QStringLiteral("file");
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can warn
    // when a new enumerator lacks its word.
    return {};
}

QString EndWord(RecordingEnd e) {
    switch (e) {
        case RecordingEnd::Complete:
            return QStringLiteral("complete");
        case RecordingEnd::LoggerSilent:
            return QStringLiteral("silent");
        case RecordingEnd::LoggerUnplugged:
            return QStringLiteral("unplugged");
        case RecordingEnd::FewerRecords:
            return QStringLiteral("fewer");
        case RecordingEnd::UserStopped:
            return QStringLiteral("stopped");
        case RecordingEnd::Unknown:
            return QStringLiteral("unknown");
    }
    return {};
}

std::vector<Look> LookAt(RecordingArchive& archive, QString* problem, ArchiveSide side) {
    ArchiveFilter filter;
    // Fixes the order to oldest download first, so tests can address entries by index.
    filter.order = ArchiveFilter::Order::Downloaded;
    filter.descending = false;
    const auto answer = archive.List(filter, side);
    // Written on success too, so text from an earlier call does not linger in the caller's string.
    if (problem) *problem = ArchiveProblemText(answer.problem);
    std::vector<Look> looks;
    for (const ArchiveEntry& e : answer.value) {
        const RecordingDescription& d = e.description;
        // Filled by position: the order must follow Look's members. Two neighbouring strings
        // swapped would still compile.
        looks.push_back({e.id, d.logger.port, d.logger.model, d.logger.unit, d.logger.firmware, d.settings.interval,
                         d.note, OriginWord(d.origin), EndWord(d.end), d.countsPerG, d.sampleCount, d.irregularCount,
                         d.firstSample, e.contentHash, e.pending});
    }
    return looks;
}

}  // namespace

std::vector<Look> LookInto(RecordingArchive& archive, QString* problem) {
    return LookAt(archive, problem, ArchiveSide::Local);
}

std::vector<Look> LookInto(const QString& path, QString* problem) {
    RecordingArchive archive(ResolveArchiveConfig({}, {}, path));
    return LookInto(archive, problem);
}

// Keeps the scratch database's type out of the header, which only declares Scratch.
struct ServerArchive::Scratch {
    explicit Scratch(const QString& server) : db(server) {}
    ScratchDatabase db;
};

ServerArchive::ServerArchive() {
    const QString server = PgServerUrl();
    if (server.isEmpty()) {
        // Leaves scratch_ null and the URL empty; the reason is kept for Why().
        why_ = QStringLiteral("no test PostgreSQL server: ctest starts one (ZORV_TEST_PG_STATE)");
        return;
    }
    scratch_ = std::make_unique<Scratch>(server);
    if (!scratch_->db.ok()) {
        why_ = scratch_->db.error();
        return;
    }
    url_ = scratch_->db.Url();
}

// Defined here because unique_ptr needs the complete Scratch to delete it.
ServerArchive::~ServerArchive() = default;

std::vector<Look> ServerArchive::Entries(QString* problem) const {
    // Configured with the server's URL alone, and opened anew for each call.
    ArchiveConfig config = ResolveArchiveConfig(url_, {}, {});
    RecordingArchive archive(config);
    return LookAt(archive, problem, ArchiveSide::Server);
}

QByteArray ListingOf(RecordingArchive& archive, qint64 id) { return archive.Get(ArchiveSide::Local, id).value.listing; }

QByteArray ListingOf(const QString& path, qint64 id) {
    RecordingArchive archive(ResolveArchiveConfig({}, {}, path));
    return ListingOf(archive, id);
}

qint64 AddSeed(RecordingArchive& archive, const QByteArray& listing, const Seed& seed) {
    RecordingDescription d;
    d.logger = {QStringLiteral("/dev/ttyUSB0"), {}, QStringLiteral("10"), seed.unit, QStringLiteral("ZORV QRD-10")};
    d.countsPerG = 10;
    d.firstSample = seed.firstSample;
    // Samples lie ten seconds apart and the first is at the start, so 3 samples end 20 seconds
    // later.
    d.lastSample = seed.firstSample.addSecs(10 * (seed.samples - 1));
    d.sampleCount = seed.samples;
    d.end = seed.complete ? RecordingEnd::Complete : RecordingEnd::LoggerSilent;
    d.downloadedAt = seed.downloadedAt;
    d.note = seed.note;
    const ArchiveReceipt receipt = archive.Add(listing, d);
    // Any result other than Added gives 0 instead of an ID.
    return receipt.result == ArchiveReceipt::Result::Added ? receipt.id : 0;
}

QString GetFault(RecordingArchive& archive, qint64 id) {
    return ArchiveProblemText(archive.Get(ArchiveSide::Local, id).problem);
}

}  // namespace zorv::test
