// The firmware update against the virtual logger: the whole image arrives in
// the logger exactly, a refused record is reported and the update goes on,
// and a logger that stalls or dies never holds the window.
#include <gtest/gtest.h>

#include <QFile>

#include "integration/LoggerFixture.h"
#include "ui/firmware/FirmwareUpdate.h"

namespace zorv::test {
namespace {

class FirmwareIntegration : public LoggerFixture {
protected:
    void SetUp() override {
        LoggerFixture::SetUp();
        ASSERT_TRUE(ConnectedAndIdle());
        ASSERT_TRUE(logger.WaitForTranscript("mmpp"));
        ASSERT_TRUE(ui().Button39->isVisibleTo(form.get())) << "the logger marks itself updatable";
    }

    // One "set" on the control channel, carried out before the test goes on.
    void Set(const QString& key, const QString& value) {
        logger.Control("set " + key + " " + value);
        ASSERT_TRUE(WaitUntil([&] { return logger.State(key) == value; }));
    }

    FirmwareUpdate& Firmware() { return form->Firmware(); }
    // Runs the event loop as the program does (no sleeping between passes, as
    // a wait with qWait would) until the update is over or `ms` pass.
    bool UpdateOver(int ms) {
        return RunEventsUntil([&] { return Firmware().CurrentPhase() == FirmwareUpdate::Phase::Idle; }, ms);
    }

    // What the logger should hold after a whole update: lines 0 to N - 2, the
    // empty one sending nothing.
    std::string ImageAsSent() const {
        const auto& lines = form->Firmware().Image().lines;
        std::string bytes;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) bytes += lines[i];
        return bytes;
    }
    std::string ImageAsReceived() const {
        const auto& lines = form->Firmware().Image().lines;
        std::string text;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (!lines[i].empty()) text += std::string(lines[i]) + "\n";
        return text;
    }
    std::string Loaded() const {
        QFile f(logger.Root() + "/loaded");
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    bool MemoHasLineStartingWith(const std::string& head) const {
        for (const auto& line : form->Memo1().Lines())
            if (line.rfind(head, 0) == 0) return true;
        return false;
    }
};

TEST_F(FirmwareIntegration, LoggerReceivesTheImageExactly) {
    const int interval = form->Timer1().Interval();
    ui().Button39->click();
    ASSERT_TRUE(UpdateOver(120000));
    EXPECT_EQ(dialogs.messages, QStringList{FirmwareUpdate::WarningText()});
    EXPECT_EQ(dialogs.questions.size(), Firmware().Image().standIn ? 1 : 0);
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Firmware));
    EXPECT_EQ(form->Firmware().NextLine(), 3072);
    EXPECT_EQ(form->Firmware().LineTotal(), 3073);

    // "e", lines 0 to 3,071, "qs", and the wake-up "m" after the final 'M'.
    EXPECT_TRUE(
        logger.WaitForTranscript("mmpp"
                                 "e" +
                                 ImageAsSent() +
                                 "qs"
                                 "m"))
        << logger.Transcript().substr(0, 200);
    EXPECT_EQ(Loaded(), ImageAsReceived());
    EXPECT_EQ(logger.State("hex_errors"), QStringLiteral("0"));
    EXPECT_EQ(logger.State("hex_lines"), QStringLiteral("3071"));

    // The answer to "m" goes through the normal reply handling; polling resumes.
    ASSERT_TRUE(ConnectedAndIdle());
    EXPECT_TRUE(MemoHasLineStartingWith("FW VER"));
    EXPECT_EQ(form->Timer1().Interval(), interval);
    EXPECT_FALSE(ui().ProgressBar1->isVisibleTo(form.get()));
}

TEST_F(FirmwareIntegration, RefusedRecordsAreReportedAndNotSentAgain) {
    Set("hex_refuse", "7,3000");
    ui().Button39->click();
    ASSERT_TRUE(UpdateOver(120000));
    EXPECT_EQ(dialogs.messages, (QStringList{FirmwareUpdate::WarningText(), "err", "err"}));
    EXPECT_TRUE(
        logger.WaitForTranscript("mmpp"
                                 "e" +
                                 ImageAsSent() +
                                 "qs"
                                 "m"));
    EXPECT_EQ(Loaded(), ImageAsReceived());
}

TEST_F(FirmwareIntegration, StalledLoggerEndsWithTheTimeLimitAndAWorkingWindow) {
    Firmware().SetLimits({5000, 1500, 5000});
    Set("hex_stall", "100");
    ui().Button39->click();
    ASSERT_EQ(Firmware().CurrentPhase(), FirmwareUpdate::Phase::EnteringLoader);
    ASSERT_TRUE(UpdateOver(30000));
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[1].contains("line 100 of 3073")) << dialogs.messages[1].toStdString();
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Firmware));
    EXPECT_NE(form->Timer1().Interval(), 0);
    EXPECT_FALSE(ui().ProgressBar1->isVisibleTo(form.get()));

    // The link is back in normal handling: a reading goes and its answer shows.
    Set("hex_stall", "-1");
    ASSERT_TRUE(WaitUntil([&] { return !port.Open(); }));
    form->Memo1().Clear();
    ui().Button38->click();
    EXPECT_TRUE(WaitUntil([&] { return MemoHasLineStartingWith("X="); }));
}

TEST_F(FirmwareIntegration, LoggerThatDiesMidUpdateNeverHoldsTheWindow) {
    Firmware().SetLimits({5000, 1500, 5000});
    Set("hex_die", "50");
    ui().Button39->click();
    ASSERT_TRUE(UpdateOver(30000));
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[1].contains("line 50 of 3073")) << dialogs.messages[1].toStdString();
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Firmware));
    // Polling runs again and sees that the logger is gone.
    EXPECT_TRUE(WaitUntil([&] { return form->windowTitle().startsWith("Can't find a ZORV"); }));
}

}  // namespace
}  // namespace zorv::test
