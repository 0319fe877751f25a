// The shared setup: this PC's archive file and the lab's PostgreSQL server.
// What the server takes, what waits on this PC while it cannot be reached,
// the sync that sends it on, notes and deletes across the two, and a server
// that goes away in the middle of a write.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ArchiveFixture.h"
#include "archive/RecordingArchive.h"

namespace zorv {
namespace {

using test::MakeDescription;
using test::MakeListing;
using R = ArchiveReceipt::Result;

// Gives each test a fresh temporary directory and a scratch database on the test server. Reachable
// and Unreachable build configurations that share one local file per pc name and differ only in
// where the server is, so a test plays a server going away and coming back by opening
// RecordingArchive first with one and then with the other. Server goes to the database directly,
// which lets a test act as another PC or check what was stored without passing through
// RecordingArchive.
class SharedArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const QString server = test::PgServerUrl();
        // A skip here returns before scratch_ is filled. The test body does not run then, which
        // matters because Reachable, Unreachable and Server dereference scratch_ unchecked.
        if (server.isEmpty()) GTEST_SKIP() << "no test PostgreSQL server: ctest starts one (ZORV_TEST_PG_STATE)";
        scratch_.emplace(server);
        ASSERT_TRUE(scratch_->ok()) << scratch_->error().toStdString();
    }

    QString LocalPath(const QString& pc = QStringLiteral("pc-a")) const {
        return dir_.filePath(pc + QStringLiteral(".sqlite"));
    }
    // The lab's server, reachable.
    ArchiveConfig Reachable(const QString& pc = QStringLiteral("pc-a")) const {
        return ResolveArchiveConfig(scratch_->Url(), {}, LocalPath(pc));
    }
    // The same server named where none listens.
    ArchiveConfig Unreachable(const QString& pc = QStringLiteral("pc-a")) const {
        // PostgreSQL's client reads a host that is an absolute path as a socket directory. Nothing
        // creates "nowhere" under dir_, so connecting fails without relying on the network or on
        // an unused port.
        return ResolveArchiveConfig(QStringLiteral("postgresql://zorv@/%1?host=%2")
                                        .arg(scratch_->Location().database, dir_.filePath(QStringLiteral("nowhere"))),
                                    {}, LocalPath(pc));
    }
    ArchiveStore Server() const { return ArchiveStore(scratch_->Location()); }

    QTemporaryDir dir_;
    std::optional<test::ScratchDatabase> scratch_;
};

TEST_F(SharedArchiveTest, TheServerTakesItAndThisPcKeepsACopy) {
    RecordingArchive archive(Reachable());
    ASSERT_TRUE(archive.Shared());
    const QByteArray listing = MakeListing(300);
    const ArchiveReceipt r = archive.Add(listing, MakeDescription());
    ASSERT_EQ(r.result, R::Added) << test::FaultName(r.problem.fault) << r.problem.detail.toStdString();
    EXPECT_EQ(r.side, ArchiveSide::Server);
    EXPECT_FALSE(r.localProblem);

    const auto listed = archive.List({});
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(listed.side, ArchiveSide::Server);
    EXPECT_FALSE(listed.serverProblem);
    ASSERT_EQ(listed.value.size(), 1u);
    EXPECT_EQ(listed.value[0].id, r.id);
    const auto local = archive.List({}, ArchiveSide::Local);
    ASSERT_EQ(local.value.size(), 1u);
    // The local copy exists but does not wait, because the server took the recording in the same
    // Add. PendingCount counts waiting entries, not local ones, hence 0 beside a list of one.
    EXPECT_FALSE(local.value[0].pending);
    EXPECT_EQ(archive.PendingCount().value, 0);
    const auto got = archive.Get(ArchiveSide::Server, r.id);
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(got.value.listing, listing);

    // Another PC with the same recording is told the same entry.
    RecordingArchive other(Reachable(QStringLiteral("pc-b")));
    // pc-b starts with a local file of its own, so AlreadyThere can only come from the server's
    // answer, and the id is the one pc-a was given.
    const ArchiveReceipt again = other.Add(listing, MakeDescription());
    EXPECT_EQ(again.result, R::AlreadyThere);
    EXPECT_EQ(again.side, ArchiveSide::Server);
    EXPECT_EQ(again.id, r.id);
}

TEST_F(SharedArchiveTest, AnUnreachableServerLeavesRecordingsWaitingForASync) {
    const QByteArray mine = MakeListing(200, 1), both = MakeListing(200, 2);
    {
        // The inner scope closes this archive before "back" opens the same local file, so what
        // waits has to be found again from the file.
        RecordingArchive away(Unreachable());
        const ArchiveReceipt r = away.Add(mine, MakeDescription(QStringLiteral("01"), QStringLiteral("mine")));
        EXPECT_EQ(r.result, R::KeptLocally);
        EXPECT_EQ(r.side, ArchiveSide::Local);
        EXPECT_EQ(r.problem.fault, ArchiveFault::ServerUnreachable);
        EXPECT_FALSE(r.problem.detail.isEmpty());
        EXPECT_EQ(away.Add(both, MakeDescription()).result, R::KeptLocally);

        // A List that names no side falls back to the local file and reports the server's fault
        // beside a good answer, in serverProblem. Naming the server side rules out the fallback,
        // so there the fault is the call's own problem.
        const auto listed = away.List({});
        ASSERT_TRUE(listed.ok());
        EXPECT_EQ(listed.side, ArchiveSide::Local);
        EXPECT_EQ(listed.serverProblem.fault, ArchiveFault::ServerUnreachable);
        EXPECT_EQ(listed.value.size(), 2u);
        EXPECT_EQ(away.List({}, ArchiveSide::Server).problem.fault, ArchiveFault::ServerUnreachable);
        EXPECT_EQ(away.Get(ArchiveSide::Server, r.id).problem.fault, ArchiveFault::ServerUnreachable);
        EXPECT_EQ(away.PendingCount().value, 2);
        const SyncReport failed = away.Sync();
        EXPECT_EQ(failed.problem.fault, ArchiveFault::ServerUnreachable);
        EXPECT_EQ(failed.remaining, 2);
    }
    // Meanwhile another PC archived one of them.
    ArchiveStore server = Server();
    // The same listing under a different note: the sync must match it by content, and the notes
    // show afterwards whose description was kept.
    ASSERT_EQ(server.Add(both, MakeDescription(QStringLiteral("01"), QStringLiteral("from pc-b"))).result, R::Added);

    RecordingArchive back(Reachable());
    const SyncReport report = back.Sync();
    EXPECT_FALSE(report.problem) << test::FaultName(report.problem.fault);
    // Two recordings waited. "mine" is new to the server and counts as sent, "both" is found there
    // and counts as alreadyThere, which leaves 0 remaining.
    EXPECT_EQ(report.sent, 1);
    EXPECT_EQ(report.alreadyThere, 1);
    EXPECT_EQ(report.remaining, 0);
    EXPECT_EQ(back.PendingCount().value, 0);
    const SyncReport twice = back.Sync();
    EXPECT_EQ(twice.sent + twice.alreadyThere + twice.remaining, 0);

    const auto onServer = server.List({});
    ASSERT_EQ(onServer.value.size(), 2u);
    const auto sent = server.FindByHash(ListingHash(mine));
    ASSERT_TRUE(sent.ok());
    EXPECT_EQ(sent.value.description.note, QStringLiteral("mine"));
    // The note that pc-b stored stays: a description given with Add does not replace the one of an
    // entry already on the server. A later SetNote does travel, as
    // NotesAndDeletesReachTheOtherSide checks.
    EXPECT_EQ(server.FindByHash(ListingHash(both)).value.description.note, QStringLiteral("from pc-b"));
    EXPECT_EQ(server.Get(sent.value.id).value.listing, mine);
}

TEST_F(SharedArchiveTest, NotesAndDeletesReachTheOtherSide) {
    const QByteArray listing = MakeListing(100);
    RecordingArchive archive(Reachable());
    const ArchiveReceipt r = archive.Add(listing, MakeDescription());
    ASSERT_EQ(r.result, R::Added);
    // Each side numbers its own entries, so the local id is looked up and not taken from the
    // receipt, which holds the server's.
    const qint64 localId = archive.List({}, ArchiveSide::Local).value.at(0).id;

    // On the server: this PC's copy follows.
    ASSERT_TRUE(archive.SetNote(ArchiveSide::Server, r.id, QStringLiteral("crate 1")).ok());
    EXPECT_EQ(archive.Get(ArchiveSide::Local, localId).value.entry.description.note, QStringLiteral("crate 1"));

    // Here while the server is away: the note waits and a sync carries it.
    {
        RecordingArchive away(Unreachable());
        const auto noted = away.SetNote(ArchiveSide::Local, localId, QStringLiteral("crate 2"));
        EXPECT_TRUE(noted.ok());
        EXPECT_EQ(noted.serverProblem.fault, ArchiveFault::ServerUnreachable);
        // The recording itself is already on the server; the changed note alone makes the entry
        // wait again.
        EXPECT_EQ(away.PendingCount().value, 1);
        // Changes addressed to the server's side fail outright and are not queued. The sync below
        // bears this out: the entry still exists and its note is "crate 2", not "x".
        EXPECT_EQ(away.SetNote(ArchiveSide::Server, r.id, QStringLiteral("x")).problem.fault,
                  ArchiveFault::ServerUnreachable);
        EXPECT_EQ(away.Delete(ArchiveSide::Server, r.id).problem.fault, ArchiveFault::ServerUnreachable);
    }
    const SyncReport report = archive.Sync();
    // The listing was on the server already, so the entry counts as alreadyThere even though its
    // note was carried over.
    EXPECT_EQ(report.alreadyThere, 1);
    EXPECT_EQ(report.remaining, 0);
    EXPECT_EQ(archive.Get(ArchiveSide::Server, r.id).value.entry.description.note, QStringLiteral("crate 2"));

    // Here with the server there: both at once.
    const auto noted = archive.SetNote(ArchiveSide::Local, localId, QStringLiteral("crate 3"));
    EXPECT_TRUE(noted.ok());
    EXPECT_FALSE(noted.serverProblem);
    EXPECT_EQ(archive.Get(ArchiveSide::Server, r.id).value.entry.description.note, QStringLiteral("crate 3"));
    EXPECT_EQ(archive.PendingCount().value, 0);

    ASSERT_TRUE(archive.Delete(ArchiveSide::Server, r.id).ok());
    EXPECT_EQ(archive.Get(ArchiveSide::Server, r.id).problem.fault, ArchiveFault::NotFound);
    EXPECT_EQ(archive.Get(ArchiveSide::Local, localId).problem.fault, ArchiveFault::NotFound);
}

TEST_F(SharedArchiveTest, ADamagedLocalFileDoesNotStopTheServer) {
    const QByteArray noise = test::NoiseListing(4096, 1);
    {
        QFile f(LocalPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(noise);
    }
    RecordingArchive archive(Reachable());
    const ArchiveReceipt r = archive.Add(MakeListing(100), MakeDescription());
    EXPECT_EQ(r.result, R::Added);
    EXPECT_EQ(r.side, ArchiveSide::Server);
    EXPECT_EQ(r.localProblem.fault, ArchiveFault::Damaged);
    // The damaged file is left byte for byte as it was, neither repaired nor replaced by a new
    // archive.
    EXPECT_EQ(test::FileBytesOf(LocalPath()), noise);
    // And with neither, nothing is stored and both are told.
    RecordingArchive neither(Unreachable());
    const ArchiveReceipt lost = neither.Add(MakeListing(100, 2), MakeDescription());
    EXPECT_EQ(lost.result, R::Failed);
    EXPECT_EQ(lost.problem.fault, ArchiveFault::ServerUnreachable);
    EXPECT_EQ(lost.localProblem.fault, ArchiveFault::Damaged);
}

TEST(SharedArchiveConfig, ABadLocationKeepsRecordingsHere) {
    QTemporaryDir dir;
    RecordingArchive archive(
        ResolveArchiveConfig(QStringLiteral("postgresql://lab-server"), {}, dir.filePath(QStringLiteral("a.sqlite"))));
    // A location that cannot be used still counts as a configured server. The recording is
    // therefore KeptLocally and waits, where an archive with no server would report Added and
    // leave nothing waiting.
    EXPECT_TRUE(archive.Shared());
    const ArchiveReceipt r = archive.Add(MakeListing(10), MakeDescription());
    EXPECT_EQ(r.result, R::KeptLocally);
    EXPECT_EQ(r.problem.fault, ArchiveFault::BadLocation);
    const SyncReport report = archive.Sync();
    EXPECT_EQ(report.problem.fault, ArchiveFault::BadLocation);
    EXPECT_EQ(report.remaining, 1);
    EXPECT_EQ(archive.List({}).serverProblem.fault, ArchiveFault::BadLocation);
}

TEST(SharedArchiveConfig, WithoutAServerThisPcsArchiveIsTheArchive) {
    QTemporaryDir dir;
    // The folders "sub/folder" do not exist yet; Add can succeed only if the archive creates them.
    RecordingArchive archive(ResolveArchiveConfig({}, {}, dir.filePath(QStringLiteral("sub/folder/a.sqlite"))));
    EXPECT_FALSE(archive.Shared());
    const ArchiveReceipt r = archive.Add(MakeListing(10), MakeDescription());
    EXPECT_EQ(r.result, R::Added);
    EXPECT_EQ(r.side, ArchiveSide::Local);
    EXPECT_EQ(archive.PendingCount().value, 0) << "nothing waits without a server";
    EXPECT_EQ(archive.Sync().problem.fault, ArchiveFault::NoServer);
    EXPECT_EQ(archive.List({}, ArchiveSide::Server).problem.fault, ArchiveFault::NoServer);
    const auto listed = archive.List({});
    EXPECT_EQ(listed.side, ArchiveSide::Local);
    EXPECT_FALSE(listed.serverProblem);
}

// A server of the test's own, stopped at once (as a crash) while a second
// program's INSERT is under way: that program keeps the recording waiting;
// once the server is back, a sync puts it there once.
TEST(SharedArchiveFaults, AServerGoneMidWriteLeavesTheLocalCopyWaiting) {
    if (test::PgStateDir().isEmpty()) GTEST_SKIP() << "no test PostgreSQL server state: ctest makes one";
    const QString name = QStringLiteral("halt-%1").arg(QCoreApplication::applicationPid());
    const auto started = test::PgScriptRun({QStringLiteral("start"), test::PgStateDir(), name});
    ASSERT_TRUE(started);
    // Stops the server on every way out, including a failed ASSERT, which returns early. It is
    // declared before scratch, so scratch is destroyed first, while the server can still be
    // running.
    struct Stop {
        QString name;
        ~Stop() { test::PgScriptRun({QStringLiteral("stop"), test::PgStateDir(), name}); }
    } stop{name};
    test::ScratchDatabase scratch(*started);
    ASSERT_TRUE(scratch.ok()) << scratch.error().toStdString();
    // Open returns the problem, so false means success. LOCK TABLE below needs the recordings
    // table to exist.
    ASSERT_FALSE(ArchiveStore(scratch.Location()).Open());

    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("pc.sqlite"));
    const QByteArray listing = MakeListing(500, 4);
    {
        test::Probe probe(test::ProbeProgram(), {local, scratch.Url()});
        ASSERT_EQ(probe.Line(), QStringLiteral("ready"));
        test::RawConnection blocker(scratch.Location());
        ASSERT_TRUE(blocker.Exec(QStringLiteral("BEGIN")));
        // A SHARE lock lets others read but conflicts with the lock an INSERT takes, so the probe
        // can look the recording up and then stalls on writing it. The lock lasts until its
        // transaction ends, which is why BEGIN comes first.
        ASSERT_TRUE(blocker.Exec(QStringLiteral("LOCK TABLE recordings IN SHARE MODE")));
        // Same arguments as MakeListing(500, 4) above, so the probe's recording can be compared
        // with listing at the end.
        probe.Send(QStringLiteral("gen 500 4"));
        test::RawConnection watcher(scratch.Location());
        // Halting before the INSERT is blocked would only test an unreachable server. Seeing the
        // lock wait first proves that the write is under way.
        ASSERT_TRUE(test::WaitForALockWait(watcher, 60000)) << "the probe's write never reached the server";
        ASSERT_TRUE(test::PgScriptRun({QStringLiteral("halt"), test::PgStateDir(), name}));
        // The id is 1 because this is the first entry in a new local file.
        EXPECT_EQ(probe.Line(), QStringLiteral("kept local 1 server_unreachable"));
    }
    ASSERT_TRUE(test::PgScriptRun({QStringLiteral("start"), test::PgStateDir(), name}));
    ArchiveStore server(scratch.Location());
    // The INSERT never committed, so PostgreSQL drops it when it recovers from the halt.
    EXPECT_TRUE(server.List({}).value.empty()) << "nothing of the cut write is on the server";

    // Opens the file the probe process wrote, so the waiting mark must have been stored on disk
    // and not just held in the probe's memory.
    RecordingArchive archive(ResolveArchiveConfig(scratch.Url(), {}, local));
    EXPECT_EQ(archive.PendingCount().value, 1);
    const SyncReport report = archive.Sync();
    // Counted as sent, not alreadyThere: the interrupted attempt left no entry to match, and the
    // list below holds exactly one.
    EXPECT_EQ(report.sent, 1);
    EXPECT_EQ(report.remaining, 0);
    const auto all = server.List({});
    ASSERT_EQ(all.value.size(), 1u);
    EXPECT_EQ(server.Get(all.value[0].id).value.listing, listing);
}

}  // namespace
}  // namespace zorv
