// The recording archive: archiving a full download (72,020 records, the
// listing's CSV bytes), listing 10,000 archived recordings with a filter, and
// getting a full download's bytes back; as the front ends do it, a listed
// download archived and an archived one opened into the listing; on this
// PC's SQLite file and on a
// PostgreSQL server of the benchmark's own (tests/support/pg_test_server.sh;
// skipped with a note when it cannot start one).
//   build/bench/zorv_bench --benchmark_filter=Archive
#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "archive/ArchiveFixture.h"
#include "archive/ArchiveStore.h"
#include "archive/RecordingArchive.h"
#include "core/Listing.h"
#include "data/ListingArchive.h"
#include "data/ListingFile.h"

namespace zorv {
namespace {

constexpr int kRecords = 72020;
constexpr int kArchived = 10000;

const QByteArray& FullListing() {
    static const QByteArray listing = test::MakeListing(kRecords);
    return listing;
}

// The benchmark's PostgreSQL server, started at its first use and stopped
// when the program ends.
class BenchServer {
public:
    static BenchServer& Get() {
        static BenchServer server;
        return server;
    }
    bool ok() const { return !url_.isEmpty(); }
    const QString& why() const { return why_; }
    const QString& url() const { return url_; }
    ~BenchServer() {
        if (state_) Script({QStringLiteral("stop"), state_->path()});
    }

private:
    BenchServer() {
        state_ = std::make_unique<QTemporaryDir>();
        const auto url = Script({QStringLiteral("start"), state_->path()});
        if (url) {
            url_ = *url;
        } else {
            why_ = QStringLiteral("no PostgreSQL server could be started (Debian's postgresql)");
        }
    }
    static std::optional<QString> Script(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(ZORV_SOURCE_DIR "/tests/support/pg_test_server.sh"), args);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    std::unique_ptr<QTemporaryDir> state_;
    QString url_;
    QString why_;
};

// An empty archive of the kind the benchmark's argument names: 0 a SQLite
// file on this disk (beside the benchmark, as a user's data folder is),
// 1 a database on the PostgreSQL server.
class Where {
public:
    explicit Where(benchmark::State& st, bool forList = false)
        : dir_(forList && QDir(QStringLiteral("/dev/shm")).exists()
                   ? QStringLiteral("/dev/shm/zorv-archive-XXXXXX")
                   : QDir::currentPath() + QStringLiteral("/zorv-archive-XXXXXX")) {
        if (st.range(0) == 0) {
            location_.kind = ArchiveLocation::Kind::SQLite;
            location_.path = dir_.filePath(QStringLiteral("recordings.sqlite"));
            st.SetLabel("SQLite");
            return;
        }
        if (!BenchServer::Get().ok()) {
            st.SkipWithError(BenchServer::Get().why().toUtf8().constData());
            return;
        }
        scratch_.emplace(BenchServer::Get().url());
        if (!scratch_->ok()) {
            st.SkipWithError("no database on the PostgreSQL server");
            return;
        }
        location_ = scratch_->Location();
        st.SetLabel("PostgreSQL");
    }
    bool ok() const { return location_.kind == ArchiveLocation::Kind::SQLite || (scratch_ && scratch_->ok()); }
    const ArchiveLocation& location() const { return location_; }
    QString LocalPath(const QString& name) const { return dir_.filePath(name); }
    QString ServerUrl() const { return scratch_ ? scratch_->Url() : QString(); }
    // Filling thousands of entries with every commit flushed would take
    // minutes on PostgreSQL: the filling commits without waiting for the
    // server's disk, the measured calls as always.
    void FillQuickly(bool on) {
        if (!scratch_) return;
        test::RawConnection admin(*ParseArchiveLocation(BenchServer::Get().url()).location);
        admin.Exec(QStringLiteral("ALTER DATABASE %1 %2")
                       .arg(location_.database, on ? QStringLiteral("SET synchronous_commit = off")
                                                   : QStringLiteral("RESET synchronous_commit")));
    }

private:
    QTemporaryDir dir_;
    std::optional<test::ScratchDatabase> scratch_;
    ArchiveLocation location_;
};

// Another recording for each round: its header line differs.
void Vary(QByteArray& listing, int round) {
    listing[11] = char('0' + round % 10);
    listing[12] = char('0' + round / 10 % 10);
    listing[13] = char('0' + round / 100 % 10);
}

// Archiving a whole download: hash, compression and one committed
// transaction. Each round archives another recording (one header byte apart).
void BM_ArchiveFullDownload(benchmark::State& st) {
    Where where(st);
    if (!where.ok()) return;
    ArchiveStore store(where.location());
    if (store.Open()) {
        st.SkipWithError("the archive did not open");
        return;
    }
    QByteArray listing = FullListing();
    int round = 0;
    for (auto _ : st) {
        st.PauseTiming();
        Vary(listing, round++);
        st.ResumeTiming();
        const ArchiveReceipt r = store.Add(listing, test::MakeDescription());
        if (r.result != ArchiveReceipt::Result::Added) st.SkipWithError("not added");
    }
    st.counters["MB"] = double(listing.size()) / 1e6;
}
BENCHMARK(BM_ArchiveFullDownload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30);

// The same through the shared setup a lab PC has: this PC's file first,
// then the server, then the waiting mark cleared.
void BM_ArchiveFullDownloadShared(benchmark::State& st) {
    Where where(st);
    if (!where.ok()) return;
    if (st.range(0) == 0) {
        st.SkipWithError("the shared setup needs the server");
        return;
    }
    RecordingArchive archive(ResolveArchiveConfig(where.ServerUrl(), {}, where.LocalPath(QStringLiteral("pc.sqlite"))));
    QByteArray listing = FullListing();
    int round = 0;
    for (auto _ : st) {
        st.PauseTiming();
        Vary(listing, round++);
        st.ResumeTiming();
        const ArchiveReceipt r = archive.Add(listing, test::MakeDescription());
        if (r.result != ArchiveReceipt::Result::Added) st.SkipWithError("not added to the server");
    }
}
BENCHMARK(BM_ArchiveFullDownloadShared)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// Listing 10,000 archived recordings (of 20 units, notes "crate N"):
// one unit's recordings in a month (about 40 entries), a note that one in
// ten carries (1,000), and all of them (the worst case: 10,000 entries).
void BM_ArchiveList(benchmark::State& st) {
    Where where(st, /*forList=*/true);
    if (!where.ok()) return;
    where.FillQuickly(true);
    {
        ArchiveStore filler(where.location());
        for (int i = 0; i < kArchived; ++i) {
            RecordingDescription d = test::MakeDescription(
                QString::asprintf("%02d", 1 + i % 20), QStringLiteral("Crate %1").arg(i % 10 == 0 ? 7 : i % 97 + 100));
            d.firstSample = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(i) * 3600);
            d.lastSample = d.firstSample.addSecs(1800);
            if (filler.Add(test::MakeListing(4, i), d).result != ArchiveReceipt::Result::Added) {
                st.SkipWithError("filling failed");
                return;
            }
        }
    }
    where.FillQuickly(false);
    ArchiveStore store(where.location());
    ArchiveFilter filter;
    switch (st.range(1)) {
        case 0:
            filter.unit = 7;
            filter.since = QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
            filter.until = QDateTime(QDate(2026, 4, 1), QTime(0, 0), Qt::UTC);
            break;
        case 1:
            filter.noteContains = QStringLiteral("CRATE 7");
            break;
        default:
            break;
    }
    std::size_t found = 0;
    for (auto _ : st) {
        const auto answer = store.List(filter);
        if (!answer.ok()) st.SkipWithError("the list failed");
        found = answer.value.size();
        benchmark::DoNotOptimize(found);
    }
    st.counters["entries"] = double(found);
}
BENCHMARK(BM_ArchiveList)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"pg", "filter"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The full download added to `store`: its ID, or nothing (the benchmark
// skipped with the reason).
std::optional<qint64> AddFullListing(ArchiveStore& store, benchmark::State& st) {
    const ArchiveReceipt r = store.Add(FullListing(), test::MakeDescription());
    if (r.result == ArchiveReceipt::Result::Added) return r.id;
    st.SkipWithError("not added");
    return std::nullopt;
}

// Getting an archived full download back as its bytes: read, unpacked and
// checked against its hash.
void BM_ArchiveGetFullDownload(benchmark::State& st) {
    Where where(st);
    if (!where.ok()) return;
    ArchiveStore store(where.location());
    const std::optional<qint64> id = AddFullListing(store, st);
    if (!id) return;
    for (auto _ : st) {
        const auto got = store.Get(*id);
        if (!got.ok() || got.value.listing.size() != FullListing().size()) st.SkipWithError("not read back");
        benchmark::DoNotOptimize(got.value.listing.constData());
    }
}
BENCHMARK(BM_ArchiveGetFullDownload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30);

// What the window and the tool do when a download has been listed: the
// listing's file bytes written, its samples described, the recording added
// (this PC's file; with the server, the shared setup a lab PC has).
void BM_ArchiveListedDownload(benchmark::State& st) {
    Where where(st);
    if (!where.ok()) return;
    const ArchiveConfig config =
        st.range(0) == 0 ? ResolveArchiveConfig({}, {}, where.location().path)
                         : ResolveArchiveConfig(where.ServerUrl(), {}, where.LocalPath(QStringLiteral("pc.sqlite")));
    RecordingArchive archive(config);
    QByteArray bytes = FullListing();
    Listing listing;
    int round = 0;
    for (auto _ : st) {
        st.PauseTiming();
        Vary(bytes, round++);
        LoadedListing loaded = ReadListingBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        listing.ReplaceAll(std::move(loaded.recording), loaded.finalLineEnd);
        st.ResumeTiming();
        RecordingDescription d = test::MakeDescription();
        DescribeSamples(listing.Data(), d);
        const ArchiveReceipt r = archive.Add(ListingFileBytes(listing), d);
        if (r.result != ArchiveReceipt::Result::Added) st.SkipWithError("not added");
    }
}
BENCHMARK(BM_ArchiveListedDownload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// "開く" in the recordings window: an archived full download read back,
// checked, and made the listing (its samples read from their lines).
void BM_ArchiveOpenIntoListing(benchmark::State& st) {
    Where where(st);
    if (!where.ok()) return;
    ArchiveStore store(where.location());
    const std::optional<qint64> id = AddFullListing(store, st);
    if (!id) return;
    Listing listing;
    for (auto _ : st) {
        const auto got = store.Get(*id);
        if (!got.ok()) st.SkipWithError("not read back");
        const QByteArray& bytes = got.value.listing;
        LoadedListing loaded = ReadListingBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        listing.ReplaceAll(std::move(loaded.recording), loaded.finalLineEnd);
        if (listing.Data().SampleCount() != std::size_t(kRecords)) st.SkipWithError("not every sample");
    }
}
BENCHMARK(BM_ArchiveOpenIntoListing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace zorv
