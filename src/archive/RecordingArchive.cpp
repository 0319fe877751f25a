/*
 * Keeps this PC's archive and the lab's server in step behind one set of calls. A write in a
 * shared setup goes through both stores, and whatever the server could not take stays marked in
 * the local store until a sync sends it. The two stores number their entries separately, so a copy
 * on the other side is found by content hash and not by id. The server store exists only when a
 * usable location was configured, so calls check for a configuration problem or a null pointer
 * before touching it.
 */
#include "archive/RecordingArchive.h"

namespace zorv {
namespace {

ArchiveLocation FileLocation(const QString& path) {
    ArchiveLocation location;
    location.kind = ArchiveLocation::Kind::SQLite;
    location.path = path;
    return location;
}

bool Stored(const ArchiveReceipt& r) {
    return r.result == ArchiveReceipt::Result::Added || r.result == ArchiveReceipt::Result::AlreadyThere;
}

// The stores do not know which side they serve, so each answer is stamped here on its way out.
template <class T>
ArchiveAnswer<T> Sided(ArchiveAnswer<T> answer, ArchiveSide side) {
    answer.side = side;
    return answer;
}

ArchiveAnswer<bool> Done(const ArchiveProblem& problem, ArchiveSide side) {
    ArchiveAnswer<bool> answer;
    answer.value = !problem;
    answer.problem = problem;
    answer.side = side;
    return answer;
}

}  // namespace

// `config_` is declared before `local_` and so is initialised first; `local_` reads the path from
// the member, because the parameter has been moved from by then.
RecordingArchive::RecordingArchive(ArchiveConfig config)
    : config_(std::move(config)), local_(FileLocation(config_.localPath)) {
    if (config_.server) server_ = std::make_unique<ArchiveStore>(*config_.server);
}

RecordingArchive::~RecordingArchive() = default;

// True also for a location that could not be read, where `server_` is null. Shared() alone
// therefore does not permit a call through `server_`.
bool RecordingArchive::Shared() const { return server_ || config_.problem; }

// An empty result means `server_` is set, which is what callers rely on before they dereference
// it. The configured problem is tested first, so an unreadable location is not reported as no
// server at all.
ArchiveProblem RecordingArchive::ServerConfigProblem() const {
    if (config_.problem) return config_.problem;
    if (!server_) return {ArchiveFault::NoServer, {}};
    return {};
}

ArchiveReceipt RecordingArchive::Add(const QByteArray& listing, const RecordingDescription& description) {
    const bool shared = Shared();
    // The local write comes first and already carries the waiting mark: if the program ends or the
    // server fails after this line, a later sync still finds the recording.
    const ArchiveReceipt local = local_.Add(listing, description, shared);
    if (!shared) return local;

    ArchiveReceipt server;
    if (server_) {
        server = server_->Add(listing, description);
    } else {
        server.problem = config_.problem;
    }
    if (Stored(server)) {
        server.side = ArchiveSide::Server;
        if (Stored(local)) {
            // Zero note edits are reported as sent. An entry that was already waiting with a
            // changed note therefore keeps its mark, and the next sync carries that note over.
            local_.ClearPending(local.id, 0);
        } else {
            server.localProblem = local.problem;
        }
        return server;
    }
    ArchiveReceipt receipt;
    receipt.problem = server.problem;
    // Failed is left for the case where neither store has the recording; the receipt then gives
    // both reasons.
    if (!Stored(local)) {
        receipt.result = ArchiveReceipt::Result::Failed;
        receipt.localProblem = local.problem;
        return receipt;
    }
    receipt.result = ArchiveReceipt::Result::KeptLocally;
    receipt.id = local.id;
    receipt.side = ArchiveSide::Local;
    return receipt;
}

ArchiveAnswer<std::vector<ArchiveEntry>> RecordingArchive::List(const ArchiveFilter& filter,
                                                                std::optional<ArchiveSide> side) {
    if (side == ArchiveSide::Local || (!side && !Shared())) return Sided(local_.List(filter), ArchiveSide::Local);
    ArchiveProblem serverProblem = ServerConfigProblem();
    if (!serverProblem) {
        auto answer = server_->List(filter);
        if (answer.ok()) return Sided(std::move(answer), ArchiveSide::Server);
        // Whatever fault the server answered with leads on to the local archive, not only an
        // unreachable server.
        serverProblem = answer.problem;
    }
    // A caller who asked for the server by name gets its problem and no local entries in their
    // place.
    if (side == ArchiveSide::Server) {
        ArchiveAnswer<std::vector<ArchiveEntry>> answer;
        answer.problem = serverProblem;
        answer.side = ArchiveSide::Server;
        return answer;
    }
    auto answer = Sided(local_.List(filter), ArchiveSide::Local);
    answer.serverProblem = serverProblem;
    return answer;
}

ArchiveAnswer<ArchivedRecording> RecordingArchive::Get(ArchiveSide side, qint64 id) {
    // There is no falling back to the other side here: the same id there would name a different
    // recording.
    if (side == ArchiveSide::Local) return Sided(local_.Get(id), ArchiveSide::Local);
    if (ArchiveProblem problem = ServerConfigProblem()) {
        ArchiveAnswer<ArchivedRecording> answer;
        answer.problem = problem;
        answer.side = ArchiveSide::Server;
        return answer;
    }
    return Sided(server_->Get(id), ArchiveSide::Server);
}

ArchiveAnswer<bool> RecordingArchive::SetNote(ArchiveSide side, qint64 id, const QString& note) {
    if (side == ArchiveSide::Server) {
        if (ArchiveProblem problem = ServerConfigProblem()) return Done(problem, side);
        // Looked up for its hash, the only key that also finds this PC's copy.
        const auto entry = server_->Find(id);
        if (!entry.ok()) return Done(entry.problem, side);
        if (ArchiveProblem problem = server_->SetNote(id, note)) return Done(problem, side);
        // This PC's copy follows; the server's note is the one that counts.
        if (const auto copy = local_.FindByHash(entry.value.contentHash); copy.ok())
            local_.SetNote(copy.value.id, note);
        return Done({}, side);
    }
    if (ArchiveProblem problem = local_.SetNote(id, note)) return Done(problem, side);
    ArchiveAnswer<bool> answer = Done({}, side);
    if (!Shared()) return answer;
    const auto entry = local_.Find(id);
    if (!entry.ok() || entry.value.pending) return answer;  // a waiting entry takes its note along
    ArchiveProblem serverProblem = ServerConfigProblem();
    if (!serverProblem) {
        const auto there = server_->FindByHash(entry.value.contentHash);
        if (there.ok()) {
            serverProblem = server_->SetNote(there.value.id, note);
            if (!serverProblem) return answer;
        } else if (there.problem.fault == ArchiveFault::NotFound) {
            // The server lost it: the whole entry goes again.
            local_.MarkPending(id, false);
            return answer;
        } else {
            serverProblem = there.problem;
        }
    }
    // Marked as a note edit because the server probably has the listing already: its Add would
    // then answer AlreadyThere, and only a counted edit makes Sync() send the note separately.
    local_.MarkPending(id, true);
    answer.serverProblem = serverProblem;
    return answer;
}

ArchiveAnswer<bool> RecordingArchive::Delete(ArchiveSide side, qint64 id) {
    if (side == ArchiveSide::Local) return Done(local_.Delete(id), side);
    if (ArchiveProblem problem = ServerConfigProblem()) return Done(problem, side);
    // The hash has to be read before the deletion, since afterwards the server can no longer tell
    // which local copy belongs to this id.
    const auto entry = server_->Find(id);
    if (!entry.ok()) return Done(entry.problem, side);
    if (ArchiveProblem problem = server_->Delete(id)) return Done(problem, side);
    if (const auto copy = local_.FindByHash(entry.value.contentHash); copy.ok()) local_.Delete(copy.value.id);
    return Done({}, side);
}

SyncReport RecordingArchive::Sync() {
    SyncReport report;
    const auto pending = local_.Pending();
    if (!pending.ok()) {
        report.problem = pending.problem;
        return report;
    }
    // Starts at everything that waits and drops only when an entry is unmarked or found deleted,
    // so leaving the loop early still gives a right count. It is set before the server check so
    // that a bad configuration reports it too.
    report.remaining = int(pending.value.size());
    if (ArchiveProblem problem = ServerConfigProblem()) {
        report.problem = problem;
        return report;
    }
    for (const ArchiveStore::PendingEntry& item : pending.value) {
        const auto recording = local_.Get(item.id);
        if (!recording.ok()) {
            if (recording.problem.fault == ArchiveFault::NotFound) {
                --report.remaining;  // deleted meanwhile
            } else {
                report.problem = recording.problem;  // a damaged entry stays and is told
            }
            continue;
        }
        const ArchiveReceipt sent = server_->Add(recording.value.listing, recording.value.entry.description);
        if (!Stored(sent)) {
            report.problem = sent.problem;
            // Without a server the remaining entries would fail the same way, one after another;
            // other faults may concern this entry alone, so the loop goes on.
            if (sent.problem.fault == ArchiveFault::ServerUnreachable) break;
            continue;
        }
        if (sent.result == ArchiveReceipt::Result::Added) {
            ++report.sent;
        } else {
            ++report.alreadyThere;
            // A note changed here while the entry waited goes to the server's.
            if (item.noteEdits > 0) {
                if (ArchiveProblem problem = server_->SetNote(sent.id, recording.value.entry.description.note)) {
                    report.problem = problem;
                    if (problem.fault == ArchiveFault::ServerUnreachable) break;
                    continue;
                }
            }
        }
        // Passes the edit count read at the start. If the note changed during the sync, the
        // store's count is higher and the entry stays waiting for another round. An entry whose
        // mark could not be cleared counts both as sent (or already there) and as remaining;
        // sending it again is harmless, as the server keeps one entry per listing.
        if (ArchiveProblem problem = local_.ClearPending(item.id, item.noteEdits)) {
            report.problem = problem;
            continue;
        }
        --report.remaining;
    }
    return report;
}

ArchiveAnswer<int> RecordingArchive::PendingCount() {
    const auto pending = local_.Pending();
    ArchiveAnswer<int> answer;
    answer.problem = pending.problem;
    answer.value = int(pending.value.size());
    return answer;
}

}  // namespace zorv
