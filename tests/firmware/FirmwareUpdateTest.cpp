// The firmware buttons and the sender against the scripted port: what goes on
// the wire, line by line, what the window shows, the "err" boxes, the finish
// and the time limits.
#include <gtest/gtest.h>

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <array>
#include <optional>

#include "support/Form1Fixture.h"
#include "ui/firmware/FirmwareUpdate.h"

namespace zorv::test {
namespace {

using Phase = FirmwareUpdate::Phase;

// Six lines of the carried image's form: two records, the end of file, the
// comment and two empty lines. Lines 0 to 4 are sent, line 4 as nothing.
constexpr std::array<std::string_view, 6> kSmall = {
    ":040000007EEF4AF055", ":08000800046ED8CF05F0E0CF33", ":00000001FF", ";PIC18F87K90", "", ""};

// Each test starts connected, with the form's own sender in the dispatcher. Use puts a sender with
// a test image in its place, and TearDown puts the form's own back.
class FirmwareTest : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        Connect();
        // Built on the fixture's dialogs, so the boxes a sender raises are recorded there and
        // answered from there.
        ctx = std::make_unique<Form1Context>(Form1Context(form->Session(), form->Operations(), dialogs));
    }
    // A sender of its own image, hooked into the window's dispatcher.
    FirmwareUpdate& Use(std::span<const std::string_view> lines, bool standIn = false) {
        // Assigning destroys the sender of an earlier Use, so references to that one end here. The
        // hook must be set again right after, as it still points to the old sender.
        update = std::make_unique<FirmwareUpdate>(*ctx, *ui().Memo2, form->Progress(),
                                                  FirmwareImage{lines, standIn, "test.hex"});
        form->Hooks().firmware = update.get();
        return *update;
    }
    // Runs before the members are destroyed. Without it the form's hook would still point to
    // update after that sender is gone.
    void TearDown() override { form->Hooks().firmware = &form->Firmware(); }

    QStringList MemoLines() const {
        QStringList lines;
        for (const auto& l : form->Memo1().Lines()) lines << QString::fromStdString(l);
        return lines;
    }

    // Declared before update, which is built from it: members are destroyed in reverse order, so
    // the sender goes first.
    std::unique_ptr<Form1Context> ctx;
    std::unique_ptr<FirmwareUpdate> update;
};

TEST_F(FirmwareTest, PrepareSendsTheLoaderPreparationOnlyWhenReady) {
    form->Memo1().Clear();
    form->Memo1().Add("old");
    // While the logger isn't ready, the button must leave both the wire and the memo alone.
    link().SetLoggerReady(false);
    form->Firmware().PrepareLoader();
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(MemoLines(), QStringList{"old"});

    link().SetLoggerReady(true);
    const int interval = form->Timer1().Interval();
    form->Firmware().PrepareLoader();
    // The five bytes go out as one write, without a line end.
    EXPECT_EQ(port.writes, std::vector<std::string>{"\x03\x06\x03\x06\x03"});
    EXPECT_TRUE(port.Open());
    EXPECT_TRUE(MemoLines().isEmpty());
    EXPECT_EQ(form->Timer1().Interval(), interval) << "nothing else changes";
}

TEST_F(FirmwareTest, ConfirmAsksForAReadingOrConnectsWithoutTheWire) {
    // With the logger ready and the port open, the button sends one "n" to ask for a reading. When
    // the logger isn't ready it sends nothing.
    form->Firmware().CheckLoader();
    EXPECT_EQ(port.writes, std::vector<std::string>{"n"});

    port.ClearWrites();
    link().SetLoggerReady(false);
    form->Firmware().CheckLoader();
    EXPECT_TRUE(port.writes.empty());

    // Before the handshake: the connected state, and not a byte on the wire.
    port.SetOpen(false);
    // From here on the state is set to values CheckLoader has to change: connecting mode, a model
    // code, an open reading, a reservation, another button text and an old memo line. With
    // defaults the checks below could pass without any reset.
    form->Session().Modes().Enter(LinkMode::Connecting);
    values().modelCode = 3;
    OpenMonitorReading();
    values().reservationState = 2;
    link().ReadClock();  // 2026/12/13 23:07:20
    ui().Button4->setText(QStringLiteral("|=|"));
    form->Memo1().Add("old");
    form->Firmware().CheckLoader();
    EXPECT_TRUE(port.writes.empty());
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Connecting));
    EXPECT_TRUE(link().LoggerReady());
    EXPECT_EQ(values().modelCode, 0);
    EXPECT_FALSE(requests().ReadingOpen());
    EXPECT_EQ(values().reservationState, 0);
    // Taken from the clock set above, without its year and seconds.
    EXPECT_EQ(values().reservationText, QStringLiteral("12/13 23:07"));
    EXPECT_EQ(ui().Label25->text(), QStringLiteral("12/13 23:07"));
    EXPECT_EQ(ui().Button4->text(), QStringLiteral("接続"));
    EXPECT_FALSE(ui().Image4->isVisibleTo(form.get()));
    EXPECT_TRUE(ui().Image5->isVisibleTo(form.get()));
    EXPECT_TRUE(ui().Button45->isVisibleTo(form.get()));
    EXPECT_TRUE(MemoLines().isEmpty());
}

TEST_F(FirmwareTest, MemoTwoHoldsTheCarriedImage) {
    const FirmwareImage image = CarriedFirmwareImage();
    // The lines go in once Memo2 has been painted: the window shows first.
    form->grab();
    // An empty text document already has one block, so more than one means that the lines have
    // arrived. Waiting runs the event loop, which the delayed filling needs.
    ASSERT_TRUE(QTest::qWaitFor([this] { return ui().Memo2->document()->blockCount() > 1; }, 5000));
    // One block per line, the empty lines at the end included, so block numbers match line
    // indexes.
    ASSERT_EQ(ui().Memo2->document()->blockCount(), static_cast<int>(image.lines.size()));
    EXPECT_EQ(ui().Memo2->document()->findBlockByNumber(0).text(), QString::fromLatin1(image.lines[0]));
    EXPECT_TRUE(ui().Memo2->isReadOnly());
}

// The whole update of an image of N lines: "e", lines 0 to N - 2 one per
// answer (the empty line as nothing), then "qs", the final "M" and "m".
TEST_F(FirmwareTest, UpdateSendsEveryLineButTheLastOnePerAnswer) {
    FirmwareUpdate& fw = Use(kSmall);
    // A known poll interval, so that its saving, its change to 0 during the update and its return
    // at the end can each be checked.
    form->Timer1().SetInterval(2000);
    form->Memo1().Clear();
    form->Memo1().Add("listing");
    fw.StartUpdate();
    EXPECT_EQ(dialogs.messages, QStringList{FirmwareUpdate::WarningText()});
    EXPECT_TRUE(dialogs.questions.isEmpty()) << "a real image is sent without the test-image question";
    EXPECT_EQ(port.writes, std::vector<std::string>{"e"});
    EXPECT_EQ(form->Timer1().Interval(), 0);
    EXPECT_EQ(fw.SavedPollInterval(), 2000);
    EXPECT_TRUE(form->Session().Modes().In(LinkMode::Firmware));

    port.Receive("OK e\r\n#");
    EXPECT_EQ(update->LineTotal(), 6);
    EXPECT_EQ(update->NextLine(), 1);
    EXPECT_EQ(ui().Edit12->text(), QString::fromLatin1(kSmall[0]));
    EXPECT_TRUE(ui().ProgressBar1->isVisibleTo(form.get()));
    EXPECT_EQ(ui().ProgressBar1->maximum(), 6);
    EXPECT_EQ(ui().ProgressBar1->value(), 0);

    // Holds every write since the start, so each comparison also catches an extra or repeated
    // write.
    std::vector<std::string> wire = {"e", std::string(kSmall[0])};
    for (int line = 1; line <= 4; ++line) {
        SCOPED_TRACE(line);
        port.Receive(".");
        if (!kSmall[line].empty()) wire.emplace_back(kSmall[line]);
        EXPECT_EQ(port.writes, wire) << "an empty line writes nothing";
        EXPECT_EQ(update->NextLine(), line + 1);
        EXPECT_EQ(ui().ProgressBar1->value(), line);
        EXPECT_EQ(ui().Edit12->text(), QString::fromLatin1(kSmall[line]) + QString::number(line) + "6");
    }
    EXPECT_EQ(MemoLines(), QStringList{"listing"});

    port.Receive(".");  // the answer after the last line sent: the finish
    wire.emplace_back("qs");
    EXPECT_EQ(port.writes, wire);
    EXPECT_FALSE(ui().ProgressBar1->isVisibleTo(form.get()));
    // The listing stays through the whole sending and is cleared only at the finish.
    EXPECT_TRUE(MemoLines().isEmpty());
    EXPECT_EQ(fw.CurrentPhase(), Phase::Finishing);

    port.Receive("M");
    wire.emplace_back("m");
    EXPECT_EQ(port.writes, wire);
    EXPECT_EQ(form->Timer1().Interval(), 2000);
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Firmware));
    EXPECT_EQ(fw.CurrentPhase(), Phase::Idle);
    // Still just the warning from the start: a clean run raises no further box.
    EXPECT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join('|').toStdString();

    // The answer to "m" is a normal reply again.
    port.Receive("ZORV\r\n#");
    EXPECT_EQ(MemoLines(), QStringList{"ZORV"});
    // The port closes after this reply, as the update no longer holds it open.
    EXPECT_FALSE(port.Open());
}

TEST_F(FirmwareTest, CharactersBeforeTheLoadersHashAreDiscarded) {
    FirmwareUpdate& fw = Use(kSmall);
    form->Memo1().Clear();
    fw.StartUpdate();
    port.Receive("OK e\r\n!?");
    EXPECT_EQ(port.writes, std::vector<std::string>{"e"}) << "still waiting for '#'";
    port.Receive("x#.");  // the '.' after '#' waits for the next event
    EXPECT_EQ(port.writes, (std::vector<std::string>{"e", std::string(kSmall[0])}));
    EXPECT_EQ(port.Waiting(), 1u);
    EXPECT_TRUE(MemoLines().isEmpty());
    EXPECT_EQ(dialogs.messages, QStringList{FirmwareUpdate::WarningText()}) << "a '!' before '#' is no error";
    port.Receive(".");
    EXPECT_EQ(port.writes.size(), 3u) << "both characters are one answer";
}

TEST_F(FirmwareTest, EveryRefusedRecordGivesOneErrAndTheUpdateGoesOn) {
    FirmwareUpdate& fw = Use(kSmall);
    fw.StartUpdate();
    port.Receive("#");
    dialogs.messages.clear();
    // One event with four characters: each '!' raises its own box, but the event as a whole counts
    // as a single answer.
    port.Receive("!.!x");
    EXPECT_EQ(dialogs.messages, (QStringList{"err", "err"}));
    EXPECT_EQ(port.writes, (std::vector<std::string>{"e", std::string(kSmall[0]), std::string(kSmall[1])}))
        << "exactly one next line, the refused one not again";
    EXPECT_EQ(update->NextLine(), 2);
}

TEST_F(FirmwareTest, FinishWaitsForAPassThatEndsInM) {
    FirmwareUpdate& fw = Use(kSmall);
    fw.StartUpdate();
    port.Receive("#");
    for (int i = 0; i < 5; ++i) port.Receive(".");
    ASSERT_EQ(port.writes.back(), "qs");
    port.ClearWrites();
    // Only the last character of what arrives together counts. None of these ends in 'M', not even
    // "M\r\n", so the update has to go on waiting.
    for (const char* pass : {".", "M.", "MM!", "M\r\n"}) {
        port.Receive(pass);
        EXPECT_TRUE(port.writes.empty()) << pass;
        EXPECT_TRUE(form->Session().Modes().In(LinkMode::Firmware)) << pass;
    }
    std::optional<FirmwareLoader::Result> result;
    // Set only now, so the result can come only from the pass that ends in 'M'.
    fw.OnFinished = [&result](const FirmwareLoader::Result& r) { result = r; };
    port.Receive("..M");
    EXPECT_EQ(port.writes, std::vector<std::string>{"m"});
    EXPECT_EQ(fw.CurrentPhase(), Phase::Idle);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->completed);
    EXPECT_EQ(result->lineTotal, 6);
}

TEST_F(FirmwareTest, EditTwelveShowsTheLineItsIndexAndTheTotal) {
    const FirmwareImage image = CarriedFirmwareImage();
    ASSERT_EQ(image.lines.size(), 3073u);
    // Uses the form's own sender and the carried image, so that the total has four digits.
    form->Firmware().StartUpdate();
    port.Receive("#");
    for (int i = 1; i <= 5; ++i) port.Receive(".");
    // "53073" is index 5 followed by the total 3073.
    EXPECT_EQ(ui().Edit12->text(), QString::fromLatin1(image.lines[5]) + "53073");
    EXPECT_TRUE(ui().Edit12->text().endsWith("53073"));
    EXPECT_EQ(port.writes.back(), std::string(image.lines[5]));
}

TEST_F(FirmwareTest, StandInImageIsSentOnlyAfterTheUserSaysItIsATest) {
    FirmwareUpdate& fw = Use(kSmall, /*standIn=*/true);
    form->Timer1().SetInterval(2000);
    // A "no" must end the start before anything has changed: no warning, no byte sent, polling and
    // mode as they were.
    dialogs.confirmAnswer = false;
    fw.StartUpdate();
    EXPECT_EQ(dialogs.questions.size(), 1);
    // The question names the image's source, so the user can see which file would be sent.
    EXPECT_TRUE(dialogs.questions[0].contains("test.hex"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(form->Timer1().Interval(), 2000);
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Firmware));

    // The same sender can be started again after a refusal. Now the question is followed by the
    // warning and then "e".
    dialogs.confirmAnswer = true;
    fw.StartUpdate();
    EXPECT_EQ(dialogs.messages, QStringList{FirmwareUpdate::WarningText()});
    EXPECT_EQ(port.writes, std::vector<std::string>{"e"});
}

TEST_F(FirmwareTest, ButtonsDoNothingWhileAnUpdateRuns) {
    FirmwareUpdate& fw = Use(kSmall);
    fw.StartUpdate();
    port.Receive("#");
    port.ClearWrites();
    fw.PrepareLoader();
    fw.CheckLoader();
    fw.StartUpdate();
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(update->NextLine(), 1);
}

TEST_F(FirmwareTest, PortThatWillNotOpenLeavesPollingRunning) {
    FirmwareUpdate& fw = Use(kSmall);
    port.SetOpen(false);
    form->Timer1().SetInterval(2000);
    // Makes the next attempt to open the port fail. StartUpdate passes the exception on to its
    // caller but must leave the sender idle and polling as before, or the window would be stuck in
    // an update that never began.
    port.failNextOpen = "Cannot open port /dev/ttyUSB0: gone";
    EXPECT_ANY_THROW(fw.StartUpdate());
    EXPECT_EQ(form->Timer1().Interval(), 2000);
    EXPECT_FALSE(form->Session().Modes().In(LinkMode::Firmware));
    EXPECT_EQ(fw.CurrentPhase(), Phase::Idle);
}

// Each of the three waits ends: the update stops with a message naming where,
// its result says the same as values, the poll timer runs again and the link
// is back in normal handling.
TEST_F(FirmwareTest, EveryWaitHasATimeLimit) {
    struct Case {
        const char* name;
        int answers;  // answers the logger gives before it falls silent (-1: not even '#')
        Phase stuck;
        const char* names;
        // Index of the last line handed to the logger before it fell silent.
        int lineSent;
    };
    const Case cases[] = {
        {"loader never ready", -1, Phase::EnteringLoader, "loader", 0},
        {"no answer to line 2", 2, Phase::Sending, "line 2 of 6", 2},
        {"no final M", 5, Phase::Finishing, "(\"M\")", 4},  // lines 0 to 4: the last line never goes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirmwareUpdate& fw = Use(kSmall);
        // One limit for each wait, in the order loader, line answer, finish. They are kept short
        // so that the cases run quickly.
        fw.SetLimits({40, 40, 40});
        form->Timer1().SetInterval(2000);
        // Cleared for each case, so that exactly two messages follow: the warning at index 0 and
        // the stop message at index 1.
        dialogs.messages.clear();
        std::optional<FirmwareLoader::Result> result;
        // Captures a variable of this pass of the loop. That holds because the sender is idle
        // again before the pass ends and the next Use replaces it.
        fw.OnFinished = [&result](const FirmwareLoader::Result& r) { result = r; };
        fw.StartUpdate();
        if (c.answers >= 0) port.Receive("#");
        for (int i = 0; i < c.answers; ++i) port.Receive(".");
        ASSERT_EQ(fw.CurrentPhase(), c.stuck);
        // Runs the event loop so that the limit can expire. The 5000 ms only bound the test and
        // are not the limit under test.
        QTRY_VERIFY_WITH_TIMEOUT(fw.CurrentPhase() == Phase::Idle, 5000);
        ASSERT_EQ(dialogs.messages.size(), 2);
        EXPECT_TRUE(dialogs.messages[1].contains(QString::fromUtf8(c.names))) << dialogs.messages[1].toStdString();
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->completed);
        EXPECT_EQ(result->stoppedIn, c.stuck);
        if (c.stuck != Phase::EnteringLoader) {  // no line counted yet
            EXPECT_EQ(result->lineSent, c.lineSent);
            EXPECT_EQ(result->lineTotal, 6);
        }
        EXPECT_FALSE(form->Session().Modes().In(LinkMode::Firmware));
        EXPECT_EQ(form->Timer1().Interval(), 2000);
        EXPECT_FALSE(port.Open());
        EXPECT_FALSE(ui().ProgressBar1->isVisibleTo(form.get()));

        // A late answer and the next exchange go to the normal reply handling.
        form->Memo1().Clear();
        // Stopping has closed the port, so it is opened again before the logger's late answer can
        // arrive.
        port.SetOpen(true);
        port.Receive("AB\r\n#");
        EXPECT_EQ(MemoLines(), QStringList{"AB"});
    }
}

// The user may take as long as they like over an "err" box.
class SlowDialogs : public RecordingDialogs {
public:
    void ShowMessage(const QString& text) override {
        RecordingDialogs::ShowMessage(text);
        // Waits with the event loop running, as a real box does. A plain sleep would hold timers
        // back and could not show a limit expiring behind the box.
        if (text == QStringLiteral("err")) QTest::qWait(200);
    }
};

TEST_F(FirmwareTest, TimeLimitDoesNotRunWhileTheErrBoxIsOpen) {
    SlowDialogs slow;
    // Replaced before Use, so that the sender built next shows its boxes through the slow dialogs.
    ctx = std::make_unique<Form1Context>(Form1Context(form->Session(), form->Operations(), slow));
    FirmwareUpdate& fw = Use(kSmall);
    // Only the line answer's limit is short. At 60 it is well under the 200 ms the box stays open,
    // so a limit running behind the box would end the update.
    fw.SetLimits({5000, 60, 5000});
    fw.StartUpdate();
    port.Receive("#");
    port.Receive("!");
    // Still sending after the box has closed, so the time spent in it was not counted as silence
    // from the logger.
    EXPECT_EQ(fw.CurrentPhase(), Phase::Sending);
    EXPECT_EQ(slow.messages.count("err"), 1);
    EXPECT_EQ(port.writes.back(), std::string(kSmall[1]));
    port.Receive(".");
    EXPECT_EQ(update->NextLine(), 3);
}

}  // namespace
}  // namespace zorv::test
