// What the main window does around a recorded-data download: its height,
// the listing and the progress bar while the records arrive, the model
// selector's text in the listing's title, the summary, and the error box of
// a port that will not open.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "data/RecordDownload.h"
#include "data/RegularRecords.h"
#include "support/Form1Fixture.h"

namespace zorv::test {
namespace {

// Drives downloads over a port that the test feeds by hand and reads the widgets while the
// download runs and again after it ends. SetUp connects, feeds the status lines, and clears the
// listing last, so each test starts from an empty one. A download lasts from the starter's call
// until "#" is received, and the tests check the window on either side of that byte. The last test
// takes the path on which no download begins.
class DownloadWindowTest : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        Connect();
        form->Status().HandleLine("@Y=2012");
        form->Status().HandleLine("@M=N0007");
        // Together with the 0007 fed above, this text makes the title expected below: QRD-10
        // followed by 07 gives QRD-1007.
        ui().ComboBox5->setEditText("QRD-10");
        ui().ProgressBar1->setMaximum(1000);
        form->Memo1().Clear();
    }
};

TEST_F(DownloadWindowTest, TheFourStartersShapeTheWindow) {
    const int designHeight = form->Height();
    struct Starter {
        const char* name;
        void (RecordDownload::*click)();
        int heightDuring;
        bool setsTitle;
    } starters[] = {
        {"取得", &RecordDownload::DownloadRecords, 108, true},
        {"ENQ", &RecordDownload::DownloadAfterEnq, 160, true},
        {"V3", &RecordDownload::DownloadV3, 160, false},
        {"*", &RecordDownload::DownloadShortHeader, designHeight, false},
    };
    for (const auto& s : starters) {
        // The starters share one window. Without this reset, V3 would still show the title that
        // ENQ set before it.
        form->Memo1().SetSourceTitle("before");
        // Cleared so that the summary of the previous pass, which reads the same, cannot satisfy
        // the check at the end of this one.
        ui().Label33->clear();
        (form->Download().*s.click)();
        ASSERT_TRUE(form->Session().Modes().In(LinkMode::Download)) << s.name;
        EXPECT_TRUE(ui().Memo1->isHidden()) << s.name;
        EXPECT_FALSE(ui().ProgressBar1->isHidden()) << s.name;
        EXPECT_EQ(form->Height(), s.heightDuring) << s.name;
        // The timed ones title the listing with the model selector's text.
        EXPECT_EQ(form->Memo1().SourceTitle(), s.setsTitle ? QString("QRD-1007") : QString("before")) << s.name;

        port.Receive(Recording(3) + "#");
        ASSERT_FALSE(form->Session().Modes().In(LinkMode::Download)) << s.name;
        EXPECT_EQ(form->Height(), designHeight) << s.name;
        EXPECT_FALSE(ui().Memo1->isHidden()) << s.name;
        EXPECT_TRUE(ui().ProgressBar1->isHidden()) << s.name;
        EXPECT_EQ(ui().Label33->text(), QStringLiteral("3rec 0sec")) << s.name;
    }
}

TEST_F(DownloadWindowTest, TheProgressBarFillsAsRecordsArriveAndStepsBackInHundreds) {
    ui().ProgressBar1->setMaximum(250);
    form->Download().DownloadRecords();
    // Attached only after the start, so value changes made while the download is being set up are
    // not counted.
    QSignalSpy spy(ui().ProgressBar1, &QProgressBar::valueChanged);
    port.Receive(Recording(250));
    ASSERT_EQ(spy.count(), 250);
    EXPECT_EQ(spy.last().at(0).toInt(), 250);
    spy.clear();
    port.Receive("#");
    QList<int> moves;
    for (const auto& args : spy) moves << args.at(0).toInt();
    // From 250 the bar goes to the full hundreds below it, 200 and then 100; no change to 0 is
    // reported.
    EXPECT_EQ(moves, (QList<int>{200, 100}));
}

TEST_F(DownloadWindowTest, APortThatWillNotOpenLeavesTheWindowUsable) {
    const int height = form->Height();
    port.failNextOpen = "Permission denied";
    ui().Button30->click();
    EXPECT_EQ(dialogs.errors, QStringList{"Permission denied"});
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Download));
    EXPECT_EQ(form->Height(), height);
    EXPECT_FALSE(ui().Memo1->isHidden());
    EXPECT_TRUE(ui().ProgressBar1->isHidden());
    // Whatever the attempt does to the timer, its interval has to be 1000 ms once the open has
    // failed.
    EXPECT_EQ(form->Timer1().Interval(), 1000);
}

}  // namespace
}  // namespace zorv::test
