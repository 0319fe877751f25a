// This PC's archive file when the file or its disk fail: a damaged file, a
// read-only folder, a full disk. The program is told, keeps what it has and
// goes on; the file is never made worse.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "ArchiveFixture.h"
#include "archive/RecordingArchive.h"

namespace zorv {
namespace {

using test::FileBytesOf;
using test::MakeDescription;
using test::MakeListing;
using test::Probe;

// WriteOnly truncates, so an existing file is replaced. A short write counts as failure too, and
// the QFile closes on return, before anyone reads the path back.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Mount namespaces of an unprivileged user: a read-only folder and a small
// disk of the test's own, for root and for anyone else alike.
bool NamespacesAvailable() {
    QProcess p;
    // Tries the same unshare flags the tests below use: -r maps the caller to root, which mount
    // asks for, and -m gives private mounts. If unshare cannot be started, waitForFinished returns
    // false, so the tests skip instead of failing.
    p.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST(ArchiveFaults, ADamagedFileIsToldAndLeftAsItIs) {
    // The length 16 takes in the literal's terminating NUL: 15 characters plus that byte make
    // SQLite's full header string. The file therefore starts like a database and turns to noise
    // after it.
    QByteArray headed("SQLite format 3", 16);
    headed += test::NoiseListing(8192, 3);
    const struct {
        const char* what;
        QByteArray bytes;  // empty: another program's SQLite database
    } cases[] = {
        {"noise", test::NoiseListing(8192, 7)},       {"a CSV file", MakeListing(50)},
        {"zeros", QByteArray(16384, '\0')},           {"a SQLite header and noise", headed},
        {"another program's database", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("recordings.sqlite"));
        // This one is a well-formed database, so opening it and reading its schema succeed; only
        // its foreign table sets it apart. The raw connection ends with this block, before the
        // bytes are read for comparison.
        if (c.bytes.isEmpty()) {
            ArchiveLocation at;
            at.path = path;
            test::RawConnection raw(at);
            ASSERT_TRUE(raw.Exec(QStringLiteral("CREATE TABLE orders (id INTEGER, item TEXT)")));
            ASSERT_TRUE(raw.Exec(QStringLiteral("INSERT INTO orders VALUES (1, 'logger')")));
        } else {
            ASSERT_TRUE(WriteFile(path, c.bytes));
        }
        const QByteArray before = FileBytesOf(path);
        {
            // The inner scope destroys the archive before the file is compared, so whatever
            // closing it might write is caught as well.
            RecordingArchive archive(ResolveArchiveConfig({}, {}, path));
            const ArchiveReceipt r = archive.Add(MakeListing(10), MakeDescription());
            EXPECT_EQ(r.result, ArchiveReceipt::Result::Failed);
            EXPECT_EQ(r.problem.fault, ArchiveFault::Damaged) << r.problem.detail.toStdString();
            EXPECT_EQ(archive.List({}).problem.fault, ArchiveFault::Damaged);
            EXPECT_EQ(archive.Get(ArchiveSide::Local, 1).problem.fault, ArchiveFault::Damaged);
        }
        EXPECT_EQ(FileBytesOf(path), before);
        // The folder listing would show a journal, a renamed copy or a fresh archive left beside
        // the file, which comparing its bytes alone would miss.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("recordings.sqlite")});
    }
}

TEST(ArchiveFaults, AReadOnlyFolderIsToldAndKeepsItsArchive) {
    if (!NamespacesAvailable()) GTEST_SKIP() << "no user and mount namespaces for a read-only folder";
    const struct {
        const char* what;
        bool archiveThere;
    } cases[] = {{"an archive there", true}, {"no archive yet", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("recordings.sqlite"));
        qint64 id = 0;
        if (c.archiveThere) {
            RecordingArchive archive(ResolveArchiveConfig({}, {}, path));
            // The archive is closed at the end of this block, so the bytes read next and the
            // probe's view are of a finished file.
            id = archive.Add(MakeListing(30), MakeDescription()).id;
            ASSERT_GT(id, 0);
        }
        const QByteArray before = FileBytesOf(path);
        // The folder, bound read-only onto itself in a namespace of the probe's.
        Probe probe(
            test::ProbeProgram(), {path},
            {QStringLiteral("unshare"), QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
             QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,ro,bind \"$1\" && shift && exec \"$@\""),
             QStringLiteral("sh"), dir.path()});
        // The shell steps are chained with &&, so the probe starts only if both mounts worked; a
        // failed mount shows up here as a missing "ready". The mount exists only in the probe's
        // namespace, so this process can still read the folder and remove it.
        ASSERT_EQ(probe.Line(), QStringLiteral("ready"));
        EXPECT_EQ(probe.Ask(QStringLiteral("gen 30 2")), QStringLiteral("failed read_only none"));
        if (c.archiveThere) {
            // MakeListing gives the same bytes for the same arguments, so the expected hash is
            // computed here afresh.
            EXPECT_EQ(probe.Ask(QStringLiteral("list")),
                      QStringLiteral("entries local 1 %1:%2").arg(id).arg(ListingHash(MakeListing(30))));
            EXPECT_EQ(probe.Ask(QStringLiteral("get local %1").arg(id)),
                      QStringLiteral("got %1 %2").arg(ListingHash(MakeListing(30))).arg(MakeListing(30).size()));
            EXPECT_EQ(probe.Ask(QStringLiteral("note local %1 crate 9").arg(id)), QStringLiteral("failed read_only"));
        }
        // Closing its input lets the probe end by itself; exit code 0 then shows the refused
        // writes did not bring it down.
        probe.process().closeWriteChannel();
        ASSERT_TRUE(probe.process().waitForFinished(10000));
        EXPECT_EQ(probe.process().exitCode(), 0);
        EXPECT_EQ(FileBytesOf(path), before);
        // Without an archive beforehand, the refused add must not leave a new file either.
        EXPECT_EQ(QFile::exists(path), c.archiveThere);
    }
}

TEST(ArchiveFaults, AFullDiskIsToldAndLosesNothingElse) {
    if (!NamespacesAvailable()) GTEST_SKIP() << "no user and mount namespaces for a small disk";
    QTemporaryDir dir;
    // A disk of 2 MiB of the probe's own: the archive fills it.
    Probe probe(test::ProbeProgram(), {dir.filePath(QStringLiteral("recordings.sqlite"))},
                {QStringLiteral("unshare"), QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount -t tmpfs -o size=2m tmpfs \"$1\" && shift && exec \"$@\""), QStringLiteral("sh"),
                 dir.path()});
    // The tmpfs covers the folder only inside the probe's namespace. This process cannot see the
    // archive there, so the checks rest on the probe's answers.
    ASSERT_EQ(probe.Line(), QStringLiteral("ready"));
    const QString first = ListingHash(MakeListing(2000, 1));
    EXPECT_EQ(probe.Ask(QStringLiteral("gen 2000 1")), QStringLiteral("added local 1"));
    // 4000000 bytes cannot fit in 2 MiB (2097152 bytes), and noise hardly compresses, so the write
    // must run out of space.
    EXPECT_EQ(probe.Ask(QStringLiteral("noise 4000000 2")), QStringLiteral("failed full none"));
    // Only the first entry is listed, so the failed add left no partial one.
    EXPECT_EQ(probe.Ask(QStringLiteral("list")), QStringLiteral("entries local 1 1:%1").arg(first));
    EXPECT_EQ(probe.Ask(QStringLiteral("get local 1")),
              QStringLiteral("got %1 %2").arg(first).arg(MakeListing(2000, 1).size()));
    // What the failed write took is given back: a smaller recording fits.
    EXPECT_EQ(probe.Ask(QStringLiteral("gen 2000 3")), QStringLiteral("added local 2"));
}

}  // namespace
}  // namespace zorv
