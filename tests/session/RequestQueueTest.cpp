// The request queue alone: the follow-up slots, the queued keys and the
// requests a tick sends, recorded instead of written to a port.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "session/RequestQueue.h"
#include "support/CoreFakes.h"

namespace zorv::test {
namespace {

using Sent = std::vector<std::string>;

// Answer ends until the exchange is over: what each one sent.
Sent AnswerEndsUntilOver(RequestQueue& queue) {
    RecordingLink link;
    // The loop condition does the work: each AnswerEnded call sends what is next and returns false
    // once nothing is left. The limit of ten makes a queue that never reports the end fail the
    // comparison instead of hanging the test.
    for (int ends = 0; ends < 10 && queue.AnswerEnded(link); ++ends) {
    }
    return link.sent;
}

TEST(RequestQueueTest, OneFollowUpPerAnswerEndFirstSlotFirst) {
    RequestQueue queue;
    // Setting all three slots at once and answering three times gives the slots in order. A fourth
    // call finds nothing and ends the helper's loop.
    queue.SetFollowUps("l12/13 23:07", "f", "t");
    EXPECT_EQ(AnswerEndsUntilOver(queue), (Sent{"l12/13 23:07", "f", "t"}));

    // Empty slots are passed over, not sent as empty texts. After the next two calls the slots
    // hold "p", "f" and "", and just "p" and "f" go out.
    queue.SetFollowUps("", "f", "");
    queue.SetFollowUp("p");  // a later command's follow-up takes the first slot
    EXPECT_EQ(AnswerEndsUntilOver(queue), (Sent{"p", "f"}));

    RecordingLink link;
    EXPECT_FALSE(queue.AnswerEnded(link)) << "nothing left: the exchange is over";
    EXPECT_TRUE(link.sent.empty());
}

TEST(RequestQueueTest, SlotsHoldNineteenFourAndSixCharacters) {
    RequestQueue queue;
    // Each text is longer than its slot, and the excess is cut from the end without an error: 21
    // characters become 19, 5 become 4 and 7 become 6. The monitor command below goes from 16 to
    // 11 characters, and the keys from 17 to 15.
    queue.SetFollowUps("l12345678901234567890", "fffff", "ttttttt");
    const auto followUps = queue.FollowUps();
    EXPECT_EQ(followUps[0], "l123456789012345678");
    EXPECT_EQ(followUps[1], "ffff");
    EXPECT_EQ(followUps[2], "tttttt");
    queue.SetMonitorCommand("hAAAhAAAhAAAhAAA");
    EXPECT_EQ(queue.MonitorCommand(), "hAAAhAAAhAA");
    queue.QueueKeys("abcdefghijklmnopq");
    EXPECT_EQ(queue.Keys(), "abcdefghijklmno");
}

TEST(RequestQueueTest, AfterAConnectTheFirstAnswerEndAsksForTheStatusTwice) {
    RequestQueue queue;
    queue.SetFollowUps("", "", "t");
    queue.RefreshAfterConnect();
    EXPECT_TRUE(queue.RefreshAfterConnectDue());
    // Both status requests go ahead of the follow-up already waiting in the third slot. The list
    // shows their order, not which answer end sent which.
    EXPECT_EQ(AnswerEndsUntilOver(queue), (Sent{"p", "p", "t"}));
    EXPECT_FALSE(queue.RefreshAfterConnectDue());

    queue.SetFollowUp("x");  // the refresh replaces what the first slot held
    queue.RefreshAfterConnect();
    EXPECT_EQ(AnswerEndsUntilOver(queue), (Sent{"p", "p"}));
}

TEST(RequestQueueTest, AnAnswerEndClosesTheMonitorReading) {
    RequestQueue queue;
    RecordingLink link;
    queue.Tick(true, link);
    ASSERT_TRUE(queue.ReadingOpen());
    // False, since no follow-up was queued; the open reading is closed all the same.
    EXPECT_FALSE(queue.AnswerEnded(link));
    EXPECT_FALSE(queue.ReadingOpen());
}

TEST(RequestQueueTest, KeysGoOneATickFromTheFirstAndAtMostFive) {
    struct Case {
        const char* keys;
        Sent sent;
    };
    // The rows sit on both sides of the limit of five: "abcde" goes out whole, while "f" and "g"
    // of "abcdefg" are never sent.
    const Case cases[] = {
        {"p", {"p"}},
        {"abc", {"a", "b", "c"}},
        {"abcde", {"a", "b", "c", "d", "e"}},
        {"abcdefg", {"a", "b", "c", "d", "e"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        RequestQueue queue;
        queue.QueueKeys(c.keys);
        // The position is -1 when no key waits and 0 when the first one is next. It is back at -1
        // once the last key that may go has gone.
        EXPECT_EQ(queue.KeyPosition(), c.sent.empty() ? -1 : 0) << c.keys;
        RecordingLink link;
        for (int tick = 0; tick < 8; ++tick) {
            queue.Tick(false, link);
            // After tick 0 one key is out, after tick 1 two, up to the row's total. For "abc" the
            // sizes run 1, 2, 3, 3 and so on, so the later ticks must add nothing. The template
            // argument is needed because int and size_t do not deduce to one type.
            EXPECT_EQ(link.sent.size(), std::min<std::size_t>(tick + 1, c.sent.size())) << c.keys << " tick " << tick;
        }
        EXPECT_EQ(link.sent, c.sent) << c.keys;
        EXPECT_EQ(queue.KeyPosition(), -1) << c.keys;
    }
}

TEST(RequestQueueTest, MonitoringHoldsTheKeysAndTheStatusRefresh) {
    RequestQueue queue;
    RecordingLink link;
    // The key and the refresh are both due before the first tick, so whatever that tick leaves
    // unsent was held back by monitoring.
    queue.QueueKeys("k");
    queue.RequestStatusRefresh();
    queue.Tick(true, link);  // a reading goes out instead
    EXPECT_EQ(link.sent, Sent{"<reading>"});
    queue.Tick(false, link);  // the reading is still open: the refresh waits, the key goes
    EXPECT_EQ(link.sent, (Sent{"<reading>", "k"}));
    EXPECT_TRUE(queue.StatusRefreshDue());
    queue.CloseReading();
    queue.Tick(false, link);
    EXPECT_EQ(link.sent, (Sent{"<reading>", "k", "p"}));
    EXPECT_FALSE(queue.StatusRefreshDue());
}

TEST(RequestQueueTest, StatusRefreshGoesBeforeTheKeyInOneTick) {
    RequestQueue queue;
    RecordingLink link;
    queue.QueueKeys("k");
    queue.RequestStatusRefresh();
    queue.Tick(false, link);
    // One tick may send both a refresh and a key, and the order in the list is the order on the
    // link.
    EXPECT_EQ(link.sent, (Sent{"p", "k"}));
}

TEST(RequestQueueTest, MonitorTicksAskForOneReadingAtATimeAndTheRetryCommandReplacesOne) {
    RequestQueue queue;
    RecordingLink link;
    queue.Tick(true, link);
    queue.Tick(true, link);  // the reading is unanswered: nothing more
    EXPECT_EQ(link.sent, Sent{"<reading>"});
    queue.CloseReading();
    queue.SetMonitorCommand("hAAA");
    // The retry command is used up by being sent and opens no reading. That is why the tick after
    // it can ask for a reading at once, without a CloseReading() between.
    queue.Tick(true, link);
    EXPECT_EQ(link.sent, (Sent{"<reading>", "hAAA"}));
    EXPECT_TRUE(queue.MonitorCommand().empty());
    EXPECT_FALSE(queue.ReadingOpen());
    queue.Tick(true, link);
    EXPECT_EQ(link.sent, (Sent{"<reading>", "hAAA", "<reading>"}));
}

// A send that fails leaves its request waiting for the next tick.
TEST(RequestQueueTest, ARequestLeavesOnlyOnceItWasSent) {
    // Both send functions throw, so it does not matter which of them a request uses.
    struct FailingLink : RecordingLink {
        void SendByte(char) override { throw std::runtime_error("port gone"); }
        void SendText(std::string_view) override { throw std::runtime_error("port gone"); }
    } failing;
    RequestQueue queue;
    queue.RequestStatusRefresh();
    // The exception reaches the caller, and the request must still be marked as due afterwards.
    // Clearing the mark before the send would lose the request when the port fails.
    EXPECT_THROW(queue.Tick(false, failing), std::runtime_error);
    EXPECT_TRUE(queue.StatusRefreshDue());
    queue.SetFollowUp("p");
    EXPECT_THROW(queue.AnswerEnded(failing), std::runtime_error);
    EXPECT_EQ(queue.FollowUps()[0], "p");
    queue.ArmWake(1.0);
    // 2.0 is past the armed time 1.0, so the send is really tried and the wake-up stays armed
    // because it failed.
    EXPECT_THROW(queue.WakeUp(2.0, failing), std::runtime_error);
    EXPECT_TRUE(queue.WakeArmed());
}

TEST(RequestQueueTest, TheWakeUpGoesAtItsTimeOnce) {
    RequestQueue queue;
    RecordingLink link;
    // 46000.5 is exact as a double, so the call with the same value tests equality without
    // rounding, and 1e-6 below it is still a distinct earlier time.
    const double at = 46000.5;
    queue.ArmWake(at);
    EXPECT_FALSE(queue.WakeUp(at - 1e-6, link));
    EXPECT_TRUE(link.sent.empty());
    EXPECT_TRUE(queue.WakeUp(at, link));  // equal counts as reached
    EXPECT_EQ(link.sent, Sent{"m"});
    EXPECT_FALSE(queue.WakeArmed());
    // The successful send disarmed the wake-up, so a later time does not send "m" again.
    EXPECT_FALSE(queue.WakeUp(at + 1.0, link));
    EXPECT_EQ(link.sent, Sent{"m"});
}

}  // namespace
}  // namespace zorv::test
