// What the main window does around the online capture: the "5ms" button's
// question and its second press, the progress bar and the listing view, the
// window's height, the message when the logger fell silent, and the capture
// and the monitor refusing each other through their buttons.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <chrono>

#include "core/Listing.h"
#include "data/OnlineCapture.h"
#include "support/Form1Fixture.h"

namespace zorv::test {
namespace {

constexpr const char* kReading = "X=   -3 Y=    2 Z=   10  T(C) p=23.0";

// Samples 1 to `count` of a stream: X counts up, Y down, Z is 1 G.
std::string Samples(int count) {
    std::string s;
    for (int n = 1; n <= count; ++n) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "S%02X%02X%02X\r", n & 0xFF, (-n) & 0xFF, 10);
        s += buf;
    }
    return s;
}

class CaptureWindowTest : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        Connect();
    }
    // Presses "5ms" and types `typed`; the logger's answer to "n" arrives
    // while the box waits.
    void StartCapture(const QString& typed) {
        dialogs.answer = typed;
        dialogs.whileAsking = [this] { port.Receive(std::string(kReading) + "\r\n#"); };
        ui().Button40->click();
    }
    std::vector<std::string> Lines() { return form->Memo1().Lines(); }
};

TEST_F(CaptureWindowTest, TheButtonAsksForSecondsAndShowsTheProgressBar) {
    StartCapture(QStringLiteral("3"));
    ASSERT_EQ(dialogs.inputs.size(), 1);
    EXPECT_EQ(dialogs.inputs[0], QStringLiteral("5msec|オンラインデータ取得します。秒数を指定してください|30"));
    ASSERT_EQ(form->Capture().Progress().row, 1);
    EXPECT_FALSE(ui().ProgressBar1->isHidden());
    EXPECT_EQ(ui().ProgressBar1->maximum(), 1000);
    EXPECT_EQ(ui().ProgressBar1->value(), 0);
}

TEST_F(CaptureWindowTest, CancelLeavesTheReadingAndStartsNothing) {
    const int interval = form->Timer1().Interval();
    form->Memo1().Add("old");
    dialogs.answer.reset();
    dialogs.whileAsking = [this] { port.Receive(std::string(kReading) + "\r\n#"); };
    ui().Button40->click();
    EXPECT_EQ(port.Written(), "n");
    EXPECT_EQ(form->Capture().Progress().row, 0);
    EXPECT_EQ(form->Timer1().Interval(), interval);
    EXPECT_EQ(Lines(), (std::vector<std::string>{kReading}));
}

TEST_F(CaptureWindowTest, TheBarFollowsTheRowsAndTheFinishedListingShowsAtTheWindowsHeight) {
    const int height = form->Height();
    StartCapture(QStringLiteral("3"));
    port.Receive(Samples(500));
    ASSERT_EQ(form->Capture().Progress().row, 501);
    EXPECT_EQ(ui().ProgressBar1->value(), 501);
    port.Receive(Samples(1000).substr(500 * 8));
    ASSERT_EQ(form->Capture().Progress().row, 0);

    EXPECT_EQ(form->Height(), height);
    EXPECT_TRUE(ui().ProgressBar1->isHidden());
    EXPECT_FALSE(ui().Memo1->isHidden());
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u + 999u + 1u);
    // The view shows the listing.
    QAbstractItemModel* view = ui().Memo1->model();
    EXPECT_EQ(view->rowCount(), static_cast<int>(lines.size()));
    EXPECT_EQ(view->index(2, 0).data().toString(), QString::fromStdString(lines[2]));
}

TEST_F(CaptureWindowTest, PressingAgainWhileStreamingEndsWithTheRowsSoFar) {
    const int interval = form->Timer1().Interval();
    StartCapture(QStringLiteral("60"));
    port.ClearWrites();
    port.Receive(Samples(10) + "S0B");  // ten rows and the start of one more
    ui().Button40->click();
    EXPECT_EQ(form->Capture().Progress().row, 0);
    EXPECT_EQ(port.Written(), " ");
    EXPECT_EQ(form->Timer1().Interval(), interval);
    ASSERT_EQ(Lines().size(), 2u + 10u + 1u);
    EXPECT_EQ(Lines()[11], "2026/12/13 23:07:00.050, 10,-10, 10, 23.0");
    EXPECT_EQ(dialogs.inputs.size(), 1);  // not asked again
}

// The user is told why the capture ended early, with the samples that came.
TEST_F(CaptureWindowTest, AStreamThatFallsSilentIsToldWithTheSamplesSoFar) {
    form->Capture().SetSilenceLimit(std::chrono::milliseconds(50));
    StartCapture(QStringLiteral("60"));
    port.Receive(Samples(3) + "S0B");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Capture().Progress().row == 0; }, 5000));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral(" 3 samples"))) << dialogs.messages[0].toStdString();
    EXPECT_TRUE(ui().ProgressBar1->isHidden());
}

// Monitoring empties the listing at each tick, and its ticks close the port:
// the two never run at once.
TEST_F(CaptureWindowTest, CaptureAndMonitorDoNotRunTogether) {
    ui().Button10->click();
    ASSERT_TRUE(form->Session().Modes().In(LinkMode::Monitor));
    port.ClearWrites();
    dialogs.answer = QStringLiteral("5");
    ui().Button40->click();
    EXPECT_TRUE(port.writes.empty());
    EXPECT_TRUE(dialogs.inputs.isEmpty());
    EXPECT_EQ(form->Capture().Progress().row, 0);
    ui().Button10->click();
    ASSERT_FALSE(form->Session().Modes().In(LinkMode::Monitor));

    StartCapture(QStringLiteral("5"));
    ASSERT_EQ(form->Capture().Progress().row, 1);
    ui().Button10->click();
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Monitor));
    EXPECT_EQ(form->Timer1().Interval(), 0);
    port.Receive(Samples(1000));
    EXPECT_EQ(form->Capture().Progress().row, 0);
    EXPECT_EQ(Lines().size(), 2u + 999u + 1u);
}

}  // namespace
}  // namespace zorv::test
