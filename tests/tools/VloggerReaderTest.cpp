// The virtual logger's command reader and control-line helpers.
#include "CommandReader.h"
#include "Control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vlogger;
using namespace std::chrono_literals;

namespace {

// Time is handed to the reader as an argument, so these tests run on made-up instants and never
// sleep. The hour keeps t0 apart from a default time point.
const Clock::time_point t0 = Clock::time_point() + 1h;

std::vector<std::string> logOf(const std::vector<Token>& tokens) {
    std::vector<std::string> out;
    for (const Token& t : tokens) out.push_back(t.logText());
    return out;
}

// Feeds the chunks one after another with a pause longer than the idle gap
// after each, as the host does when it waits for an answer.
std::vector<std::string> readChunks(const std::vector<std::string>& chunks, bool bytewise) {
    CommandReader reader(20ms);
    std::vector<Token> tokens;
    auto now = t0;
    for (const std::string& c : chunks) {
        if (bytewise) {
            // The view points at the loop variable, so it holds only during the call. The bytes of
            // a chunk share one instant, so no idle gap can open inside it.
            for (char b : c) reader.feed(std::string_view(&b, 1), now, tokens);
        } else {
            reader.feed(c, now, tokens);
        }
        // 25 ms is more than the reader's 20 ms gap, so a command still open at the end of a chunk
        // is closed here, either as finished or as incomplete.
        now += 25ms;
        reader.expire(now, tokens);
    }
    return logOf(tokens);
}

struct ReadCase {
    const char* name;
    std::vector<std::string> chunks;  // each followed by an idle gap
    std::vector<std::string> expected;
};

// Commands of fixed length end by themselves, others at a byte that does not fit or at the idle
// gap. "d123" gives "d12", as two digits are the limit, and the 3 starts nothing known. A byte
// that breaks a command is read again as a new start: "5x" gives an incomplete 5 and then "x". A
// hex record's length follows from its first two digits: 02 means 1 + 2 * (5 + 2) = 15 characters,
// 00 means 11.
const ReadCase kReadCases[] = {
    {"single letters", {"m", "p", "te", "ep"}, {"m", "p", "t", "e", "e", "p"}},
    {"clock then status", {"s2026/12/13 23:07:20p"}, {"s2026/12/13 23:07:20", "p"}},
    {"clock cut short", {"s2026/12"}, {"<incomplete s2026/12>"}},
    {"code characters", {"i5j^iAja"}, {"i5", "j^", "iA", "ja"}},
    {"threshold", {"d12", "d5", "d123"}, {"d12", "d5", "d12", "<unknown 3>"}},
    {"two-digit settings", {"N07w05w00"}, {"N07", "w05", "w00"}},
    {"switches and options", {"k1k0z1z0b0b1"}, {"k1", "k0", "z1", "z0", "b0", "b1"}},
    {"service", {"q7q8q9q5q1qs"}, {"q7", "q8", "q9", "q5", "q1", "qs"}},
    {"signed values end at the next letter", {"Ox-07p", "OY100m", "OZ00e"}, {"Ox-07", "p", "OY100", "m", "OZ00", "e"}},
    {"signed values end at idle",
     {"Ox05", "Oy01", "Oz00", "OX01", "L-03", "L07"},
     {"Ox05", "Oy01", "Oz00", "OX01", "L-03", "L07"}},
    {"signed value without digits", {"Ox", "L-"}, {"<incomplete Ox>", "<incomplete L->"}},
    {"adjustment texts", {"FX -05", "FY12", "FZ"}, {"FX -05", "FY12", "FZ"}},
    {"models", {"10", "20", "50", "00", "02"}, {"10", "20", "50", "00", "02"}},
    {"model cut short", {"1", "5x"}, {"<incomplete 1>", "<incomplete 5>", "x"}},
    {"reservation", {"l12/13 23:10", "l1/05 9:30"}, {"l12/13 23:10", "l1/05 9:30"}},
    {"monitor retry", {"hAAA", "hAB"}, {"hAAA", "<incomplete hA>", "<unknown B>"}},
    {"vista and old", {"Vpvp"}, {"Vp", "vp"}},
    {"bad second letter",
     {"OQ", "Fx", "Vq"},
     {"<incomplete O>", "<unknown Q>", "<incomplete F>", "x", "<incomplete V>", "<incomplete q>"}},
    {"data and capture", {"GDCnx", " "}, {"G", "D", "C", "n", "x", "<SP>"}},
    {"reply-end character", {"#"}, {"#"}},
    {"acknowledge and loader preparation", {"\x06", "\x03\x06\x03\x06\x03"}, {"<ACK>", "<ETX><ACK><ETX><ACK><ETX>"}},
    {"broken loader preparation", {"\x03\x06m"}, {"<incomplete <ETX><ACK>>", "m"}},
    {"hex records end at their length",
     {":00000001FFm", ":020000040030CA:00000001FF"},
     {":00000001FF", "m", ":020000040030CA", ":00000001FF"}},
    {"hex record cut short", {":0200000400"}, {"<incomplete :0200000400>"}},
    {"image comment", {";PIC18F87K90"}, {";PIC18F87K90"}},
    {"unknown bytes", {"K\r\n\xff"}, {"<unknown K>", "<unknown <0x0D>>", "<unknown <0x0A>>", "<unknown <0xFF>>"}},
};

// The same chunks are read whole and byte by byte with the same expected result, so the splitting
// may not depend on how the stream happens to be cut up.
TEST(VloggerReader, SplitsTheHostStreamIntoCommands) {
    for (const ReadCase& c : kReadCases) {
        EXPECT_EQ(readChunks(c.chunks, false), c.expected) << c.name;
        EXPECT_EQ(readChunks(c.chunks, true), c.expected) << c.name << " (byte by byte)";
    }
}

TEST(VloggerReader, VariableArgumentEndsOnlyAfterTheIdleGap) {
    CommandReader reader(20ms);
    std::vector<Token> tokens;
    reader.feed("Ox1", t0, tokens);
    // This has to stop the test when it fails, because the next line dereferences the optional.
    ASSERT_TRUE(reader.deadline().has_value());
    EXPECT_EQ(*reader.deadline(), t0 + 20ms);
    reader.expire(t0 + 19ms, tokens);
    EXPECT_TRUE(tokens.empty());
    reader.feed("2", t0 + 19ms, tokens);  // more digits restart the gap
    // At 30 ms the first deadline of 20 ms is past, but the digit fed at 19 ms has moved it to 39
    // ms, so nothing may come out yet.
    reader.expire(t0 + 30ms, tokens);
    EXPECT_TRUE(tokens.empty());
    // The deadline itself already counts as expired: 39 ms is enough, not one tick more.
    reader.expire(t0 + 39ms, tokens);
    ASSERT_EQ(logOf(tokens), std::vector<std::string>{"Ox12"});
    EXPECT_EQ(tokens[0].head, "Ox");
    EXPECT_EQ(tokens[0].arg, "12");
    EXPECT_FALSE(reader.pending());
    EXPECT_FALSE(reader.deadline().has_value());
}

TEST(VloggerReader, LongAndHostileInputStaysBounded) {
    CommandReader reader(20ms);
    std::vector<Token> tokens;
    std::string noise;
    // The product stays below 160 million and fits an int. The factor is odd, so each run of 256
    // values of i covers all 256 byte values.
    for (int i = 0; i < 20000; ++i) noise += static_cast<char>((i * 7919) & 0xFF);
    reader.feed(noise, t0, tokens);
    // The noise may stop in the middle of a command; expiring it must leave nothing pending, and
    // no argument may have grown past the limit.
    reader.expire(t0 + 1s, tokens);
    EXPECT_FALSE(reader.pending());
    for (const Token& t : tokens) EXPECT_LE(t.arg.size(), CommandReader::kMaxArg);

    tokens.clear();
    // The reader is used again after the noise, so this also needs it to have returned to its
    // starting state. The text would be 1000 characters long, and 64 of them are kept.
    reader.feed(";" + std::string(1000, 'a'), t0 + 2s, tokens);
    reader.expire(t0 + 3s, tokens);
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens[0].arg.size(), 64u);  // a comment is cut, the rest is unknown bytes
}

TEST(VloggerControl, UnescapesSendTexts) {
    // An escape takes one or two hexadecimal digits, so "\x6" is complete and "\x05CD" leaves CD
    // as text. Unknown escapes, an "\x" without digits and a backslash at the end stay as written.
    // The expected text with the NUL needs its length of 7, as the plain constructor would stop at
    // the NUL.
    const std::pair<const char*, std::string> cases[] = {
        {"AB\\x05CD\\r\\n#", std::string("AB\x05"
                                         "CD\r\n#")},
        {"\\x6", std::string("\x06")},
        {"tab\\there\\\\", std::string("tab\there\\")},
        {"nul\\0end", std::string("nul\0end", 7)},
        {"odd\\q\\x", std::string("odd\\q\\x")},
        {"trailing\\", std::string("trailing\\")},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(unescape(in), out) << in;
}

TEST(VloggerControl, SplitsAndCollectsControlLines) {
    // Leading blanks and the carriage return are dropped, and the first blank after the verb
    // separates it from the rest, which keeps its own.
    const ControlLine c = splitControlLine("  set count -5\r");
    EXPECT_EQ(c.verb, "set");
    EXPECT_EQ(c.rest, "count -5");
    EXPECT_EQ(splitControlLine("quit").rest, "");

    // The limit is 8 characters. "unplug" arrives in two pieces and is joined, while the 14
    // characters of "waytoolongline" are dropped as a whole, and the line after it is read
    // normally.
    LineCollector collector(8);
    std::vector<std::string> lines;
    collector.feed("plug\nunp", lines);
    collector.feed("lug\nwaytoolongline\nenq\n", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"plug", "unplug", "enq"}));
}

}  // namespace
