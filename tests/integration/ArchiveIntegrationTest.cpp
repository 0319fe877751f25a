// The recording archive from both front ends against the virtual logger:
// every download is archived without the user saving anything, before any
// message about it; the tool's archive commands find, show, annotate and
// export it; the same recording from the window and from the tool is one
// entry; and an archive that cannot be written is told while the listing
// still reaches its file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>

#include "data/ListingFile.h"
#include "integration/LoggerFixture.h"
#include "platform/SysfsPortCatalog.h"
#include "support/ArchiveLook.h"
#include "support/ScriptedFileDialog.h"
#include "ui/data/DownloadArchiving.h"
#include "ui/data/ListingFiles.h"
#include "ui/data/RecordingsWindow.h"

namespace zorv::test {
namespace {

// The outcome of one run of the tool. A status of -1 covers a run that did not start, did not
// finish in time or crashed, so a check for 0 or 1 fails on it.
struct ZorvResult {
    int status = -1;
    QString out, err;
};

// Runs a program to its end and collects its exit code and both outputs. The default environment
// is read anew at each call, so a ZORV_ARCHIVE set earlier with qputenv reaches the tool. The
// program can be replaced to wrap the tool in another command, as the full-disk test does with
// unshare.
ZorvResult Zorv(const QString& root, const QStringList& args, const QString& dir,
                const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                const QString& program = QStringLiteral(ZORV_CLI_EXE)) {
    QProcess zorv;
    QProcessEnvironment e = env;
    // Inserted last, so the root given by the caller wins over one in the passed environment. It
    // decides which virtual logger the tool finds.
    e.insert(QStringLiteral("ZORV_SYSROOT"), root);
    zorv.setProcessEnvironment(e);
    zorv.setWorkingDirectory(dir);
    zorv.start(program, args);
    ZorvResult run;
    // After 60 seconds the result keeps its -1 and empty texts, and QProcess kills the child when
    // it goes out of scope.
    if (!zorv.waitForFinished(60000)) return run;
    run.status = zorv.exitStatus() == QProcess::NormalExit ? zorv.exitCode() : -1;
    run.out = QString::fromUtf8(zorv.readAllStandardOutput());
    run.err = QString::fromUtf8(zorv.readAllStandardError());
    return run;
}

// A file that cannot be opened reads as empty, so a line count taken from it is 0.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Message boxes that note how many recordings the archive held when each
// message was shown.
class WatchingDialogs : public RecordingDialogs {
public:
    // Asked at each message for the number of archived recordings. When it is unset, -1 is noted
    // instead, which suits a test whose archive cannot be read.
    std::function<int()> archived;
    std::vector<int> archivedAtMessage;
    void ShowMessage(const QString& text) override {
        // Counted before the base class handles the message, so the entry tells what the archive
        // held at the moment the user would see the text.
        archivedAtMessage.push_back(archived ? archived() : -1);
        RecordingDialogs::ShowMessage(text);
    }
};

// Gives each test a fresh archive in a temporary folder and two loggers with equal settings: the
// inherited one for the window, cliLogger for the tool. Equal settings make both yield the same
// recording, which is what the one-entry checks rest on.
class ArchiveIntegration : public LoggerFixture {
protected:
    // Virtual so that a derived fixture can add settings. A count of 250 gives a listing of 252
    // lines, the two header lines included.
    virtual QStringList Settings() const { return {"start 2026/03/04 05:06:00", "count 250", "unit 7"}; }
    void BeforeStart() override {
        for (VirtualLogger* l : {&logger, &cliLogger})
            for (const QString& s : Settings()) l->Control("set " + s);
        // The unit is the last of the base settings, so seeing it in both loggers is taken as the
        // sign that those before it have arrived. A setting appended by a derived fixture needs a
        // wait of its own.
        ASSERT_TRUE(WaitUntil([&] { return logger.State("unit") == "7" && cliLogger.State("unit") == "7"; }));
    }
    // Builds the window itself, because it has to be given the watching message boxes. Both
    // loggers must have started before BeforeStart sends them settings, and ZORV_ARCHIVE must be
    // set before the window first uses its archive.
    void SetUp() override {
        ASSERT_TRUE(cliLogger.Started());
        ASSERT_TRUE(work.isValid());
        archivePath = work.filePath(QStringLiteral("recordings.sqlite"));
        saved = qgetenv("ZORV_ARCHIVE");
        qputenv("ZORV_ARCHIVE", archivePath.toUtf8());
        // The fixture's window, with message boxes that watch the archive.
        ASSERT_TRUE(logger.Started());
        BeforeStart();
        catalog = std::make_unique<SysfsPortCatalog>(logger.Root().toStdString());
        // Reads the archive afresh at each message, so the count shows what is really stored and
        // not what the window believes.
        watching.archived = [this] { return int(Entries().size()); };
        form = std::make_unique<TForm1>(TForm1::Dependencies{
            port, *catalog, watching, [] { return QDateTime::currentDateTime(); }, [] { return QSize(1280, 1024); }});
        ASSERT_TRUE(ConnectedAndIdle());
    }
    // The window goes first because it refers to the message boxes, which belong to this class and
    // are destroyed before the inherited members. Errors it raises while closing are still caught
    // by the check after it.
    void TearDown() override {
        form.reset();
        EXPECT_TRUE(watching.errors.isEmpty()) << watching.errors.join('\n').toStdString();
        qputenv("ZORV_ARCHIVE", saved);
    }

    // The archive's entries as a fresh reader sees them.
    std::vector<Look> Entries() {
        // A problem while reading fails the test, so an empty result really means an empty
        // archive.
        QString problem;
        std::vector<Look> looks = LookInto(archivePath, &problem);
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        return looks;
    }
    // The click only starts the download. It counts as done when the link has left download mode,
    // the list is visible and the archive's thread is idle; without the last condition a test
    // could count entries before the recording is stored. False means 60 seconds were not enough.
    bool WindowDownload() {
        ui().Button30->click();
        // Listed, and archived on the archive's thread.
        return WaitUntil(
            [&] {
                return !form->Session().Modes().In(LinkMode::Download) && !ui().Memo1->isHidden() &&
                       form->Archiving().Idle();
            },
            60000);
    }

    // A logger of its own for the tool, so its downloads do not disturb the window's connection to
    // the inherited one.
    VirtualLogger cliLogger;
    QTemporaryDir work;
    QString archivePath;
    QByteArray saved;
    WatchingDialogs watching;
};

// "取得": the recording is in the archive before the first message about it
// ("時間不整合"), with the description of the logger and the samples; a second
// download of the same recording is the same entry.
class ArchivedIrregularRecording : public ArchiveIntegration {
    // One irregular record makes the window show a message, which the test needs as the moment to
    // compare the archiving with.
    QStringList Settings() const override { return ArchiveIntegration::Settings() << "irregular repeat:40"; }
};

TEST_F(ArchivedIrregularRecording, WindowDownloadIsArchivedBeforeAnyMessage) {
    // The fixture waited for the unit, which is sent before this setting, so its arrival has to be
    // checked separately.
    ASSERT_TRUE(WaitUntil([&] { return logger.State("irregular") == "repeat:40"; }));
    ASSERT_TRUE(WindowDownload());
    // Without a message there is no first count to look at, and front() on an empty vector would
    // be undefined.
    ASSERT_FALSE(watching.messages.isEmpty()) << "the irregular record is told";
    EXPECT_EQ(watching.archivedAtMessage.front(), 1) << "archived before the message";

    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    const Look& d = entries[0];
    EXPECT_EQ(d.unit, QStringLiteral("07"));
    EXPECT_EQ(d.model, ui().ComboBox5->currentText());
    EXPECT_FALSE(d.firmware.isEmpty());
    EXPECT_TRUE(d.port.endsWith(QStringLiteral("ttyUSB0"))) << d.port.toStdString();
    EXPECT_EQ(d.samples, 250);
    // Irregular records are counted apart: the samples stay at the 250 that were set.
    EXPECT_EQ(d.irregular, 1);
    EXPECT_EQ(d.countsPerG, 10);
    EXPECT_EQ(d.end, QStringLiteral("complete"));
    EXPECT_EQ(d.origin, QStringLiteral("window"));
    EXPECT_EQ(d.firstSample.date(), QDate(2026, 3, 4));
    EXPECT_FALSE(d.interval.isEmpty());
    // Compared with the window's own lines joined as a listing file has them, so both the header
    // and the line ends must match.
    EXPECT_EQ(ListingOf(archivePath, d.id), QByteArray::fromStdString(JoinListingLines(form->Memo1().Lines())))
        << "the bytes its file would hold";

    // A second download brings the same content, so the archive has to recognise it and add
    // nothing.
    ASSERT_TRUE(WindowDownload());
    EXPECT_EQ(Entries().size(), 1u) << "the same recording again is one entry";
}

// `zorv download` archives as the window does: the tool's and the window's
// download of the same recording are one entry, and the archive commands find,
// annotate, show and export it; --no-archive leaves a download out.
TEST_F(ArchiveIntegration, ToolAndWindowShareOneEntryAndTheToolFindsIt) {
    const QString dir = work.path();
    // The tool goes first so that the entry's origin is "tool". The window's later download must
    // then find this entry although it comes from another logger and another program.
    const ZorvResult download = Zorv(cliLogger.Root(), {"download", "-o", "tool.csv"}, dir);
    ASSERT_EQ(download.status, 0) << download.err.toStdString();
    EXPECT_EQ(download.err, QString()) << "nothing to tell when the archive took it";
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].origin, QStringLiteral("tool"));

    ASSERT_TRUE(WindowDownload());
    EXPECT_EQ(Entries().size(), 1u) << "the window's download of the same recording";
    // A recording that is already archived is no reason for a message in the window.
    EXPECT_TRUE(watching.messages.isEmpty()) << watching.messages.join('\n').toStdString();

    // The note is given as two arguments; the tool joins them with a space, so "crate 9" is what
    // the list shows below.
    const ZorvResult note = Zorv(cliLogger.Root(), {"archive", "note", "1", "crate", "9"}, dir);
    ASSERT_EQ(note.status, 0) << note.err.toStdString();
    // Filters with the number of entries they should find. Unit 7 finds the stored "07", notes
    // match whatever the case of the letters, and both date limits include their own day: since
    // and until 2026-03-04 still finds the recording that starts at 05:06 that day. The days are
    // those of the recording, not of the download.
    const struct {
        QStringList filter;
        int found;
    } lists[] = {{{}, 1},
                 {{"--unit", "7"}, 1},
                 {{"--unit", "3"}, 0},
                 {{"--note", "CRATE 9"}, 1},
                 {{"--note", "crate 8"}, 0},
                 {{"--since", "2026-03-04", "--until", "2026-03-04"}, 1},
                 {{"--since", "2026-03-05"}, 0},
                 {{"--until", "2026-03-03"}, 0}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.filter.join(u' ').toStdString());
        const ZorvResult list = Zorv(cliLogger.Root(), QStringList{"archive", "list", "--json"} + l.filter, dir);
        ASSERT_EQ(list.status, 0) << list.err.toStdString();
        const QJsonArray array = QJsonDocument::fromJson(list.out.toUtf8()).array();
        ASSERT_EQ(array.size(), l.found) << list.out.toStdString();
        // With no match the array is empty and has no first object to examine; the size check
        // above has covered that case.
        if (l.found) {
            const QJsonObject o = array[0].toObject();
            EXPECT_EQ(o["id"].toString(), QStringLiteral("1"));
            EXPECT_EQ(o["unit"].toString(), QStringLiteral("07"));
            EXPECT_EQ(o["samples"].toInt(), 250);
            EXPECT_EQ(o["note"].toString(), QStringLiteral("crate 9"));
            EXPECT_TRUE(o["complete"].toBool());
        }
    }
    const ZorvResult table = Zorv(cliLogger.Root(), {"archive", "list"}, dir);
    EXPECT_TRUE(table.out.startsWith(QStringLiteral("ID  DOWNLOADED"))) << table.out.toStdString();
    EXPECT_TRUE(table.out.contains(QStringLiteral("crate 9"))) << table.out.toStdString();
    const ZorvResult show = Zorv(cliLogger.Root(), {"archive", "show", "1"}, dir);
    EXPECT_TRUE(show.out.contains(QStringLiteral("Samples:       250"))) << show.out.toStdString();

    const ZorvResult exported = Zorv(cliLogger.Root(), {"archive", "export", "1", "-o", "again.csv"}, dir);
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    // tool.csv was written by the download itself, so the export must give back the original file
    // byte for byte.
    EXPECT_EQ(Bytes(work.filePath("again.csv")), Bytes(work.filePath("tool.csv")));
    const ZorvResult analysis =
        Zorv(cliLogger.Root(), {"archive", "export", "1", "--format", "analysis", "-o", "-"}, dir);
    ASSERT_EQ(analysis.status, 0) << analysis.err.toStdString();
    EXPECT_TRUE(analysis.out.startsWith(QStringLiteral("time,x_g,y_g,z_g,temperature_c")))
        << analysis.out.left(80).toStdString();
    // One heading line and 250 samples make 251 line ends.
    EXPECT_EQ(analysis.out.count(u'\n'), 251);

    // The window's download joined entry 1, so number 2 does not exist. The tool answers with
    // status 1 and a reason on its error output.
    const ZorvResult missing = Zorv(cliLogger.Root(), {"archive", "show", "2"}, dir);
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("no archived recording has that number")))
        << missing.err.toStdString();

    // A different length makes this a different recording. Left at 250 it would match entry 1, and
    // the count would stay at 1 even if --no-archive were ignored.
    cliLogger.Control("set count 120");
    ASSERT_TRUE(WaitUntil([&] { return cliLogger.State("count") == "120"; }));
    const ZorvResult skipped = Zorv(cliLogger.Root(), {"download", "--no-archive", "-o", "skipped.csv"}, dir);
    ASSERT_EQ(skipped.status, 0) << skipped.err.toStdString();
    EXPECT_TRUE(QFile::exists(work.filePath("skipped.csv")));
    EXPECT_EQ(Entries().size(), 1u) << "--no-archive";

    // Saved listings from before the archive: one already in it, one new.
    const ZorvResult import = Zorv(cliLogger.Root(), {"archive", "import", "tool.csv", "skipped.csv"}, dir);
    // A listing that is already archived is not a failure: the status is 0 and the line names the
    // existing entry. The number of the new entry is left open in the pattern.
    ASSERT_EQ(import.status, 0) << import.err.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^tool.csv: already archived as 1\nskipped.csv: archived as \\d+\n$"))
                    .match(import.out)
                    .hasMatch())
        << import.out.toStdString();
    ASSERT_EQ(Entries().size(), 2u);
    QFile notListing(work.filePath("notes.txt"));
    ASSERT_TRUE(notListing.open(QIODevice::WriteOnly));
    notListing.write("shipment 12\r\n");
    notListing.close();
    // A text without records is refused with status 1 and leaves the two entries as they were.
    const ZorvResult refused = Zorv(cliLogger.Root(), {"archive", "import", "notes.txt"}, dir);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("holds no records"))) << refused.err.toStdString();
    EXPECT_EQ(Entries().size(), 2u);
}

// A listing file loaded into the window: asked once whether loaded files go
// into the archive, the answer remembered.
TEST_F(ArchiveIntegration, LoadedFilesAreArchivedWhenTheUserSaidSo) {
    // The answer is kept in the user's settings and outlives a window, so it is removed here to
    // make the first load ask.
    QSettings(QStringLiteral("zorv-updater"), QStringLiteral("zorv-updater"))
        .remove(QLatin1StringView(DownloadArchiving::kAddLoadedFilesKey));
    const QString dir = work.path();
    // Three lengths make three different recordings, and --no-archive keeps the archive empty
    // until the window loads the files.
    for (const char* count : {"30", "40", "50"}) {
        cliLogger.Control(QStringLiteral("set count %1").arg(QLatin1String(count)));
        ASSERT_TRUE(WaitUntil([&] { return cliLogger.State("count") == QLatin1String(count); }));
        const QString name = QStringLiteral("r%1.csv").arg(QLatin1String(count));
        ASSERT_EQ(Zorv(cliLogger.Root(), {"download", "--no-archive", "-o", name}, dir).status, 0);
    }
    ScriptedFileDialog save, open;
    form->Files().UseDialogs(save, open);
    watching.confirmAnswer = false;
    open.answers << work.filePath("r30.csv");
    ui().Button11->click();
    EXPECT_EQ(watching.questions.size(), 1);
    // 30 records and the two header lines.
    EXPECT_EQ(form->Memo1().Count(), 32u) << "loaded whatever the answer";
    EXPECT_TRUE(Entries().empty()) << "the user said no";
    // Another file under the same answer: no second question, and still nothing archived.
    open.answers << work.filePath("r40.csv");
    ui().Button11->click();
    EXPECT_EQ(watching.questions.size(), 1) << "asked once";
    EXPECT_TRUE(Entries().empty());

    // Forgets the "no", so that the next load asks again and can be answered with "yes".
    QSettings(QStringLiteral("zorv-updater"), QStringLiteral("zorv-updater"))
        .remove(QLatin1StringView(DownloadArchiving::kAddLoadedFilesKey));
    watching.confirmAnswer = true;
    // Opened before the files are loaded, so its rows can only appear if the window follows the
    // archive by itself.
    form->ShowRecordings();  // open meanwhile: what is archived shows in it
    ASSERT_EQ(form->Recordings().ui.TableRecordings->rowCount(), 0);
    open.answers << work.filePath("r50.csv") << work.filePath("r40.csv");
    ui().Button11->click();
    ui().Button11->click();
    // One question from each half of the test: the second file loaded after the "yes" is archived
    // without asking.
    EXPECT_EQ(watching.questions.size(), 2);
    EXPECT_EQ(form->Recordings().ui.TableRecordings->rowCount(), 2);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].origin, QStringLiteral("file"));
    // Downloads are stored as "complete"; for a loaded file the end of the download is not known.
    EXPECT_EQ(entries[0].end, QStringLiteral("unknown"));
    EXPECT_EQ(entries[0].hash.size(), 64);
    QByteArrayList kept;
    for (const Look& e : entries) kept << ListingOf(archivePath, e.id);
    // Sorted by size so that the check does not depend on the order of the entries: 40 records
    // make a shorter file than 50, so r40.csv comes first.
    std::sort(kept.begin(), kept.end(), [](const QByteArray& a, const QByteArray& b) { return a.size() < b.size(); });
    EXPECT_EQ(kept, (QByteArrayList{Bytes(work.filePath("r40.csv")), Bytes(work.filePath("r50.csv"))}))
        << "the files' own bytes";
}

// An archive that cannot be written: the user is told, the listing reaches
// its file (the tool) or stays in the window to be saved, and a damaged
// archive file is left exactly as it was.
TEST_F(ArchiveIntegration, AnArchiveThatCannotBeWrittenIsToldAndTheListingIsKept) {
    const QString dir = work.path();
    // The archives used here are not the one at archivePath, so counting its entries at each
    // message would say nothing.
    watching.archived = {};
    // An ordinary file with this name stops a folder from being created there, and so the archive
    // path beneath it.
    QFile blocker(work.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("a file where the archive's folder would be");
    blocker.close();
    QFile damaged(work.filePath("damaged.sqlite"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Bytes that do not begin with the SQLite file header, so the file exists but cannot be opened
    // as a database.
    damaged.write(QByteArray(8192, '\x5a'));
    damaged.close();
    // Kept for the comparison at the end, after both the tool and the window have tried the file.
    const QByteArray damagedBytes = Bytes(work.filePath("damaged.sqlite"));
    const struct {
        const char* what;
        QString location;
        const char* told;
    } cases[] = {
        {"a damaged file", work.filePath("damaged.sqlite"), "damaged"},
        {"a folder that cannot be made", work.filePath("blocker/recordings.sqlite"), "cannot be made or opened"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before both runs: the tool inherits it, and the new window below reads it when it
        // first needs its archive.
        qputenv("ZORV_ARCHIVE", c.location.toUtf8());
        const QString file = QStringLiteral("tool%1.csv").arg(++n);
        const ZorvResult run = Zorv(cliLogger.Root(), {"download", "-o", file}, dir);
        // The listing was saved, so the run succeeds. The archive's trouble goes to the error
        // output, and the standard output still holds just the file name.
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, file + u'\n');
        EXPECT_TRUE(run.err.contains(QLatin1String(c.told))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("The listing itself is kept"))) << run.err.toStdString();
        // 250 records and two header lines, each with its line end.
        EXPECT_EQ(Bytes(work.filePath(file)).count('\n'), 252);

        // The window's archive is opened at its first use: a window of its own.
        form.reset();
        form = std::make_unique<TForm1>(TForm1::Dependencies{
            port, *catalog, watching, [] { return QDateTime::currentDateTime(); }, [] { return QSize(1280, 1024); }});
        ASSERT_TRUE(ConnectedAndIdle());
        // Removes the previous case's message, so that exactly one is left to expect from this
        // download.
        watching.messages.clear();
        ASSERT_TRUE(WindowDownload());
        ASSERT_EQ(watching.messages.size(), 1);
        EXPECT_TRUE(watching.messages[0].contains(QLatin1String(c.told))) << watching.messages[0].toStdString();
        EXPECT_EQ(form->Memo1().Count(), 252u) << "the listing is in the window";
    }
    EXPECT_EQ(Bytes(work.filePath("damaged.sqlite")), damagedBytes) << "left untouched";
}

// Mount namespaces of an unprivileged user: a read-only folder and a small
// disk of the test's own for one run of the tool.
bool NamespacesAvailable() {
    QProcess p;
    // Tries the same options as the test: -r maps the user to root in a new user namespace, -m
    // adds a mount namespace. A missing unshare command or a system that forbids this makes the
    // function return false.
    p.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A full disk and a read-only folder under the archive, for the tool's run
// alone: it says so, and the download still reaches its file.
TEST_F(ArchiveIntegration, AFullDiskOrAReadOnlyFolderIsToldAndTheFileIsSaved) {
    if (!NamespacesAvailable()) GTEST_SKIP() << "no user and mount namespaces for a small disk";
    // The first script mounts 256 KB of memory as a disk, lets the tool open the archive while
    // there is room and then fills the rest. dd ends with an error when the space runs out, so "||
    // true" keeps the chain going. The second binds the folder onto itself first, because only a
    // mount can be made read-only by remounting.
    const struct {
        const char* what;
        const char* mount;  // run in the namespace with $1 the archive's folder, $2 zorv
        const char* told;
    } cases[] = {
        {"a full disk",
         "mount -t tmpfs -o size=256k tmpfs \"$1\" && \"$2\" archive list >/dev/null && "
         "{ dd if=/dev/zero of=\"$1/fill\" bs=4k 2>/dev/null || true; }",
         "the disk that holds the archive is full"},
        {"a read-only folder", "mount --bind \"$1\" \"$1\" && mount -o remount,ro,bind \"$1\"",
         "the archive can be read but not written"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = work.filePath(QStringLiteral("archive%1").arg(++n));
        // The scripts mount onto this folder, so it must exist beforehand.
        ASSERT_TRUE(QDir().mkpath(folder));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Set in this run's environment alone; the test process and its window keep their own
        // archive.
        env.insert(QStringLiteral("ZORV_ARCHIVE"), folder + QStringLiteral("/recordings.sqlite"));
        const QString file = QStringLiteral("disk%1.csv").arg(n);
        // In the script $0 is "sh", $1 the folder and $2 the tool. "shift 2" drops the last two,
        // leaving the tool's second mention with "download -o disk1.csv" as the command to exec.
        // That is why the path is passed twice. The mounts vanish with the namespace when the tool
        // ends.
        const ZorvResult run =
            Zorv(cliLogger.Root(),
                 {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                  QLatin1String(c.mount) + QStringLiteral(" && shift 2 && exec \"$@\""), QStringLiteral("sh"), folder,
                  QStringLiteral(ZORV_CLI_EXE), QStringLiteral(ZORV_CLI_EXE), QStringLiteral("download"),
                  QStringLiteral("-o"), file},
                 work.path(), env, QStringLiteral("unshare"));
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, file + u'\n');
        EXPECT_TRUE(run.err.contains(QLatin1String(c.told))) << run.err.toStdString();
        // The listing goes to the working folder, which lies outside the mount and stays writable.
        EXPECT_EQ(Bytes(work.filePath(file)).count('\n'), 252) << "the download reached its file";
    }
}

// Two tool runs and the window archiving into one lab server at the same
// moment: one entry per recording, none lost and none doubled, and nothing
// left waiting on the PC.
TEST_F(ArchiveIntegration, TwoToolRunsAndTheWindowShareOneServer) {
    ServerArchive server;
    // Without a server to run against there is nothing to test, and the reason is shown with the
    // skip.
    if (server.Url().isEmpty()) GTEST_SKIP() << server.Why().toStdString();
    VirtualLogger third;
    ASSERT_TRUE(third.Started());
    for (const QString& s : Settings()) third.Control("set " + s);
    // Overrides the 250 sent just before, so this logger holds a second, different recording.
    third.Control("set count 300");
    ASSERT_TRUE(WaitUntil([&] { return third.State("count") == "300" && third.State("unit") == "7"; }));
    // The window from SetUp has not used its archive yet, so it still picks up the server's
    // address.
    qputenv("ZORV_ARCHIVE", server.Url().toUtf8());  // the window's archive, and the tool's runs inherit it

    // The window's logger and the first tool's give the same recording.
    std::vector<std::unique_ptr<QProcess>> runs;
    // Both tools are started without waiting for them, so that their work overlaps with the
    // window's download. The file number is the count of runs so far: run0.csv comes from
    // cliLogger, run1.csv from the third logger.
    for (const QString& root : {cliLogger.Root(), third.Root()}) {
        auto run = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZORV_SYSROOT"), root);
        run->setProcessEnvironment(env);
        run->setWorkingDirectory(work.path());
        run->start(QStringLiteral(ZORV_CLI_EXE),
                   {QStringLiteral("download"), QStringLiteral("-o"), QStringLiteral("run%1.csv").arg(runs.size())});
        runs.push_back(std::move(run));
    }
    ASSERT_TRUE(WindowDownload());
    for (auto& run : runs) {
        ASSERT_TRUE(run->waitForFinished(60000));
        // The text after << is only read when the check fails, so after a pass the error output is
        // still there for the next check.
        EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
        EXPECT_EQ(run->readAllStandardError(), QByteArray()) << "nothing to tell";
    }
    EXPECT_TRUE(watching.messages.isEmpty()) << watching.messages.join('\n').toStdString();

    QString problem;
    const std::vector<Look> entries = server.Entries(&problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    // Three downloads but two recordings: the window's and the first tool's are equal and have to
    // meet in one entry even when they arrive together.
    ASSERT_EQ(entries.size(), 2u) << "two recordings, each once";
    std::vector<qint64> samples{entries[0].samples, entries[1].samples};
    // Which recording reaches the server first is open, so the order is not compared.
    std::sort(samples.begin(), samples.end());
    EXPECT_EQ(samples, (std::vector<qint64>{250, 300}));
    EXPECT_EQ(Bytes(work.filePath(QStringLiteral("run0.csv"))),
              QByteArray::fromStdString(JoinListingLines(form->Memo1().Lines())))
        << "the window's and the first tool's recording are the same listing";
    // This PC's own archive. A copy may remain there, but none may still be marked as waiting to
    // be sent.
    const QString local = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/zorv-updater/recordings.sqlite");
    for (const Look& copy : LookInto(local)) EXPECT_FALSE(copy.pending) << "nothing waits for a sync";
}

// A lab server that cannot be reached: the recording is kept in this PC's
// archive and the user is told it goes with the next sync.
TEST_F(ArchiveIntegration, AnUnreachableServerKeepsTheRecordingHere) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Names a local port where no server is expected; connect_timeout limits each attempt to about
    // two seconds.
    env.insert(QStringLiteral("ZORV_ARCHIVE"),
               QStringLiteral("postgresql://zorv@127.0.0.1:1/archive?connect_timeout=2"));
    // Moves this PC's archive into the test's folder, so that the one entry found there must come
    // from this run.
    env.insert(QStringLiteral("XDG_DATA_HOME"), work.filePath(QStringLiteral("share")));
    const ZorvResult run = Zorv(cliLogger.Root(), {"download", "-o", "kept.csv"}, work.path(), env);
    // The file was written and the recording kept, so an unreachable server does not fail the
    // download.
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("zorv archive sync"))) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(work.filePath("kept.csv")));
    const QString local = work.filePath(QStringLiteral("share/zorv-updater/recordings.sqlite"));
    QString problem;
    const auto entries = LookInto(local, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_EQ(entries.size(), 1u);
    // Pending marks the entry as still owed to the server.
    EXPECT_TRUE(entries[0].pending);

    const ZorvResult list = Zorv(cliLogger.Root(), {"archive", "list"}, work.path(), env);
    EXPECT_EQ(list.status, 0) << list.err.toStdString();
    // A recording that is so far only on this PC is listed with an L before its number. The
    // leading line break ties the match to the start of a row below the heading.
    EXPECT_TRUE(list.out.contains(QStringLiteral("\nL1 "))) << list.out.toStdString();
    EXPECT_TRUE(list.err.contains(QStringLiteral("cannot be reached"))) << list.err.toStdString();
    const ZorvResult sync = Zorv(cliLogger.Root(), {"archive", "sync"}, work.path(), env);
    // Listing can fall back on this PC's copy and succeeds, but a sync that sends nothing has
    // failed; the entry stays in the queue as "waiting 1".
    EXPECT_EQ(sync.status, 1);
    EXPECT_TRUE(sync.out.contains(QStringLiteral("waiting 1"))) << sync.out.toStdString();
}

}  // namespace
}  // namespace zorv::test
