// `zorv archive ...` read and checked before the archive is opened, and
// `download --no-archive`.
#include <gtest/gtest.h>

#include "cli/ArchiveCommand.h"
#include "cli/Invocation.h"

namespace zorv::cli {
namespace {

// These tests feed command lines to the parser and look only at the Parsed it returns, so no
// archive is opened and no logger is needed. A result takes one of three forms: an invocation to
// run, an error for a refused line, or help text with neither. Parse splits a plain string at
// spaces and drops empty parts, so arguments that are empty or hold a space go to ParseCommandLine
// as a list instead.
Parsed Parse(const QString& line) { return ParseCommandLine(line.split(u' ', Qt::SkipEmptyParts)); }

TEST(ArchiveCommand, ReadsEachActionAndItsOptions) {
    using A = ArchiveRequest::Action;
    // One option is written with a space and another with '=', as both forms are taken. An end
    // given as a bare day becomes the midnight after it: --until=2026-03-04 reads as 2026-03-05
    // 00:00 UTC, while --since stays at the midnight that begins its day.
    const Parsed list = Parse("archive list --unit 7 --since 2026-03-01 --until=2026-03-04 --note crate --json");
    ASSERT_TRUE(list.invocation) << list.error.toStdString();
    EXPECT_EQ(list.invocation->command, Command::Archive);
    const ArchiveRequest& l = *list.invocation->archive;
    EXPECT_EQ(l.action, A::List);
    EXPECT_EQ(l.unit, 7);
    EXPECT_EQ(l.since, QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(l.until, QDateTime(QDate(2026, 3, 5), QTime(0, 0), Qt::UTC)) << "the whole day named";
    EXPECT_EQ(l.noteContains, QStringLiteral("crate"));
    EXPECT_TRUE(l.json);

    // With a time of day the end is taken as written, and no day is added.
    const Parsed until = Parse("archive list --until 2026-03-04T12:30");
    ASSERT_TRUE(until.invocation) << until.error.toStdString();
    EXPECT_EQ(until.invocation->archive->until, QDateTime(QDate(2026, 3, 4), QTime(12, 30), Qt::UTC));

    // An ID may carry a letter for its side: L12 gives id 12 with sideGiven set, whereas the plain
    // 3 below leaves it unset.
    const Parsed show = Parse("archive show L12 --json");
    ASSERT_TRUE(show.invocation) << show.error.toStdString();
    EXPECT_EQ(show.invocation->archive->action, A::Show);
    EXPECT_EQ(show.invocation->archive->id, 12);
    EXPECT_TRUE(show.invocation->archive->sideGiven);

    const Parsed exported = Parse("archive export 3 -o out.csv --format analysis --force");
    ASSERT_TRUE(exported.invocation) << exported.error.toStdString();
    const ArchiveRequest& e = *exported.invocation->archive;
    EXPECT_EQ(e.action, A::Export);
    EXPECT_EQ(e.id, 3);
    EXPECT_FALSE(e.sideGiven);
    EXPECT_EQ(e.output, QStringLiteral("out.csv"));
    EXPECT_TRUE(e.analysis);
    EXPECT_TRUE(e.force);

    // The words after the ID are joined with single spaces, and a lone '-' among them is text, not
    // an option.
    const Parsed note = ParseCommandLine({"archive", "note", "3", "shipment 12", "-", "crate 9"});
    ASSERT_TRUE(note.invocation) << note.error.toStdString();
    EXPECT_EQ(note.invocation->archive->note, QStringLiteral("shipment 12 - crate 9"));
    // An empty argument counts as text and clears the note; leaving the argument out is refused,
    // as the next test checks.
    const Parsed cleared = ParseCommandLine({"archive", "note", "3", ""});
    ASSERT_TRUE(cleared.invocation) << cleared.error.toStdString();
    EXPECT_EQ(cleared.invocation->archive->note, QString());

    const Parsed import = Parse("archive import a.csv b.csv");
    ASSERT_TRUE(import.invocation) << import.error.toStdString();
    EXPECT_EQ(import.invocation->archive->files, (QStringList{"a.csv", "b.csv"}));
    ASSERT_TRUE(Parse("archive sync").invocation);

    const Parsed download = Parse("download --no-archive");
    ASSERT_TRUE(download.invocation) << download.error.toStdString();
    EXPECT_TRUE(download.invocation->noArchive);
    EXPECT_FALSE(Parse("download").invocation->noArchive);
}

TEST(ArchiveCommand, RefusesWhatItCannotDo) {
    const char* const lines[] = {
        "archive frob",                     // unknown action
        "archive list --unit 100",          // no such unit number
        "archive list --unit x",            //
        "archive list --since 2026-13-01",  // no such date
        "archive list --since 03/04",       // not the form taken
        "archive list --since 2026-03-05 --until 2026-03-01",
        "archive list extra",                // no positional
        "archive list -o x.csv",             // an option of another action
        "archive show",                      // no ID
        "archive show x12",                  // not an ID
        "archive show 0",                    //
        "archive show 1 2",                  //
        "archive export 1 --format pdf",     //
        "archive note 1",                    // no text
        "archive import",                    // no file
        "archive sync now",                  //
        "archive list --frob",               //
        "status --no-archive",               // download only
        "capture --seconds 5 --no-archive",  //
    };
    // EXPECT rather than ASSERT, so one line wrongly accepted does not hide the rest. The error
    // must be filled too, since a missing invocation alone would also fit a request for help.
    for (const char* line : lines) {
        const Parsed p = Parse(QString::fromLatin1(line));
        EXPECT_FALSE(p.invocation) << line;
        EXPECT_FALSE(p.error.isEmpty()) << line;
    }
}

TEST(ArchiveCommand, HelpNamesEveryAction) {
    // A bare "archive" asks for help and is no usage error, unlike "archive show" without its ID.
    for (const char* line : {"archive", "archive --help", "help archive", "archive help"}) {
        const Parsed p = Parse(QString::fromLatin1(line));
        EXPECT_FALSE(p.invocation) << line;
        EXPECT_TRUE(p.error.isEmpty()) << line;
        for (const char* action : {"list", "show", "export", "note", "import", "sync"})
            EXPECT_TRUE(p.text.contains(QStringLiteral("zorv archive %1").arg(QLatin1String(action)))) << line;
    }
    EXPECT_TRUE(UsageText().contains(QStringLiteral("--no-archive")));
    // The two leading spaces match the command's own indented entry; "zorv archive list" would not
    // satisfy this.
    EXPECT_TRUE(UsageText().contains(QStringLiteral("  archive ")));
}

}  // namespace
}  // namespace zorv::cli
