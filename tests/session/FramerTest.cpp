// The framer alone: the logger's answers as byte strings, whole and cut at
// every place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/Framer.h"

namespace zorv::test {
namespace {

using Framed = Framer::Framed;
using Events = std::vector<std::string>;

// What the framer gives for `pieces` fed one after another, as a reader
// that drops each line after reading it: "line:<text>", "end:<text under
// way>", "enq:<text under way>".
Events Frame(Framer& framer, const std::vector<std::string>& pieces, bool dropLines = true) {
    Events events;
    for (const std::string& piece : pieces) {
        std::string_view rest(piece);
        while (!rest.empty()) {
            const std::size_t before = rest.size();
            const Framed framed = framer.Take(rest);
            EXPECT_LT(rest.size(), before) << "every call takes at least one byte";
            switch (framed) {
                case Framed::Nothing:
                    EXPECT_TRUE(rest.empty()) << "Nothing only when every byte was taken";
                    break;
                case Framed::Line:
                    events.push_back("line:" + std::string(framer.Text()));
                    if (dropLines) framer.Drop();
                    break;
                case Framed::AnswerEnd:
                    events.push_back("end:" + std::string(framer.Text()));
                    break;
                case Framed::Enq:
                    events.push_back("enq:" + std::string(framer.Text()));
                    break;
            }
        }
    }
    return events;
}

Events Frame(const std::vector<std::string>& pieces) {
    Framer framer;
    return Frame(framer, pieces);
}

struct Answer {
    const char* name;
    std::string bytes;
    Events events;
};

const std::vector<Answer>& Answers() {
    static const std::vector<Answer> answers = {
        {"two CR LF lines and the end", "AB\r\nCD\r\n#", {"line:AB", "line:CD", "end:"}},
        {"text without a line end", "X#", {"end:X"}},
        {"ENQ inside a line",
         "AB\x05"
         "CD!?\n",
         {"enq:AB", "line:ABCD"}},
        {"NUL, CR, '!' and '?' dropped",
         std::string("\0AB\0CD\r\n\0\0\r\n@Y=20\0"
                     "31\n!?\r",
                     24),
         {"line:ABCD", "line:", "line:@Y=2031"}},
        {"'#' inside a line", "AB#CD\n##", {"end:AB", "line:ABCD", "end:", "end:"}},
        {"overlong line", std::string(300, 'x') + "\nnext\n", {"line:" + std::string(127, 'x'), "line:next"}},
        {"a line of exactly 127", std::string(127, 'y') + "z\n", {"line:" + std::string(127, 'y')}},
        {"status answer",
         "@M=U0012\r\n@Y=2031\r\n@B=BZ: 1\r\n#",
         {"line:@M=U0012", "line:@Y=2031", "line:@B=BZ: 1", "end:"}},
    };
    return answers;
}

TEST(FramerTest, EachAnswerGivesItsEvents) {
    for (const Answer& a : Answers()) EXPECT_EQ(Frame({a.bytes}), a.events) << a.name;
}

// Cut once at every place, and cut into single bytes: the same events.
TEST(FramerTest, EveryCutGivesTheSameEvents) {
    for (const Answer& a : Answers()) {
        for (std::size_t cut = 1; cut < a.bytes.size(); ++cut)
            EXPECT_EQ(Frame({a.bytes.substr(0, cut), a.bytes.substr(cut)}), a.events) << a.name << " cut at " << cut;
        std::vector<std::string> bytes;
        for (char c : a.bytes) bytes.emplace_back(1, c);
        EXPECT_EQ(Frame(bytes), a.events) << a.name << " byte by byte";
    }
}

// Cut twice at every pair of places in a short answer with everything in it.
TEST(FramerTest, EveryTwoCutsGiveTheSameEvents) {
    const std::string bytes = std::string(
        "A\x05"
        "B\r\n\0C#D!\n#",
        12);
    const Events events = {"enq:A", "line:AB", "end:C", "line:CD", "end:"};
    for (std::size_t i = 1; i < bytes.size(); ++i)
        for (std::size_t j = i; j < bytes.size(); ++j)
            EXPECT_EQ(Frame({bytes.substr(0, i), bytes.substr(i, j - i), bytes.substr(j)}), events) << i << "," << j;
}

// A Take stops right after what ended something and leaves the rest.
TEST(FramerTest, TakeStopsAfterWhatItEnded) {
    Framer framer;
    std::string_view rest = "ab\nc#d";
    EXPECT_EQ(framer.Take(rest), Framed::Line);
    EXPECT_EQ(rest, "c#d");
    EXPECT_EQ(framer.Text(), "ab");
    framer.Drop();
    EXPECT_EQ(framer.Take(rest), Framed::AnswerEnd);
    EXPECT_EQ(rest, "d");
    EXPECT_EQ(framer.Take(rest), Framed::Nothing);
    EXPECT_TRUE(rest.empty());
    EXPECT_EQ(framer.Text(), "cd");
}

// Lines not dropped run together, as the live monitor reads them; the text
// stays within its capacity however long they run.
TEST(FramerTest, LinesNotDroppedRunTogetherWithinTheCapacity) {
    Framer framer;
    EXPECT_EQ(Frame(framer, {"X=1\nY=2\n"}, false), (Events{"line:X=1", "line:X=1Y=2"}));
    EXPECT_EQ(Frame(framer, {"#"}, false), Events{"end:X=1Y=2"});
    for (int i = 0; i < 50; ++i) Frame(framer, {"p=23.0\n"}, false);
    EXPECT_EQ(framer.Text().size(), Framer::kLineCapacity);
    framer.Drop();
    EXPECT_TRUE(framer.Text().empty());
    EXPECT_EQ(Frame(framer, {"new\n"}), Events{"line:new"});
}

}  // namespace
}  // namespace zorv::test
