// The command catalogue: argument encodings, guards and the send sequence.
#include <gtest/gtest.h>

#include "platform/Convert.h"
#include "protocol/Commands.h"
#include "protocol/RecordingTables.h"
#include "support/SessionFixture.h"

namespace zorv::test {
namespace {

// The sign is kept and the digits are padded to two, so "-3" gives "-03", while longer numbers
// pass unchanged. Surrounding blanks and a plus sign are dropped. The smallest 32-bit value is
// included because its magnitude does not fit into an int, so negating it would overflow.
TEST(Encodings, SignedTwoDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "00"},
        {"5", "05"},
        {"7", "07"},
        {"25", "25"},
        {"42", "42"},
        {"100", "100"},
        {"123", "123"},
        {"-3", "-03"},
        {"-7", "-07"},
        {"-42", "-42"},
        {"  -3  ", "-03"},
        {"-2147483648",
         "-214748364"
         "8"},
        {"+9", "09"},
    };
    for (const auto& [text, encoded] : cases) EXPECT_EQ(SignedTwoDigitText(QString::fromLatin1(text)), encoded) << text;
}

TEST(Encodings, SignedTwoDigitsRejectsTextThatIsNotANumber) {
    // The last text is all digits but too large for an int, and it is refused with the same
    // message as the others.
    for (const char* text : {"", "abc", "1.5", "1 2", "99999999999"}) {
        try {
            SignedTwoDigitText(QString::fromLatin1(text));
            ADD_FAILURE() << text << " was accepted";
        } catch (const std::exception& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("'%1' は整数ではありません").arg(TrimRightBlanks(text)));
        }
    }
}

TEST(Encodings, SwitchesAndDigits) {
    EXPECT_EQ(SwitchOf(QStringLiteral("ON")), "00");
    EXPECT_EQ(SwitchOf(QStringLiteral("ON  ")), "00");
    // Only blanks on the right are ignored. A leading blank makes the text something other than
    // "ON", and whatever is not "ON" encodes as "01".
    EXPECT_EQ(SwitchOf(QStringLiteral(" ON")), "01");
    EXPECT_EQ(SwitchOf(QStringLiteral("OFF")), "01");
    EXPECT_EQ(TwoDigits(0), "00");
    EXPECT_EQ(TwoDigits(7), "07");
    EXPECT_EQ(TwoDigits(99), "99");
    EXPECT_EQ(ControlTextTrimmed(QStringLiteral(" 12  ")), " 12");
}

using CommandSetTest = SessionFixture;

TEST_F(CommandSetTest, NewStartCarriesTheClockInOneWrite) {
    Connect();
    session.Tick();  // takes the clock
    // Starts from an idle port and an empty list, so the count below covers this command alone.
    port.SetOpen(false);
    port.ClearWrites();
    ASSERT_TRUE(session.Commands().Send(cmd::NewStart, [this] { return ClockText(session.Clock().text); }));
    ASSERT_EQ(port.writes.size(), 1u);
    EXPECT_EQ(port.writes[0], "s2026/12/13 23:07:20");
    // The letter "s" and the 19 characters of the clock text, sent together instead of as letter
    // and argument in two writes.
    EXPECT_EQ(port.writes[0].size(), 20u);
    // The follow-up is only noted at this point; it is not among the writes. Polling stands still,
    // with interval 0, while the command is under way.
    EXPECT_EQ(requests().FollowUps()[0], "t");
    EXPECT_EQ(session.PollInterval(), 0);
}

// Three commands go out before any reply, so a single follow-up is left, the one of the last
// sender. The first '#' sends that "p"; the second finds nothing more to send and closes the port.
TEST_F(CommandSetTest, LastSenderOwnsTheFollowUp) {
    Connect();
    session.Commands().Send(cmd::Threshold, [] { return std::string("12"); });
    session.Commands().Send(cmd::OptionZ);
    session.Commands().Send(cmd::Dr10);
    EXPECT_EQ(requests().FollowUps()[0], "p");
    port.Receive("#");
    port.Receive("#");
    EXPECT_EQ(port.writes, (std::vector<std::string>{"d12", "Z", "q1", "p"}));
    EXPECT_FALSE(port.Open());
}

TEST_F(CommandSetTest, ArgumentThatCannotBeEncodedLeavesThePortOpenAndSendsNothing) {
    Connect();
    // A value that would show a change: a stopped timer reads 0.
    session.PollTimer().SetInterval(2000);
    // The exception leaves Send before anything is written, a follow-up is noted or polling is
    // stopped. An encoder must therefore run ahead of those three steps, or a bad argument would
    // leave a half-started exchange.
    EXPECT_THROW(session.Commands().Send(cmd::Hazard, [] { return SignedTwoDigitText(QStringLiteral("x")); }),
                 std::exception);
    EXPECT_TRUE(port.Open());
    EXPECT_TRUE(port.writes.empty());
    EXPECT_TRUE(requests().FollowUps()[0].empty());
    EXPECT_EQ(session.PollInterval(), 2000);
}

TEST_F(CommandSetTest, Guards) {
    // No logger: guarded senders do nothing, unguarded ones still write.
    EXPECT_FALSE(session.Commands().Send(cmd::Threshold, [] { return std::string("10"); }));
    EXPECT_FALSE(session.Commands().Send(cmd::Interval, [] { return std::string("J"); }));
    EXPECT_TRUE(port.writes.empty());
    // Writes the same "d10" that the guarded Threshold would, but needs no connected logger.
    EXPECT_TRUE(session.Commands().Send(cmd::ThresholdRaw, [] { return std::string("10"); }));
    EXPECT_TRUE(session.Commands().Send(cmd::IdNumber01));
    EXPECT_EQ(port.writes, (std::vector<std::string>{"d10", "N01"}));

    // An exchange under way: the port-idle senders wait, the others write.
    Connect();
    // An open port stands for a running exchange. Interval and BuzzerOn are refused although the
    // logger is now connected, so their guard looks at the port as well.
    port.SetOpen(true);
    EXPECT_FALSE(session.Commands().Send(cmd::Interval, [] { return std::string("J"); }));
    EXPECT_FALSE(session.Commands().Send(cmd::BuzzerOn));
    EXPECT_TRUE(session.Commands().Send(cmd::OptionN));
    // The whole list is compared, so this also relies on Connect leaving no earlier writes behind.
    EXPECT_EQ(port.writes, std::vector<std::string>{"b0"});
}

}  // namespace
}  // namespace zorv::test
