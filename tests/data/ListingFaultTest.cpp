// Files that are no listing, or a listing's worst: binary bytes, a file too
// large to load, a single line of 10 MB, lines that look like records but
// hold garbage. None crashes or hangs the program; a refused file leaves the
// listing as it was, and the graph's "グラフ" takes whatever was loaded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <random>
#if defined(Q_OS_LINUX)
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/Listing.h"
#include "data/ListingFile.h"
#include "support/FileBytes.h"
#include "support/Form1Fixture.h"
#include "support/ScriptedFileDialog.h"
#include "ui/data/ListingFiles.h"
#include "ui/graph/GraphState.h"
#include "ui/graph/TForm2.h"
#include "ui/graph/TForm4.h"

namespace zorv::test {
namespace {

const std::vector<std::string> kKept = {"Start Year=2026 @1G=10", "date time,x(G),y(G),z(G),temperature(C)",
                                        "2026/03/04 05:06:00.000,-20, 15, 10, 20.0"};

class ListingFaultTest : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        form->Files().UseDialogs(save, open);
        form2 = std::make_unique<TForm2>(values(), form->Memo1(), graph, dialogs);
        form4 = std::make_unique<TForm4>(values(), graph);
        form2->SetStatisticsWindow(form4.get());
        form->AttachGraph(*form2);
        form->Memo1().ReplaceAll(kKept);
        form->Memo1().SetSourceTitle("kept");
    }
    void TearDown() override {
        form2.reset();
        form4.reset();
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    std::vector<std::string> Lines() { return form->Memo1().Lines(); }

    // Opens the file as the user does with "読込".
    void Open(const QString& name) {
        open.answers << Path(name);
        ui().Button11->click();
    }
    // "グラフ", then one paint of the graph window: whatever it shows, it
    // shows without crashing, and the main window's listing stays.
    void GraphAndPaint() {
        const std::vector<std::string> before = Lines();
        ui().Button12->click();
        if (form2->isVisible()) (void)form2->grab();
        EXPECT_TRUE(Lines() == before) << "the hand-over only reads the listing";
    }

    QTemporaryDir dir;
    ScriptedFileDialog save, open;
    GraphState graph;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm4> form4;
};

TEST_F(ListingFaultTest, ABinaryFileLoadsAsItsBytesAndSavesBackAsItsLines) {
    std::mt19937 random(16);
    std::string bytes = "Start Year=2026 @1G=10\r\n";  // the graph takes it too
    for (int i = 0; i < 64 * 1024; ++i) bytes += static_cast<char>(random() & 0xff);
    bytes += "\r\n";
    bytes[100] = '\0';
    WriteAll(Path("binary.csv"), bytes);

    Open("binary.csv");
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    EXPECT_TRUE(Lines() == SplitListingLines(bytes).lines);
    EXPECT_EQ(form->Memo1().SourceTitle(), Path("binary.csv"));
    EXPECT_GT(ui().Memo1->model()->rowCount(), 100);

    GraphAndPaint();

    // Saved, every line comes back with CR LF (the file had lone CRs and
    // LFs); loaded again, the same listing.
    save.answers << Path("again.csv");
    ui().Button6->click();
    const ListingText text = SplitListingLines(bytes);
    EXPECT_TRUE(ReadAll(Path("again.csv")) == JoinListingLines(text.lines, text.finalLineEnd));
    const std::vector<std::string> loaded = Lines();
    form->Memo1().Clear();
    Open("again.csv");
    EXPECT_TRUE(Lines() == loaded);
}

TEST_F(ListingFaultTest, AFileOfAHundredMegabytesIsRefusedAndTheListingStays) {
    {
        QFile big(Path("big.csv"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(100LL * 1024 * 1024));  // sparse: nothing to write
    }
    Open("big.csv");
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(Path("big.csv"))) << dialogs.errors[0].toStdString();
    EXPECT_TRUE(dialogs.errors[0].contains("too large")) << dialogs.errors[0].toStdString();
    EXPECT_EQ(Lines(), kKept);
    EXPECT_EQ(form->Memo1().SourceTitle(), "kept");
}

TEST_F(ListingFaultTest, OneLineOfTenMegabytesLoadsShowsAndGraphs) {
    const struct {
        const char* name;
        std::string head;  // what the 10 MB line starts with
    } cases[] = {
        {"plain", "x"},
        {"header", "Start Year=2026 @1G=1"},  // digits on and on where the counts per G stand
        {"record", "2026/03/04 05:06:00.000,"},
    };
    for (const auto& c : cases) {
        dialogs.errors.clear();
        std::string line = c.head;
        line.resize(10 * 1024 * 1024, line.back() == ',' ? '7' : line.back());
        const std::string bytes =
            c.head.starts_with("Start") ? line + "\r\n" : std::string(kKept[0]) + "\r\n" + line + "\r\n";
        WriteAll(Path("long.csv"), bytes);
        Open("long.csv");
        EXPECT_TRUE(dialogs.errors.isEmpty()) << c.name;
        ASSERT_TRUE(Lines() == SplitListingLines(bytes).lines) << c.name;
        EXPECT_EQ(ui().Memo1->model()->rowCount(), static_cast<int>(Lines().size())) << c.name;
        (void)form->grab();  // the view paints the line
        GraphAndPaint();
    }
}

TEST_F(ListingFaultTest, LinesThatLookLikeRecordsButHoldGarbageGiveAMessageNotACrash) {
    static constexpr char kNulsAndHighBytes[] = "2026/03/04 05:06:00.000,\0\0\0,\x81\x81,\xff\xfe, 20.0";
    // The graph reads what it can (leading digits, the fields there are); a
    // time field it cannot read at all is named in a message.
    const struct {
        std::string line;
        bool message;
    } garbage[] = {
        {"2026/13/45 99:99:99.999,abc,def,ghi,jkl", false},
        {"2026/03/04 05:06:00.000,99999999999999999999,-99999999999999999999,+,-", false},
        {"2026/03/04 05:06:00.000", false},
        {",,,,,,,,,,", true},
        {"2026/03/04 05:06:00.000,1e308,nan,inf,-0", false},
        {std::string(kNulsAndHighBytes, sizeof kNulsAndHighBytes - 1), false},
        {"9999/99/99 99:99:99.999,  1,  2,  3, 99999999999999999999.9", false},
        {"----/--/-- --:--:--.---,-,-,-,-", true},
    };
    for (const auto& g : garbage) {
        dialogs.errors.clear();
        dialogs.messages.clear();
        std::string bytes = "Start Year=2026 @1G=99\r\ndate time,x(G),y(G),z(G),temperature(C)\r\n";
        for (int r = 0; r < 5; ++r) bytes += kKept[2] + "\r\n";
        bytes += g.line + "\r\n";
        for (int r = 0; r < 5; ++r) bytes += kKept[2] + "\r\n";
        WriteAll(Path("garbage.csv"), bytes);
        Open("garbage.csv");
        ASSERT_TRUE(dialogs.errors.isEmpty()) << g.line << ": loading takes any bytes";
        ASSERT_EQ(Lines().size(), 13u) << g.line;
        EXPECT_EQ(Lines()[7], g.line);

        GraphAndPaint();
        EXPECT_TRUE(form2->isVisible()) << g.line;
        ASSERT_EQ(dialogs.errors.size(), g.message ? 1 : 0) << g.line;
        if (g.message) {
            EXPECT_TRUE(dialogs.errors[0].endsWith(QStringLiteral("は整数ではありません"))) << g.line;
        }
        form2->hide();
    }
}

#if defined(Q_OS_LINUX)
// A folder the program may not write to: for a user its mode says so; root
// writes anywhere, so there it is a read-only bind of itself.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : path_(path.toStdString()) {
        if (geteuid() != 0) {
            ready_ = chmod(path_.c_str(), 0555) == 0;
            chmodded_ = ready_;
            return;
        }
        if (mount(path_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) != 0) return;
        mounted_ = true;
        ready_ = mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyFolder() {
        if (mounted_) umount2(path_.c_str(), MNT_DETACH);
        if (chmodded_) chmod(path_.c_str(), 0755);
    }
    bool Ready() const { return ready_; }

private:
    std::string path_;
    bool ready_ = false, mounted_ = false, chmodded_ = false;
};

TEST_F(ListingFaultTest, SavingIntoAFolderWithoutWritePermissionKeepsTheOldFile) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("ro"));
    WriteAll(Path("ro/old.csv"), "old contents\r\n");
    ReadOnlyFolder readOnly(Path("ro"));
    if (!readOnly.Ready()) GTEST_SKIP() << "running as root without the right to mount: no folder is read-only";
    QFile probe(Path("ro/probe"));
    if (probe.open(QIODevice::WriteOnly)) GTEST_SKIP() << "the folder is still writable here";

    save.answers << Path("ro/old.csv");
    ui().Button6->click();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(Path("ro/old.csv"))) << dialogs.errors[0].toStdString();
    EXPECT_EQ(ReadAll(Path("ro/old.csv")), "old contents\r\n");
    EXPECT_EQ(QDir(Path("ro")).entryList(QDir::Files), QStringList{"old.csv"});
    EXPECT_EQ(Lines(), kKept);  // nothing lost on this side either
}
#endif

}  // namespace
}  // namespace zorv::test
