// One archive in SQLite and in PostgreSQL: every test runs on both. Adding,
// finding and reading back recordings, the filters, notes and deletes, a
// damaged entry, an archive of the first layout, two writers at once and a
// writer killed in the middle of its write.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <QtEndian>
#include <map>
#include <set>

#include "ArchiveFixture.h"
#include "archive/ArchiveStore.h"

namespace zorv {
namespace {

using test::FileBytesOf;
using test::MakeDescription;
using test::MakeListing;
using test::Probe;
using test::RawConnection;

// Runs one set of tests on an SQLite file and on a PostgreSQL database. The fixture turns the
// parameter into an ArchiveLocation that is new for each test, and the test opens its ArchiveStore
// there. What the store cannot show or cause itself goes through a RawConnection to the same
// tables, or through probe processes that act as other writers. Calls that return a problem yield
// something true when they failed, so ASSERT_FALSE around them means success. Stores and
// connections are locals of the test body and are gone before the fixture drops the database.
enum class Backend { SQLite, PostgreSQL };

// GoogleTest appends this to the test's name in place of an index. It accepts only letters, digits
// and underscores there, and each name must be unique.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

// Compares field by field so that a failure names the field that was lost.
void ExpectSameDescription(const RecordingDescription& got, const RecordingDescription& want) {
    EXPECT_EQ(got.logger.port, want.logger.port);
    EXPECT_EQ(got.logger.serial, want.logger.serial);
    EXPECT_EQ(got.logger.model, want.logger.model);
    EXPECT_EQ(got.logger.unit, want.logger.unit);
    EXPECT_EQ(got.logger.firmware, want.logger.firmware);
    EXPECT_EQ(got.settings.interval, want.settings.interval);
    EXPECT_EQ(got.settings.sampling, want.settings.sampling);
    EXPECT_EQ(got.settings.threshold, want.settings.threshold);
    EXPECT_EQ(got.settings.options, want.settings.options);
    EXPECT_EQ(got.countsPerG, want.countsPerG);
    EXPECT_EQ(got.firstSample.isValid(), want.firstSample.isValid());
    // Sample times are compared as clock readings, date and time apart, because == on QDateTime
    // compares instants and would bring the time zone into it. An invalid time must come back
    // invalid.
    if (want.firstSample.isValid()) {
        EXPECT_EQ(got.firstSample.date(), want.firstSample.date());
        EXPECT_EQ(got.firstSample.time(), want.firstSample.time());
    }
    EXPECT_EQ(got.lastSample.isValid(), want.lastSample.isValid());
    if (want.lastSample.isValid()) {
        EXPECT_EQ(got.lastSample.date(), want.lastSample.date());
        EXPECT_EQ(got.lastSample.time(), want.lastSample.time());
    }
    EXPECT_EQ(got.sampleCount, want.sampleCount);
    EXPECT_EQ(got.irregularCount, want.irregularCount);
    EXPECT_EQ(got.end, want.end);
    EXPECT_EQ(got.origin, want.origin);
    EXPECT_EQ(got.downloadedAt, want.downloadedAt);  // the same instant
    EXPECT_EQ(got.pcName, want.pcName);
    EXPECT_EQ(got.note, want.note);
}

class ArchiveStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    // A skip or a fatal failure here keeps the test body from running, so a test can rely on
    // location_ being usable. Without a server the PostgreSQL half is skipped, not failed.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        if (GetParam() == Backend::SQLite) {
            location_.kind = ArchiveLocation::Kind::SQLite;
            location_.path = dir_.filePath(QStringLiteral("archive.sqlite"));
            return;
        }
        const QString server = test::PgServerUrl();
        if (server.isEmpty()) GTEST_SKIP() << "no test PostgreSQL server: ctest starts one (ZORV_TEST_PG_STATE)";
        scratch_.emplace(server);
        ASSERT_TRUE(scratch_->ok()) << scratch_->error().toStdString();
        location_ = scratch_->Location();
    }

    bool Lite() const { return GetParam() == Backend::SQLite; }

    // The probe's arguments for a program with this archive: the file, or
    // for PostgreSQL a PC's own file and the server.
    QStringList ProbeArgs(const QString& pc) const {
        // The name is unused for SQLite: two probes then open the very same file. For PostgreSQL
        // each name gets its own local file, and only the server is shared.
        if (Lite()) return {location_.path};
        return {dir_.filePath(pc + QStringLiteral(".sqlite")), scratch_->Url()};
    }

    // Uses EXPECT because GoogleTest's ASSERT macros need a function that returns void. The id is
    // returned even when the check failed, and the test goes on with it.
    qint64 Add(ArchiveStore& store, const QByteArray& listing, const RecordingDescription& d) {
        const ArchiveReceipt r = store.Add(listing, d);
        EXPECT_EQ(r.result, ArchiveReceipt::Result::Added)
            << test::FaultName(r.problem.fault) << " " << r.problem.detail.toStdString();
        return r.id;
    }

    // Members are destroyed in reverse order, so the scratch database is dropped before the folder
    // with the probes' files is removed.
    QTemporaryDir dir_;
    // Stays empty for SQLite.
    std::optional<test::ScratchDatabase> scratch_;
    ArchiveLocation location_;
};

TEST_P(ArchiveStoreTest, AddedListingComesBackWithItsDescription) {
    RecordingDescription bare;  // no samples, nothing known of the logger
    bare.end = RecordingEnd::Unknown;
    bare.origin = RecordingOrigin::File;
    RecordingDescription cut = MakeDescription(QStringLiteral("12"), QStringLiteral("出荷 #7 / Probe 'A'"));
    cut.end = RecordingEnd::LoggerSilent;
    cut.logger.serial.clear();
    // A quote in a name and braces in a value: the options have to be escaped where they are
    // stored as text, or they would not come back the same.
    cut.settings.options = {{QStringLiteral("endless"), QStringLiteral("OFF")},
                            {QStringLiteral("note\"x"), QStringLiteral("{}")}};
    // 09:30 at nine hours east is 00:30 UTC, and that instant is what the comparison at the end
    // looks at.
    cut.downloadedAt = QDateTime(QDate(2026, 7, 1), QTime(9, 30), QTimeZone(3600 * 9));  // a zone: kept as the instant
    QByteArray shiftJis = MakeListing(3);
    // 46 is the length of the two header lines, 24 and 22 bytes with their line ends, so the extra
    // line goes in just before the first record. Its bytes are not valid UTF-8: a listing passed
    // through a QString on its way would not come back equal.
    shiftJis.insert(46, QByteArray("//\x81\xAB\x81 Irregular Record //\r\n"));

    const struct {
        const char* what;
        QByteArray listing;
        RecordingDescription description;
    } cases[] = {
        {"a whole download", MakeListing(500), MakeDescription()},
        {"an empty listing", QByteArray(), bare},
        {"a cut download with Shift-JIS bytes", shiftJis, cut},
    };
    ArchiveStore store(location_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = Add(store, c.listing, c.description);
        const auto got = store.Get(id);
        ASSERT_TRUE(got.ok()) << test::FaultName(got.problem.fault) << got.problem.detail.toStdString();
        EXPECT_EQ(got.value.listing, c.listing);
        EXPECT_EQ(got.value.entry.id, id);
        EXPECT_EQ(got.value.entry.contentHash, ListingHash(c.listing));
        EXPECT_EQ(got.value.entry.listingSize, c.listing.size());
        EXPECT_FALSE(got.value.entry.pending);
        ExpectSameDescription(got.value.entry.description, c.description);
        // The hash of the plain listing is the key by which an entry is found again, so it must
        // lead to the id that Add gave.
        const auto found = store.FindByHash(ListingHash(c.listing));
        ASSERT_TRUE(found.ok());
        EXPECT_EQ(found.value.id, id);
    }
    // A second program's store sees them too.
    ArchiveStore other(location_);
    const auto all = other.List({});
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all.value.size(), std::size(cases));
}

TEST_P(ArchiveStoreTest, TheSameListingIsOneEntry) {
    ArchiveStore store(location_);
    const QByteArray a = MakeListing(200, 1);
    const qint64 first = Add(store, a, MakeDescription(QStringLiteral("01"), QStringLiteral("first")));
    // Only the listing decides whether a recording is already there. The other unit and note given
    // here are dropped, as the check of the note below shows.
    const ArchiveReceipt again = store.Add(a, MakeDescription(QStringLiteral("02"), QStringLiteral("second")));
    EXPECT_EQ(again.result, ArchiveReceipt::Result::AlreadyThere);
    EXPECT_EQ(again.id, first);
    const qint64 second = Add(store, MakeListing(200, 2), MakeDescription());
    EXPECT_NE(second, first);

    const auto all = store.List({});
    ASSERT_TRUE(all.ok());
    ASSERT_EQ(all.value.size(), 2u);
    const auto kept = store.Find(first);
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(kept.value.description.note, QStringLiteral("first")) << "the entry keeps its first description";

    // A deleted entry's id is not given again.
    ASSERT_FALSE(store.Delete(second));
    // The deleted entry was the newest, which is the hard case in SQLite: a plain INTEGER PRIMARY
    // KEY takes the largest id present plus one and would hand out the same number again.
    const ArchiveReceipt third = store.Add(MakeListing(200, 3), MakeDescription());
    EXPECT_GT(third.id, second);
}

TEST_P(ArchiveStoreTest, FiltersAndOrder) {
    struct Made {
        int seed;
        const char* unit;
        QDateTime first;  // invalid: no samples
        QDateTime downloaded;
        const char* note;
    };
    const auto at = [](int y, int mo, int d, int h = 0) { return QDateTime(QDate(y, mo, d), QTime(h, 0), Qt::UTC); };
    // The rows are added in this order, so ids rise with the seeds. The units mix two spellings of
    // 1, a two-digit number and one that is no number; the row for seed 5 has no samples and so no
    // first time.
    const Made made[] = {
        {1, "01", at(2026, 1, 10), at(2026, 2, 1), "Shipment ABC-12"},
        {2, "1", at(2026, 1, 20), at(2026, 1, 25), "shipment abc-99"},
        {3, "02", at(2026, 2, 5), at(2026, 2, 6, 23), "TEST 100% load"},
        {4, "A1", at(2025, 12, 31, 23), at(2026, 2, 6, 1), "試験 STRASSE"},
        {5, "02", QDateTime(), at(2026, 3, 1), ""},
        {6, "10", at(2026, 3, 1), at(2026, 3, 2), "test_100x load"},
    };
    ArchiveStore store(location_);
    // The database gives the ids, so the expected results are written as seeds and translated
    // through this map.
    std::map<qint64, int> seedOf;
    for (const Made& m : made) {
        RecordingDescription d = MakeDescription(QString::fromUtf8(m.unit), QString::fromUtf8(m.note));
        d.firstSample = m.first;
        d.lastSample = m.first;
        d.downloadedAt = m.downloaded;
        seedOf[Add(store, MakeListing(20, m.seed), d)] = m.seed;
    }
    using T = ArchiveFilter::Time;
    using O = ArchiveFilter::Order;
    // Lets a table row set only the fields in which it differs from the default filter.
    const auto filter = [](auto&& set) {
        ArchiveFilter f;
        set(f);
        return f;
    };
    // Expected seeds stand in the order of the answer. Seeds 3 and 6 are a pair for the wildcards:
    // read as LIKE patterns, 100% would also find "test_100x load", and t_1 would also find "TEST
    // 100% load" when case is ignored.
    const struct {
        const char* what;
        ArchiveFilter filter;
        std::vector<int> seeds;
    } cases[] = {
        {"all, newest first sample first, none last", {}, {6, 3, 2, 1, 4, 5}},
        {"oldest first", filter([](ArchiveFilter& f) { f.descending = false; }), {4, 1, 2, 3, 6, 5}},
        {"unit 1 is \"01\" and \"1\"", filter([](ArchiveFilter& f) { f.unit = 1; }), {2, 1}},
        {"unit 2", filter([](ArchiveFilter& f) { f.unit = 2; }), {3, 5}},
        {"January by first sample",
         filter([&](ArchiveFilter& f) {
             // A range takes in its start and leaves out its end, so January runs to 1 February.
             // Seed 4, one hour before the year's start, and seed 3 in February fall out, and so
             // does seed 5, which has no first sample.
             f.since = at(2026, 1, 1);
             f.until = at(2026, 2, 1);
         }),
         {2, 1}},
        {"until is left out", filter([&](ArchiveFilter& f) { f.until = at(2026, 1, 10); }), {4}},
        {"since is taken in", filter([&](ArchiveFilter& f) { f.since = at(2026, 2, 5); }), {6, 3}},
        {"by download, a zone's bound as its instant",
         filter([&](ArchiveFilter& f) {
             f.time = T::Downloaded;
             // Seed 4 was downloaded at 01:00 UTC that day. Taken as a bare clock reading, 09:00
             // would leave it out; as an instant it is 00:00 UTC and keeps it in.
             f.since = QDateTime(QDate(2026, 2, 6), QTime(9, 0), QTimeZone(9 * 3600));  // 00:00 UTC
             f.until = at(2026, 2, 7);
             f.order = O::Downloaded;
         }),
         {3, 4}},
        {"note, any case", filter([](ArchiveFilter& f) { f.noteContains = QStringLiteral("SHIPMENT abc"); }), {2, 1}},
        {"note, Japanese", filter([](ArchiveFilter& f) { f.noteContains = QStringLiteral("試験"); }), {4}},
        {"note, % and _ are plain characters",
         filter([](ArchiveFilter& f) { f.noteContains = QStringLiteral("100%"); }),
         {3}},
        {"note, _ is no wildcard", filter([](ArchiveFilter& f) { f.noteContains = QStringLiteral("t_1"); }), {6}},
        {"unit and note together",
         filter([](ArchiveFilter& f) {
             f.unit = 1;
             f.noteContains = QStringLiteral("-99");
         }),
         {2}},
        {"by unit, numbers first",
         filter([](ArchiveFilter& f) {
             // Sorting the texts would give 01, 02, 02, 1, 10, A1. By number it is 1, 1, 2, 2, 10,
             // then A1; equal units here come in the order they were added.
             f.order = O::Unit;
             f.descending = false;
         }),
         {1, 2, 3, 5, 6, 4}},
        {"by id, limited",
         filter([](ArchiveFilter& f) {
             // The limit cuts the list after sorting: the two highest ids are left, newest first.
             f.order = O::Id;
             f.limit = 2;
         }),
         {6, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = store.List(c.filter);
        ASSERT_TRUE(answer.ok()) << answer.problem.detail.toStdString();
        std::vector<int> seeds;
        for (const ArchiveEntry& e : answer.value) seeds.push_back(seedOf[e.id]);
        EXPECT_EQ(seeds, c.seeds);
    }
}

TEST_P(ArchiveStoreTest, NotesAndDeletes) {
    ArchiveStore store(location_);
    const qint64 id = Add(store, MakeListing(50), MakeDescription());
    ASSERT_FALSE(store.SetNote(id, QStringLiteral("Crate ÄB-7")));
    ArchiveFilter byNote;
    // A small ä has to find the stored Ä. SQLite's own LIKE and lower() fold only ASCII letters by
    // default, so a search that leaned on them would miss this note.
    byNote.noteContains = QStringLiteral("äb-7");
    auto found = store.List(byNote);
    ASSERT_TRUE(found.ok());
    ASSERT_EQ(found.value.size(), 1u);
    EXPECT_EQ(found.value[0].description.note, QStringLiteral("Crate ÄB-7"));

    // The archive holds one entry, so this id belongs to none.
    const qint64 missing = id + 1000;
    EXPECT_EQ(store.SetNote(missing, QStringLiteral("x")).fault, ArchiveFault::NotFound);
    EXPECT_EQ(store.Delete(missing).fault, ArchiveFault::NotFound);
    EXPECT_EQ(store.Get(missing).problem.fault, ArchiveFault::NotFound);
    EXPECT_EQ(store.Find(missing).problem.fault, ArchiveFault::NotFound);

    ASSERT_FALSE(store.Delete(id));
    EXPECT_EQ(store.Get(id).problem.fault, ArchiveFault::NotFound);
    EXPECT_TRUE(store.List({}).value.empty());
    // Deleting twice is reported, not passed over as already done.
    EXPECT_EQ(store.Delete(id).fault, ArchiveFault::NotFound);
}

TEST_P(ArchiveStoreTest, ADamagedEntryIsToldNotReturned) {
    const QByteArray listing = MakeListing(300);
    // qCompress puts the plain size in front as four big-endian bytes, followed by the zlib data.
    // The cases below each spoil a different part of that.
    const QByteArray packed = qCompress(listing);
    QByteArray flipped = packed;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5a);
    QByteArray bigger = packed;
    // Overwrites the size with one byte more than the data unpacks to.
    qToBigEndian<quint32>(quint32(listing.size() + 1), bigger.data());
    QByteArray other = listing;
    // This one unpacks without an error to the right size. Only comparing its content with the
    // entry's hash can tell that it is not the listing that was archived.
    other[100] = 'X';
    const struct {
        const char* what;
        QByteArray stored;
    } cases[] = {
        {"a flipped byte", flipped},
        {"another size in front", bigger},
        {"nothing", QByteArray("")},
        {"another listing of the same size", qCompress(other)},
    };
    ArchiveStore store(location_);
    const qint64 id = Add(store, listing, MakeDescription());
    RawConnection raw(location_);
    ASSERT_TRUE(raw.ok()) << raw.error().toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round overwrites what the one before left, so the cases do not depend on each
        // other. The recordings row is not touched, which is why Find still succeeds.
        ASSERT_TRUE(raw.Exec(QStringLiteral("UPDATE listings SET listing = ? WHERE recording_id = ?"), {c.stored, id}))
            << raw.error().toStdString();
        const auto got = store.Get(id);
        EXPECT_EQ(got.problem.fault, ArchiveFault::EntryDamaged);
        EXPECT_TRUE(got.value.listing.isEmpty());
        EXPECT_TRUE(store.Find(id).ok()) << "its description is still listed";
    }
    // With the recordings row still there, a missing listing is damage and not NotFound, which is
    // kept for ids without an entry.
    ASSERT_TRUE(raw.Exec(QStringLiteral("DELETE FROM listings WHERE recording_id = ?"), {id}));
    EXPECT_EQ(store.Get(id).problem.fault, ArchiveFault::EntryDamaged) << "a listing gone";
}

TEST_P(ArchiveStoreTest, ATooLargeListingIsRefused) {
    ArchiveStore store(location_);
    // One byte over the limit.
    const ArchiveReceipt r = store.Add(QByteArray(kMaxArchivedListingBytes + 1, 'x'), MakeDescription());
    EXPECT_EQ(r.result, ArchiveReceipt::Result::Failed);
    EXPECT_EQ(r.problem.fault, ArchiveFault::TooLarge);
    EXPECT_TRUE(store.List({}).value.empty());
}

// Traces the count of note edits that goes with each mark. Whoever copies a marked entry elsewhere
// reads the count with Pending and hands it back to ClearPending, so that a note changed in
// between is not lost.
TEST_P(ArchiveStoreTest, PendingMarksFollowNotes) {
    ArchiveStore store(location_);
    const ArchiveReceipt r = store.Add(MakeListing(40), MakeDescription(), /*markPending=*/true);
    ASSERT_EQ(r.result, ArchiveReceipt::Result::Added);
    const qint64 plain = Add(store, MakeListing(40, 9), MakeDescription());
    const auto pendingOf = [&store]() {
        std::map<qint64, int> out;
        for (const auto& p : store.Pending().value) out[p.id] = p.noteEdits;
        return out;
    };
    EXPECT_EQ(pendingOf(), (std::map<qint64, int>{{r.id, 0}}));
    EXPECT_TRUE(store.Find(r.id).value.pending);
    EXPECT_FALSE(store.Find(plain).value.pending);

    ASSERT_FALSE(store.SetNote(r.id, QStringLiteral("crate 4")));
    EXPECT_EQ(pendingOf(), (std::map<qint64, int>{{r.id, 1}}));
    // Succeeds without clearing: the count is 1 by now, and 0 stands for the state before the note
    // was set.
    ASSERT_FALSE(store.ClearPending(r.id, 0));  // the note changed since: it still waits
    EXPECT_EQ(pendingOf().count(r.id), 1u);
    ASSERT_FALSE(store.ClearPending(r.id, 1));
    EXPECT_TRUE(pendingOf().empty());

    // Adding it again with the mark marks it again.
    EXPECT_EQ(store.Add(MakeListing(40), MakeDescription(), true).result, ArchiveReceipt::Result::AlreadyThere);
    // The new mark starts again at 0, although this entry's note was edited under the earlier one.
    EXPECT_EQ(pendingOf(), (std::map<qint64, int>{{r.id, 0}}));
    // With true the mark starts at one edit, as if the note had been changed since.
    ASSERT_FALSE(store.MarkPending(plain, true));
    EXPECT_EQ(pendingOf(), (std::map<qint64, int>{{r.id, 0}, {plain, 1}}));
    EXPECT_EQ(store.MarkPending(plain + 1000, false).fault, ArchiveFault::NotFound);
    // The mark goes with its entry, so nothing is left waiting that can no longer be read.
    ASSERT_FALSE(store.Delete(r.id));
    EXPECT_EQ(pendingOf(), (std::map<qint64, int>{{plain, 1}}));
}

// Two programs (for PostgreSQL two PCs, each with its own file) archive the
// same recordings at the same moment into an archive neither has made yet.
TEST_P(ArchiveStoreTest, TwoWritersAtOnceMakeOneEntryEach) {
    constexpr int kRecordings = 25;
    Probe a(test::ProbeProgram(), ProbeArgs(QStringLiteral("pc-a")));
    Probe b(test::ProbeProgram(), ProbeArgs(QStringLiteral("pc-b")));
    // Both must be up before either gets its script, or the first could be through before the
    // second has started.
    ASSERT_EQ(a.Line(), QStringLiteral("ready"));
    ASSERT_EQ(b.Line(), QStringLiteral("ready"));
    QString script;
    for (int seed = 1; seed <= kRecordings; ++seed) script += QStringLiteral("gen 400 %1\n").arg(seed);
    // The whole script goes to each without waiting for answers, so the two work through the same
    // seeds side by side and not in turns.
    a.process().write(script.toUtf8());
    b.process().write(script.toUtf8());
    a.process().waitForBytesWritten(10000);
    b.process().waitForBytesWritten(10000);
    // The second word of an answer tells where the entry went: for PostgreSQL it must be the
    // server, not the PC's own file.
    const QString side = Lite() ? QStringLiteral("local") : QStringLiteral("server");
    int added = 0;
    std::set<qint64> ids;
    for (int seed = 1; seed <= kRecordings; ++seed) {
        SCOPED_TRACE(seed);
        // An answer has three words: added or already, the side, and the id.
        const QStringList fromA = a.Line().split(u' ');
        const QStringList fromB = b.Line().split(u' ');
        ASSERT_EQ(fromA.size(), 3) << fromA.join(u' ').toStdString();
        ASSERT_EQ(fromB.size(), 3) << fromB.join(u' ').toStdString();
        EXPECT_EQ(fromA[1], side);
        EXPECT_EQ(fromB[1], side);
        EXPECT_EQ(fromA[2], fromB[2]) << "both are told the one entry's id";
        added += (fromA[0] == u"added") + (fromB[0] == u"added");
        // The sum is 2 exactly when each answer is one of the two words; a failure in either makes
        // it less. That a recording was added once is left to the total after the loop.
        EXPECT_EQ((fromA[0] == u"added") + (fromB[0] == u"already") + (fromA[0] == u"already") + (fromB[0] == u"added"),
                  2);
        ids.insert(fromA[2].toLongLong());
    }
    EXPECT_EQ(added, kRecordings) << "each recording was added once";
    EXPECT_EQ(int(ids.size()), kRecordings);
    // For PostgreSQL this is the server's archive, the one both probes share.
    ArchiveStore store(location_);
    const auto all = store.List({});
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(int(all.value.size()), kRecordings);
}

// An archive as the program's first layout left it, with recordings in it.
void MakeFirstVersionArchive(RawConnection& raw, bool lite) {
    const QString id = lite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                            : QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    const QString blob = lite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA");
    // A fixed copy of the layout, written out so that it does not follow the store's current one.
    // It holds no pending marks and keeps the unit only as text; changed to match later layouts,
    // it would no longer test the upgrade.
    const QStringList steps = {
        QStringLiteral("CREATE TABLE archive_version (version INTEGER NOT NULL)"),
        QStringLiteral("INSERT INTO archive_version (version) VALUES (1)"),
        QStringLiteral(
            "CREATE TABLE recordings (id %1, content_hash TEXT NOT NULL UNIQUE,"
            " listing_size BIGINT NOT NULL, port TEXT NOT NULL, serial TEXT NOT NULL, model TEXT NOT NULL,"
            " unit TEXT NOT NULL, firmware TEXT NOT NULL, interval_text TEXT NOT NULL, sampling TEXT NOT NULL,"
            " threshold TEXT NOT NULL, options TEXT NOT NULL, counts_per_g INTEGER NOT NULL,"
            " first_sample TEXT, last_sample TEXT, sample_count BIGINT NOT NULL,"
            " irregular_count BIGINT NOT NULL, ending TEXT NOT NULL, origin TEXT NOT NULL,"
            " downloaded_at TEXT NOT NULL, pc_name TEXT NOT NULL, note TEXT NOT NULL,"
            " archived_at TEXT NOT NULL)")
            .arg(id),
        QStringLiteral("CREATE TABLE listings (recording_id BIGINT PRIMARY KEY REFERENCES recordings (id)"
                       " ON DELETE CASCADE, listing %1 NOT NULL)")
            .arg(blob),
        QStringLiteral("CREATE INDEX recordings_first_sample ON recordings (first_sample)"),
        QStringLiteral("CREATE INDEX recordings_downloaded_at ON recordings (downloaded_at)"),
    };
    for (const QString& s : steps) ASSERT_TRUE(raw.Exec(s)) << raw.error().toStdString();
    // One unit reads as a number and one does not, so the upgrade meets both kinds.
    const struct {
        int seed;
        const char* unit;
        const char* note;
    } rows[] = {{1, "03", "Crate ÄB-7"}, {2, "x", "spare"}};
    for (const auto& r : rows) {
        const QByteArray listing = MakeListing(100, r.seed);
        // The fixed times fit 100 samples 10 s apart: 99 steps are 990 s, or 16 min 30 s, from
        // 11:15:04 to 11:31:34.
        ASSERT_TRUE(raw.Exec(
            QStringLiteral("INSERT INTO recordings (content_hash, listing_size, port, serial, model, unit,"
                           " firmware, interval_text, sampling, threshold, options, counts_per_g, first_sample,"
                           " last_sample, sample_count, irregular_count, ending, origin, downloaded_at, pc_name, note,"
                           " archived_at) VALUES (?, ?, '/dev/ttyUSB0', '', '10', ?, 'ZORV', '10min', '16Hz', '10',"
                           " '{}', 10, '2012-01-17 11:15:04.000', '2012-01-17 11:31:34.000', 100, 0, 'complete',"
                           " 'window', '2026-03-04T05:06:07.089Z', 'pc', ?, '2026-03-04T05:06:08.000Z')"),
            {ListingHash(listing), qint64(listing.size()), QString::fromUtf8(r.unit), QString::fromUtf8(r.note)}))
            << raw.error().toStdString();
        // Finds the row by its hash, so no id has to be fetched in a way that differs between the
        // two databases.
        ASSERT_TRUE(raw.Exec(QStringLiteral("INSERT INTO listings (recording_id, listing)"
                                            " SELECT id, ? FROM recordings WHERE content_hash = ?"),
                             {qCompress(listing), ListingHash(listing)}))
            << raw.error().toStdString();
    }
}

TEST_P(ArchiveStoreTest, OpensAnArchiveOfTheFirstLayout) {
    {
        // The block closes this connection before the store opens the archive.
        RawConnection raw(location_);
        ASSERT_TRUE(raw.ok()) << raw.error().toStdString();
        MakeFirstVersionArchive(raw, Lite());
    }
    ArchiveStore store(location_);
    ASSERT_FALSE(store.Open());
    // Tells the version met on opening, not the one after the upgrade; the table itself is looked
    // at further down.
    EXPECT_EQ(store.FoundSchemaVersion(), 1);

    ArchiveFilter byUnit;
    // The old row has only the text "03", so finding it by the number 3 shows that the filter
    // works for rows from before the upgrade.
    byUnit.unit = 3;
    const auto unit3 = store.List(byUnit);
    ASSERT_TRUE(unit3.ok());
    ASSERT_EQ(unit3.value.size(), 1u);
    EXPECT_EQ(unit3.value[0].description.note, QStringLiteral("Crate ÄB-7"));
    ArchiveFilter byNote;
    byNote.noteContains = QStringLiteral("äb");
    EXPECT_EQ(store.List(byNote).value.size(), 1u);
    const auto got = store.Get(unit3.value[0].id);
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(got.value.listing, MakeListing(100, 1));
    EXPECT_EQ(got.value.entry.description.downloadedAt, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC));
    EXPECT_TRUE(store.Pending().value.empty());
    // The hash in the old row still identifies its listing, so archiving it again makes no second
    // entry.
    EXPECT_EQ(store.Add(MakeListing(100, 1), MakeDescription()).result, ArchiveReceipt::Result::AlreadyThere);
    EXPECT_EQ(store.Add(MakeListing(100, 3), MakeDescription()).result, ArchiveReceipt::Result::Added);

    RawConnection raw(location_);
    EXPECT_EQ(raw.Value(QStringLiteral("SELECT version FROM archive_version")).toInt(), ArchiveStore::kSchemaVersion);
    // A second store finds the current version, so the upgrade was saved and is not done again.
    ArchiveStore again(location_);
    ASSERT_FALSE(again.Open());
    EXPECT_EQ(again.FoundSchemaVersion(), ArchiveStore::kSchemaVersion);
}

TEST_P(ArchiveStoreTest, LeavesANewerArchiveAlone) {
    {
        // The store has to be closed before the version is changed and the file's bytes are taken,
        // so that nothing of its own is still to be written.
        ArchiveStore store(location_);
        Add(store, MakeListing(10), MakeDescription());
    }
    {
        RawConnection raw(location_);
        ASSERT_TRUE(raw.Exec(QStringLiteral("UPDATE archive_version SET version = 99")));
    }
    // Taken after the last deliberate change. A server database has no single file to compare, so
    // there the count of recordings at the end has to do.
    const QByteArray before = Lite() ? FileBytesOf(location_.path) : QByteArray();
    ArchiveStore store(location_);
    EXPECT_EQ(store.Open().fault, ArchiveFault::NewerVersion);
    // Going on after a failed Open gets the same answer for a write and for a read.
    EXPECT_EQ(store.Add(MakeListing(10, 5), MakeDescription()).problem.fault, ArchiveFault::NewerVersion);
    EXPECT_EQ(store.List({}).problem.fault, ArchiveFault::NewerVersion);
    if (Lite()) {
        // Every byte is compared, so a change in the file's header would show as well as one in
        // the tables.
        EXPECT_EQ(FileBytesOf(location_.path), before);
    }
    RawConnection raw(location_);
    EXPECT_EQ(raw.Value(QStringLiteral("SELECT count(*) FROM recordings")).toInt(), 1);
}

// A program killed while its transaction writes a recording: the archive
// then holds the entries committed before, whole, and nothing of the one cut.
TEST_P(ArchiveStoreTest, AWriterKilledMidWriteLeavesNoHalfEntry) {
    // Large and not compressible, so the SQLite write lasts long enough to be caught and spills
    // into the file before the commit.
    constexpr qsizetype kLarge = 24 * 1024 * 1024;
    const QByteArray kept = MakeListing(1000, 1);
    {
        ArchiveStore store(location_);
        Add(store, kept, MakeDescription());
    }
    std::optional<RawConnection> blocker;
    bool cutMidWrite = false;
    // The kill can come too late, so a round that missed the write is followed by another, up to
    // five. Each uses a seed of its own, and the loop ends with the first real cut.
    for (int round = 0; round < 5 && !cutMidWrite; ++round) {
        Probe writer(test::ProbeProgram(), ProbeArgs(QStringLiteral("pc-k")));
        ASSERT_EQ(writer.Line(), QStringLiteral("ready"));
        if (Lite()) {
            // Mid-write: the rollback journal exists and the file has grown
            // by pages of the new entry.
            const QString journal = location_.path + QStringLiteral("-journal");
            // Measured before the command is sent. Growth of more than a quarter of the listing, 6
            // MiB, shows that pages of the new entry are in the file.
            const qint64 size = QFileInfo(location_.path).size();
            writer.Send(QStringLiteral("noise %1 %2").arg(kLarge).arg(100 + round));
            QDeadlineTimer deadline(60000);
            while (!deadline.hasExpired() && writer.process().state() == QProcess::Running &&
                   !(QFileInfo::exists(journal) && QFileInfo(location_.path).size() > size + kLarge / 4)) {
                QThread::yieldCurrentThread();
            }
            writer.process().kill();
            ASSERT_TRUE(writer.process().waitForFinished(10000));
            // In SQLite's usual mode the commit deletes the journal. One that outlives the process
            // therefore means that the transaction had not ended.
            cutMidWrite = QFileInfo::exists(journal);
        } else {
            // Mid-write: the writer's INSERT waits for a lock the test holds
            // on the table; its transaction is open when it dies.
            blocker.emplace(location_);
            // A table lock lasts until its transaction ends, so without BEGIN it would be gone
            // before the writer came to it.
            ASSERT_TRUE(blocker->Exec(QStringLiteral("BEGIN")));
            // SHARE conflicts with the lock an INSERT takes but not with plain reads, so the
            // writer can still look into the table and stops only where it writes.
            ASSERT_TRUE(blocker->Exec(QStringLiteral("LOCK TABLE recordings IN SHARE MODE")));
            // 3 MiB is enough here, because the lock holds the writer up and not the size of the
            // data.
            writer.Send(QStringLiteral("noise %1 %2").arg(kLarge / 8).arg(100 + round));
            // A connection of its own, since the blocker is inside a transaction.
            RawConnection watcher(location_);
            cutMidWrite = test::WaitForALockWait(watcher, 60000);
            // The writer has to die before the ROLLBACK below. With the lock released first, it
            // could finish its INSERT and commit.
            writer.process().kill();
            ASSERT_TRUE(writer.process().waitForFinished(10000));
            ASSERT_TRUE(blocker->Exec(QStringLiteral("ROLLBACK")));
            // The server ends the dead writer's session and its transaction.
            QDeadlineTimer gone(30000);
            // Closed first, since the count below takes in every session on this database but the
            // watcher's own and would otherwise never reach zero.
            blocker.reset();
            while (!gone.hasExpired() &&
                   watcher.Value(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname ="
                                                " current_database() AND pid <> pg_backend_pid()"))
                           .toInt() > 0) {
                QThread::yieldCurrentThread();
            }
        }
    }
    ASSERT_TRUE(cutMidWrite) << "no round was cut in the middle of its write";

    // For SQLite, the first access after the kill finds the journal left behind and rolls the
    // half-written pages back. The checks from here on look at the result of that.
    ArchiveStore store(location_);
    const auto all = store.List({});
    ASSERT_TRUE(all.ok()) << all.problem.detail.toStdString();
    ASSERT_EQ(all.value.size(), 1u);
    const auto got = store.Get(all.value[0].id);
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(got.value.listing, kept);
    if (Lite()) {
        RawConnection raw(location_);
        EXPECT_EQ(raw.Value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
    // The cut write must leave no lock or state behind that keeps the next writer out.
    EXPECT_EQ(store.Add(MakeListing(1000, 2), MakeDescription()).result, ArchiveReceipt::Result::Added);
}

INSTANTIATE_TEST_SUITE_P(Archive, ArchiveStoreTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         BackendName);

}  // namespace
}  // namespace zorv
