// The listing's files: CSV save and open, the configuration text file, the
// dialogs' settings, and failures that must leave files and listing intact.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

#include "core/Listing.h"
#include "data/ListingFile.h"
#include "platform/PlatformError.h"
#include "support/FileBytes.h"
#include "support/Form1Fixture.h"
#include "support/ScriptedFileDialog.h"
#include "ui/data/ListingFiles.h"
#include "ui/widgets/FileDialog.h"

namespace zorv::test {
namespace {

// Clicks the main window's save, open and configuration buttons with scripted dialogs in place,
// then compares files and listing byte for byte. A test queues paths in a dialog's answers,
// clicks, and looks up in its shown list how the dialog was presented; a click without a queued
// answer acts as a cancel. The sample listing holds a Shift-JIS mark and a lone 0x81, because a
// save that went through decoded text would lose the latter. Both save buttons share one dialog,
// so settings left by one are visible to the other. Splitting, path and filter functions are
// tested without a window.
const std::vector<std::string> kDownloaded = {
    "Start Year=2012 @1G=10",
    "date time,x(G),y(G),z(G),temperature(C)",
    "2012/01/17 11:15:04.000,  5, -5,127, 25.0",
    "//\x81\xabIrregular Record //",
    "\x81"
    "012/01/17 11:15:04.000,  5, -5,127, -0.5, 5",
};

TEST(ListingText, LinesEndInCrLfAndAnyLineEndSplits) {
    // No lines give no bytes, not a single CR LF; an empty listing therefore saves as an empty
    // file.
    EXPECT_EQ(JoinListingLines({}), "");
    EXPECT_EQ(JoinListingLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(JoinListingLines({"a", "b"}, false), "a\r\nb");

    // CR LF is one line end, but LF CR is two, hence the empty line between a and b. Empty input
    // has no lines yet reports a final line end, while a lone LF is one empty line. The last case
    // passes the length 7 because the string would otherwise stop at the NUL inside it.
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
        bool finalLineEnd;
    } cases[] = {
        {"", {}, true},
        {"a\r\nb\r\n", {"a", "b"}, true},
        {"a\nb\n", {"a", "b"}, true},
        {"a\rb\r", {"a", "b"}, true},
        {"a\r\n\r\nb", {"a", "", "b"}, false},
        {"a\n\rb\r\n", {"a", "", "b"}, true},  // LF then CR: two line ends
        {"\n", {""}, true},
        {std::string("x\x81\ny\0z\n", 7), {"x\x81", std::string("y\0z", 3)}, true},
    };
    for (const auto& c : cases) {
        const ListingText text = SplitListingLines(c.bytes);
        EXPECT_EQ(text.lines, c.lines) << c.bytes;
        EXPECT_EQ(text.finalLineEnd, c.finalLineEnd) << c.bytes;
    }
}

TEST(ListingText, CsvPathsGetTheirExtensionOnlyWithoutAnyDot) {
    EXPECT_EQ(CsvSavePath("/data/run1"), "/data/run1.csv");
    // The dot is looked for in the whole path, not only in the file's name, so the one in my.data
    // is enough to keep .csv from being added.
    EXPECT_EQ(CsvSavePath("/my.data/run1"), "/my.data/run1");
    EXPECT_EQ(CsvSavePath("run1"), "run1.csv");
    EXPECT_EQ(CsvSavePath("run1.CSV"), "run1.CSV");
}

// Gives each test its own temporary folder and puts scripted dialogs in place of the window's. The
// dialogs are members of the test, so it can queue answers before a click and inspect them after
// it.
class ListingFilesTest : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so nothing is written when
        // the folder could not be made.
        ASSERT_TRUE(dir.isValid());
        form->Files().UseDialogs(save, open);
        // The number ends up in the proposed file names: 0007 becomes the 07 of ZORV07 and of
        // Config-zorv07.txt.
        form->Status().HandleLine("@M=N0007");
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    Listing& Memo1() { return form->Memo1(); }

    QTemporaryDir dir;
    ScriptedFileDialog save, open;
};

TEST_F(ListingFilesTest, SaveWritesTheListingByteForByteAndOpenReadsItBack) {
    Memo1().ReplaceAll(kDownloaded);
    // Neither this name nor the folder's path may contain a dot, or the file would not get the
    // .csv that the checks below rely on.
    save.answers << Path("run1");
    ui().Button6->click();
    ASSERT_EQ(save.shown.size(), 1u);
    EXPECT_EQ(save.shown[0].options, unsigned(FileDialog::OverwritePrompt));
    EXPECT_EQ(save.shown[0].filter, "CSV files (*.csv)|*.CSV|Analysis CSV, UTF-8 (*.csv)|*.csv");
    EXPECT_EQ(save.shown[0].filterIndex, 1) << "the logger's format is offered first";
    EXPECT_EQ(save.shown[0].defaultExt, "");
    EXPECT_EQ(save.shown[0].fileName, "ZORV07");
    EXPECT_EQ(ReadAll(Path("run1.csv")), JoinListingLines(kDownloaded));
    EXPECT_EQ(ReadAll(Path("run1.csv")).substr(0, 5), "Start");  // no byte-order mark

    // Emptied first, so the lines compared below can only have come from the file.
    Memo1().Clear();
    open.answers << Path("run1.csv");
    ui().Button11->click();
    ASSERT_EQ(open.shown.size(), 1u);
    EXPECT_EQ(open.shown[0].options, unsigned(FileDialog::FileMustExist));
    EXPECT_EQ(open.shown[0].filter, "text|*.csv");
    EXPECT_EQ(open.shown[0].defaultExt, "csv");
    EXPECT_EQ(Memo1().Lines(), kDownloaded);
    EXPECT_EQ(form->Memo1().SourceTitle(), Path("run1.csv"));

    // Saved again, the same bytes.
    save.answers << Path("again.csv");
    ui().Button6->click();
    EXPECT_EQ(ReadAll(Path("again.csv")), ReadAll(Path("run1.csv")));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(ListingFilesTest, AFolderWithADotKeepsThePathAsChosen) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("my.data"));
    Memo1().Add("a");
    save.answers << Path("my.data/run1");
    ui().Button6->click();
    EXPECT_EQ(ReadAll(Path("my.data/run1")), "a\r\n");
    EXPECT_FALSE(QFile::exists(Path("my.data/run1.csv")));
}

// The kind of line end a file used is not kept, so LF turns into CR LF on saving. Whether the last
// line was closed is kept: the file that ends in b is written back ending in b.
TEST_F(ListingFilesTest, LineFeedFilesComeBackWithCrLfAndAnOpenLastLineStaysOpen) {
    WriteAll(Path("lf.csv"), "Start Year=2012\nx\n");
    open.answers << Path("lf.csv");
    ui().Button11->click();
    EXPECT_EQ(Memo1().Lines(), (std::vector<std::string>{"Start Year=2012", "x"}));
    save.answers << Path("crlf.csv");
    ui().Button6->click();
    EXPECT_EQ(ReadAll(Path("crlf.csv")), "Start Year=2012\r\nx\r\n");

    WriteAll(Path("open.csv"), "a\r\nb");
    open.answers << Path("open.csv");
    ui().Button11->click();
    save.answers << Path("open2.csv");
    ui().Button6->click();
    EXPECT_EQ(ReadAll(Path("open2.csv")), "a\r\nb");
}

TEST_F(ListingFilesTest, AnEmptyListingSavesZeroBytes) {
    Memo1().Clear();
    // The answers are taken in order: Button6 receives empty.csv and Button27 receives empty.txt.
    save.answers << Path("empty.csv") << Path("empty.txt");
    ui().Button6->click();
    ui().Button27->click();
    EXPECT_EQ(ReadAll(Path("empty.csv")), "");
    EXPECT_EQ(ReadAll(Path("empty.txt")), "");
}

TEST_F(ListingFilesTest, CancelledDialogsWriteAndLoadNothing) {
    Memo1().Add("kept");
    ui().Button6->click();
    ui().Button27->click();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    form->Memo1().SetSourceTitle("title");
    // Cancelling the open dialog leaves the lines alone but still changes the title, to the name
    // the dialog held before it was shown.
    open.FileName = Path("last.csv");
    ui().Button11->click();
    EXPECT_EQ(Memo1().Lines(), std::vector<std::string>{"kept"});
    EXPECT_EQ(form->Memo1().SourceTitle(), Path("last.csv"));  // the name the dialog held
}

TEST_F(ListingFilesTest, TheConfigurationFileKeepsItsNameAndTheDialogsFilter) {
    Memo1().ReplaceAll({"ZORV QRD-10 DATA LOGGER", "@M=U0007"});
    save.answers << Path("settings");
    ui().Button27->click();
    ASSERT_EQ(save.shown.size(), 1u);
    EXPECT_EQ(save.shown[0].fileName, "Config-zorv07.txt");
    EXPECT_EQ(save.shown[0].filter, "");  // none before the first CSV save
    EXPECT_TRUE(save.shown[0].options & FileDialog::OverwritePrompt);
    EXPECT_EQ(ReadAll(Path("settings")), "ZORV QRD-10 DATA LOGGER\r\n@M=U0007\r\n");  // no extension added

    save.answers << Path("x.csv") << Path("config");
    ui().Button6->click();
    ui().Button27->click();
    // The second configuration save is the third time the dialog is shown, after one configuration
    // save and one CSV save. The filter is the one the CSV save left behind, since the
    // configuration save sets only its own file name.
    EXPECT_EQ(save.shown[2].filter, "CSV files (*.csv)|*.CSV|Analysis CSV, UTF-8 (*.csv)|*.csv");
    EXPECT_EQ(save.shown[2].fileName, "Config-zorv07.txt");
    EXPECT_TRUE(QFile::exists(Path("config")));
}

// The save dialog's second file type writes the analysis file, under a name
// of its own; a listing it cannot read is refused, naming the line.
TEST_F(ListingFilesTest, TheAnalysisTypeSavesTheAnalysisFile) {
    // The type supplies the 20 and the fixture's number the 07 in the name proposed for the second
    // file type, ZORV20_U07-analysis.csv.
    form->Status().HandleLine("@T=TYP20");
    Memo1().ReplaceAll(kDownloaded);
    save.answers << Path("study");
    // File types are counted from 1, so 2 picks the analysis entry of the filter.
    save.typeAnswers << 2;
    ui().Button6->click();
    ASSERT_EQ(save.shown.size(), 1u);
    EXPECT_EQ(save.shown[0].filterFileNames, (QStringList{"ZORV07", "ZORV20_U07-analysis.csv"}));
    // Counts are divided by the 10 of @1G=10: 5 becomes 0.5, -5 becomes -0.5 and 127 becomes 12.7.
    // The marker line is not written but sets irregular to 1 for the record after it, whose year
    // is restored to 2012. Only that record has a sixth field, so rh is 5 there and empty in the
    // first row.
    EXPECT_EQ(ReadAll(Path("study.csv")),
              "time,x_g,y_g,z_g,temperature_c,rh,irregular\r\n"
              "2012-01-17T11:15:04.000,0.5,-0.5,12.7,25.0,,0\r\n"
              "2012-01-17T11:15:04.000,0.5,-0.5,12.7,-0.5,5,1\r\n");
    EXPECT_TRUE(dialogs.errors.isEmpty());

    Memo1().Add("edited by hand");
    save.answers << Path("bad");
    save.typeAnswers << 2;
    ui().Button6->click();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains("line 6")) << dialogs.errors[0].toStdString();
    EXPECT_FALSE(QFile::exists(Path("bad.csv")));
    EXPECT_EQ(Memo1().Count(), kDownloaded.size() + 1) << "the listing stays as it was";
}

TEST_F(ListingFilesTest, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    save.answers << Path("no/such/folder/x.csv");
    Memo1().Add("new");
    ui().Button6->click();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains("no/such/folder/x.csv")) << dialogs.errors[0].toStdString();

#if defined(Q_OS_UNIX)
    // A disk that fills up during the save: the process may write only a
    // few bytes, so the new text cannot be written in full.
    dialogs.errors.clear();
    WriteAll(Path("old.csv"), "old contents\r\n");
    // Each line takes 43 bytes with its CR LF, so the 1000 lines need 43000 bytes, far more than
    // the 4096 allowed below.
    Memo1().ReplaceAll(std::vector<std::string>(1000, "2012/01/17 11:15:04.000,  5, -5,127, 25.0"));
    save.answers << Path("old.csv");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with an error instead, and the save can report it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ui().Button6->click();
    // Limit and handler are put back before the next check, because a failing ASSERT returns at
    // once and would leave them in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(Path("old.csv"))) << dialogs.errors[0].toStdString();
    // A save that emptied or overwrote old.csv before the new text was complete would fail here.
    EXPECT_EQ(ReadAll(Path("old.csv")), "old contents\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.csv"}) << "no temporary file left behind";
#endif
}

TEST_F(ListingFilesTest, AFileThatCannotBeReadLeavesTheListingAsItWas) {
    Memo1().Add("kept");
    form->Memo1().SetSourceTitle("title");
    open.answers << Path("missing.csv");
    ui().Button11->click();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains("missing.csv"));
    EXPECT_EQ(Memo1().Lines(), std::vector<std::string>{"kept"});
    // Unlike a cancelled dialog, a failed read leaves the title as well as the lines.
    EXPECT_EQ(form->Memo1().SourceTitle(), "title");

    // A folder is no listing either.
    dialogs.errors.clear();
    open.answers << dir.path();
    ui().Button11->click();
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(Memo1().Lines(), std::vector<std::string>{"kept"});
}

TEST(QtNameFilters, PipeSeparatedFiltersBecomeQtFilters) {
    // The pattern written inside the description is dropped, and the one after the pipe takes its
    // place.
    EXPECT_EQ(QtNameFilters("CSV files (*.csv)|*.CSV"), "CSV files (*.CSV)");
    EXPECT_EQ(QtNameFilters("text|*.csv"), "text (*.csv)");
    // The parts alternate between description and patterns. Semicolons between patterns become
    // spaces, and Qt wants two semicolons between whole filters.
    EXPECT_EQ(QtNameFilters("a|*.a;*.b|b|*.b"), "a (*.a *.b);;b (*.b)");
    EXPECT_EQ(QtNameFilters(""), "");
}

}  // namespace
}  // namespace zorv::test
