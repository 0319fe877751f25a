// The virtual logger's answers, read at the positions the host reads.
#include "Device.h"
#include "DeviceSend.h"
#include "HostView.h"
#include "ScheduledStart.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace vlogger;
using namespace std::chrono_literals;
namespace hv = hostview;

namespace {

using vlogger::test::t0;

using vlogger::test::send;

// Asks for a new status on each call. A missing or repeated key comes back as a placeholder text,
// which fails the comparison and names the key; 'A' can't be read this way because it has two
// lines.
std::string statusLine(Device& d, char key) { return hv::only(hv::statusLines(send(d, "p")), key); }

TEST(VloggerDevice, StatusAnswerCarriesEveryKeyOnWellFormedLines) {
    Device d;
    const std::string answer = send(d, "p");
    std::string tail;
    const auto lines = hv::lines(answer, &tail);
    EXPECT_EQ(tail, "#");
    // A multiset keeps repeats, so a key sent twice is counted as two rather than hidden.
    std::multiset<char> keys;
    for (const std::string& l : lines) {
        ASSERT_GE(l.size(), 2u);
        EXPECT_EQ(l[0], '@') << l;
        EXPECT_LT(l.size(), 128u) << l;
        // '#' closes an answer and \x05 is the ENQ, so neither may turn up inside a line.
        EXPECT_EQ(l.find_first_of("#?!\x05"), std::string::npos) << l;
        keys.insert(l[1]);
    }
    for (char k : std::string("FLGgRIDdCMYBWTws")) EXPECT_EQ(keys.count(k), 1u) << "@" << k;
    EXPECT_EQ(keys.count('A'), 2u);
    // Every line ends CR LF.
    EXPECT_EQ(answer.find("\n"), answer.find("\r\n") + 1);
    // Looks at the raw answer because hv::lines drops the CR without reporting whether it was
    // there. The check above covers the first LF alone; this loop visits each one.
    for (std::size_t p = answer.find('\n'); p != std::string::npos; p = answer.find('\n', p + 1))
        EXPECT_EQ(answer[p - 1], '\r');
}

TEST(VloggerDevice, DefaultStatusFieldsSitWhereTheHostReadsThem) {
    Device d;
    const auto s = hv::statusLines(send(d, "p"));
    const std::string m = hv::only(s, 'M'), t = hv::only(s, 'T'), c = hv::only(s, 'C');
    // unitNumber skips the first two digits of the run that starts two places after '=', so a run
    // of "0001" reads as "01".
    EXPECT_EQ(hv::unitNumber(m), "01");
    EXPECT_EQ(hv::at(t, hv::eqPos(t) + 4), '1');
    EXPECT_EQ(hv::at(t, hv::eqPos(t) + 5), '0');
    EXPECT_EQ(hv::recordCount(c), std::make_pair(std::string("120"), std::string("32000")));
    const std::string y = hv::only(s, 'Y');
    EXPECT_EQ(hv::from(y, hv::eqPos(y) + 1), "2026");
    const std::string i = hv::only(s, 'I'), r = hv::only(s, 'R');
    EXPECT_EQ(hv::at(i, hv::eqPos(i) + 1), '5');
    EXPECT_EQ(hv::at(r, hv::eqPos(r) + 1), 'J');
    const std::string w = hv::only(s, 'w');
    EXPECT_EQ(hv::from(w, hv::eqPos(w) + 2), "05");

    // The two "@A" lines: variant 'h' (hazard, gravity, endless), then the other.
    const auto a = s.equal_range('A');
    // Must hold before std::next is used below. A multimap keeps equal keys in insertion order, so
    // a.first is the "@A" line that was sent first.
    ASSERT_EQ(std::distance(a.first, a.second), 2);
    const std::string ah = a.first->second, ad = std::next(a.first)->second;
    EXPECT_EQ(hv::variant(ah), 'h');
    EXPECT_NE(hv::variant(ad), 'h');
    // A field is three characters, the sign and two digits, with a blank for plus: " 05" is +5.
    // The two positions between sign and digits are not read.
    EXPECT_EQ(hv::threeField(ah, 0), " 05");
    EXPECT_EQ(hv::threeField(ah, 1), " 00");
    EXPECT_EQ(hv::threeField(ah, 2), " 01");
    for (int k = 0; k < 3; ++k) EXPECT_EQ(hv::threeField(ad, k), " 00");
    // The layout's end position b + 19 is the end of the line.
    EXPECT_EQ(ah.size(), hv::spPos(ah) + 1 + 19);
    // With b the position after the blank, the digits of field k end at b + 6 + 6k. The commas
    // therefore follow at b + 7 and b + 13, and the last digit stands at b + 18.
    EXPECT_EQ(ah[hv::spPos(ah) + 1 + 7], ',');
    EXPECT_EQ(ah[hv::spPos(ah) + 1 + 13], ',');
}

// One command and the place where its effect must appear; read gets the whole status line with the
// given key.
struct SettingCase {
    const char* command;
    char key;
    std::function<std::string(const std::string&)> read;  // what the host takes from the line
    std::string expected;
};

// Offsets count from the '='. The lambda copies the offset because it outlives this call, and a
// line that is too short yields '\0', which fails the comparison instead of reading past the end.
std::function<std::string(const std::string&)> charAt(int offset) {
    return [offset](const std::string& l) { return std::string(1, hv::at(l, hv::eqPos(l) + offset)); };
}
// Takes two separate positions because digits are not always adjacent: "@D" has them at 1 and 3,
// "@d" at 1 and 2.
std::function<std::string(const std::string&)> chars(int a, int b) {
    return [a, b](const std::string& l) {
        return std::string{hv::at(l, hv::eqPos(l) + a), hv::at(l, hv::eqPos(l) + b)};
    };
}
// Takes everything to the end of the line, so extra trailing characters fail the comparison too.
std::function<std::string(const std::string&)> textFrom(int offset) {
    return [offset](const std::string& l) { return hv::from(l, hv::eqPos(l) + offset); };
}
// '*' accepts whatever variant the line has, as the "@F" cases need. Otherwise a line of the wrong
// variant gives a text that can't equal a field.
std::function<std::string(const std::string&)> fieldOf(char variant, int k) {
    return [variant, k](const std::string& l) {
        return hv::variant(l) == variant || variant == '*' ? hv::threeField(l, k) : std::string("<other variant>");
    };
}

TEST(VloggerDevice, SettingCommandsShowInTheNextStatus) {
    // One command may show on two lines, as "d12" does on "@D" and "@d", and a single digit comes
    // back padded: "d7" reads as "07".
    const SettingCase cases[] = {
        {"i5", 'I', charAt(1), "5"},
        {"iA", 'I', charAt(1), "A"},
        {"j^", 'R', charAt(1), "^"},
        {"ja", 'R', charAt(1), "a"},
        {"d12", 'D', chars(1, 3), "12"},
        {"d12", 'd', chars(1, 2), "12"},
        {"d7", 'D', chars(1, 3), "07"},
        {"d98", 'd', chars(1, 2), "98"},
        {"10", 'T', chars(4, 5), "10"},
        {"20", 'T', chars(4, 5), "20"},
        {"50", 'T', chars(4, 5), "50"},
        {"00", 'T', chars(4, 5), "00"},
        {"02", 'T', chars(4, 5), "02"},
        {"N07", 'M', [](const std::string& l) { return hv::unitNumber(l); }, "07"},
        {"N99", 'M', [](const std::string& l) { return hv::unitNumber(l); }, "99"},
        {"w42", 'w', textFrom(2), "42"},
        {"w00", 'w', textFrom(2), "00"},
        {"z1", 'B', charAt(5), "1"},
        {"z0", 'B', charAt(5), "0"},
        {"k1", 'W', charAt(5), "1"},
        {"k0", 'W', charAt(5), "0"},
        {"f", 's', charAt(5), "0"},
        {"o", 's', charAt(5), "1"},
        {"L-03", 'L', textFrom(4), "-03"},
        {"L07", 'L', textFrom(4), "07"},
        {"FX-05", 'F', fieldOf('*', 0), "-05"},
        {"FY 12", 'F', fieldOf('*', 1), " 12"},
        {"FZ-99", 'F', fieldOf('*', 2), "-99"},
        {"s2027/03/04 05:06:07", 'Y', textFrom(1), "2027"},
    };
    for (const SettingCase& c : cases) {
        // A new device for each case, so no setting left by an earlier command can make a later
        // one pass.
        Device d;
        const std::string ack = send(d, c.command);
        EXPECT_EQ(ack.back(), '#') << c.command;
        // rfind limited to position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(ack.rfind("OK ", 0), 0u) << c.command << ": " << ack;
        EXPECT_EQ(c.read(statusLine(d, c.key)), c.expected) << c.command;
    }
}

TEST(VloggerDevice, DetectionOptionsFillBothThreeFieldLines) {
    // Lower-case axis letters go to the 'h' line and upper-case ones to the other; x, y and z are
    // fields 0, 1 and 2. A value too wide for two digits is limited, so 100 shows as " 99".
    const struct {
        const char* command;
        char variant;
        int field;
        const char* expected;
    } cases[] = {
        {"Ox-12", 'h', 0, "-12"}, {"Ox100", 'h', 0, " 99"}, {"Oy01", 'h', 1, " 01"},  {"Oy00", 'h', 1, " 00"},
        {"Oz00", 'h', 2, " 00"},  {"OX01", 'd', 0, " 01"},  {"OY-12", 'd', 1, "-12"}, {"OZ03", 'd', 2, " 03"},
    };
    for (const auto& c : cases) {
        Device d;
        send(d, c.command);
        // Stays empty if no "@A" line has the wanted variant, so a missing line fails the
        // comparison below.
        std::string found;
        for (const auto& [key, line] : hv::statusLines(send(d, "p")))
            if (key == 'A' && hv::variant(line) == c.variant) found = hv::threeField(line, c.field);
        EXPECT_EQ(found, c.expected) << c.command;
    }
}

TEST(VloggerDevice, ModelDigitAndTextFollowTheModel) {
    const struct {
        const char* model;
        int digitAnd7;
    } cases[] = {{"10", 1}, {"20", 2}, {"50", 5}, {"00", 0}, {"02", 3}};
    for (const auto& c : cases) {
        Device d;
        send(d, c.model);
        // The model must read the same in the information answer and in the status answer.
        for (const std::string& answer : {send(d, "m"), send(d, "p")}) {
            const auto s = hv::statusLines(answer);
            for (char key : {'G', 'g'}) {
                const std::string l = hv::only(s, key);
                // Only the low three bits of the character count: '1' is 0x31 and gives 1, '0' is
                // 0x30 and gives 0. Model 02 has 3 here, so the digit can't be derived from the
                // model's text.
                EXPECT_EQ(hv::at(l, hv::eqPos(l) + 1) & 7, c.digitAnd7) << c.model << " @" << key;
                EXPECT_EQ(hv::from(l, hv::spPos(l) + 1), std::string("ZORV QRD-") + c.model);
            }
        }
    }
}

TEST(VloggerDevice, RejectedSettingsAnswerNgAndKeepTheState) {
    // Covers values out of range, missing values and a date of the right shape that doesn't exist,
    // February 30.
    const char* bad[] = {"jZ", "iG", "k2", "z9", "b7", "11", "q3", "FXabc", "FX", "s2026/02/30 10:00:00", "Ox"};
    for (const char* cmd : bad) {
        Device d;
        const std::string before = send(d, "p");
        const std::string answer = send(d, cmd);
        EXPECT_EQ(answer.rfind("NG ", 0), 0u) << cmd << ": " << answer;
        EXPECT_EQ(answer.back(), '#') << cmd;
        // Compares the complete status, so a side effect on a different setting is caught as well.
        // Both requests use the time t0, which keeps the passing of time out of the comparison.
        EXPECT_EQ(send(d, "p"), before) << cmd;
    }
}

TEST(VloggerDevice, InformationAnswerMarksAnUpdatableModel) {
    for (bool updatable : {true, false}) {
        for (const char* model : {"10", "20", "50", "00", "02"}) {
            DeviceOptions o;
            o.updatable = updatable;
            o.model = model;
            Device d(o);
            std::string tail;
            const auto lines = hv::lines(send(d, "m"), &tail);
            EXPECT_EQ(tail, "#");
            int markers = 0;
            bool hasSeventy = false;
            for (const std::string& l : lines) {
                // The bool adds 0 or 1, so the sum shows a repeated marker as well as a missing
                // one.
                markers += hv::firmwareMarker(l);
                // The marker test judges the first "70" from position 10 on by the "13" after it.
                // This flag makes sure that the negative case really offers a "70" to reject.
                if (l[0] != '@' && l.find("70", 10) != std::string::npos) hasSeventy = true;
            }
            EXPECT_EQ(markers, updatable ? 1 : 0) << model;
            EXPECT_TRUE(hasSeventy) << "the non-updatable line still carries a \"70\" not followed by 13";
        }
    }
    // Here the flag is switched off on an existing device through set, not through the options at
    // construction.
    Device d;
    std::string err;
    ASSERT_TRUE(d.set("updatable", "0", err)) << err;
    for (const std::string& l : hv::lines(send(d, "m"))) EXPECT_FALSE(hv::firmwareMarker(l)) << l;
}

TEST(VloggerDevice, CountLineCarriesNegativeAndSetCounts) {
    for (const char* count : {"-5", "0", "72000"}) {
        Device d;
        std::string err;
        ASSERT_TRUE(d.set("count", count, err)) << err;
        // The sign has to survive as text, since a negative count is a valid report; the capacity
        // beside it must not change with the count.
        EXPECT_EQ(hv::recordCount(statusLine(d, 'C')).first, count);
        EXPECT_EQ(hv::recordCount(statusLine(d, 'C')).second, "32000");
    }
}

// Decodes the packed time of a record line: month, year bits, day, hour, minute, second.
std::array<int, 6> recordTime(const std::string& l) {
    // From the top bit down: month 4 bits, year modulo 4 in 2, day 5, hour 5, minute 6, second 6;
    // the lowest 4 bits are not part of the time. For example, CBF7C800 is month 12, year bits 2,
    // day 31, 23:50:00.
    const unsigned w = static_cast<unsigned>(std::stoul(l.substr(0, 8), nullptr, 16));
    return {static_cast<int>(w >> 28),        static_cast<int>((w >> 26) & 3),  static_cast<int>((w >> 21) & 31),
            static_cast<int>((w >> 16) & 31), static_cast<int>((w >> 10) & 63), static_cast<int>((w >> 4) & 63)};
}

TEST(VloggerDevice, DownloadSendsTheReportedNumberOfTimedRecords) {
    const struct {
        const char* command;
        const char* interval;
        int count;
        int stepSeconds;
    } cases[] = {{"D", "J", 120, 600}, {"G", "a", 70, 1}, {"D", "^", -5, 1800}, {"C", "f", 3, 30}, {"D", "J", 0, 600}};
    for (const auto& c : cases) {
        Device d;
        std::string err;
        ASSERT_TRUE(d.set("count", std::to_string(c.count), err));
        ASSERT_TRUE(d.set("interval", c.interval, err));
        // Ten minutes before the new year, so with a step of 600 seconds the second record already
        // falls on 2027/01/01 00:00:00 and tests the carry through every date field.
        ASSERT_TRUE(d.set("start", "2026/12/31 23:50:00", err));
        std::string answer = send(d, c.command);
        if (std::string_view(c.command) == "C") {
            ASSERT_EQ(answer.front(), '\x05') << "the ENQ download asks for an ACK first";
            // With the ENQ removed, the rest is checked like the other downloads.
            answer.erase(0, 1);
        }
        std::string tail;
        const auto lines = hv::lines(answer, &tail);
        EXPECT_EQ(tail, "#");
        // A negative count still sends records, as many as its absolute value: -5 gives five
        // lines.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(std::abs(c.count))) << c.command;
        std::int64_t prev = -1;
        for (const std::string& l : lines) {
            // Eight digits of packed time and five values of two digits each make 18.
            ASSERT_EQ(l.size(), 18u) << l;
            EXPECT_EQ(l.find_first_not_of("0123456789ABCDEF"), std::string::npos) << l;
            EXPECT_FALSE(hv::firmwareMarker(l)) << l;
            const auto t = recordTime(l);
            // The record holds just two bits of the year, so the year is taken from the month:
            // January means 2027. The longest case covers 120 x 600 seconds, about 20 hours, and
            // so never leaves January 1.
            CivilTime ct{2026 + (t[0] == 1 ? 1 : 0), t[0], t[2], t[3], t[4], t[5]};
            EXPECT_EQ(t[1], ct.year & 3) << l;
            const std::int64_t secs = ct.toSeconds();
            // prev is negative until the first record has been read, which has no predecessor to
            // measure a step from.
            if (prev >= 0) {
                EXPECT_EQ(secs - prev, c.stepSeconds) << l;
            }
            prev = secs;
        }
        // A count of 0 leaves no line to look at, only the closing "#".
        if (!lines.empty()) {
            const auto first = recordTime(lines[0]);
            EXPECT_EQ((std::array<int, 4>{first[0], first[2], first[3], first[4]}),
                      (std::array<int, 4>{12, 31, 23, 50}));
        }
    }
}

TEST(VloggerDevice, ReadingLinePlacesValuesForTheMonitorAndTheCapture) {
    Device d;
    std::string err;
    ASSERT_TRUE(d.set("model", "02", err));
    std::string tail;
    const auto lines = hv::lines(send(d, "n"), &tail);
    EXPECT_EQ(tail, "#");
    ASSERT_EQ(lines.size(), 1u);
    const std::string& l = lines[0];
    // The values are located by searching for their letter, so a second occurrence could lead the
    // reader to the wrong column.
    for (char letter : {'X', 'Y', 'Z', 'p'})
        EXPECT_EQ(std::count(l.begin(), l.end(), letter), 1) << letter << " in " << l;
    // The number lies in the five characters that start two places after its letter; stoi skips
    // leading blanks.
    EXPECT_EQ(std::stoi(l.substr(l.find('Z') + 2, 5)), 50);  // 1 G of model 02
    EXPECT_NO_THROW((void)std::stoi(l.substr(l.find('X') + 2, 5)));
    EXPECT_NO_THROW((void)std::stoi(l.substr(l.find('Y') + 2, 5)));
    // The temperature is also read at the fixed column 32, so both ways of finding it have to
    // agree.
    EXPECT_EQ(l.find('p') + 2, 32u);
    EXPECT_EQ(l.substr(32, 3), "23.");
    EXPECT_FALSE(hv::firmwareMarker(l));
}

TEST(VloggerDevice, EnqPrecedesTheNextAnswerAndTheAckIsCounted) {
    Device d;
    auto stateOf = [&](const std::string& key) {
        const std::string s = d.stateText();
        // The newline in front keeps "acks" from matching inside "stray_acks". It also means that
        // a key on the very first line would not be found.
        const auto p = s.find("\n" + key + "=");
        return s.substr(p + key.size() + 2, s.find('\n', p + 1) - (p + key.size() + 2));
    };
    // No ENQ is waiting, so this ACK counts as stray and not under "acks".
    EXPECT_EQ(send(d, "\x06"), "");
    EXPECT_EQ(stateOf("stray_acks"), "1");
    d.armEnq();
    // Starting a capture produces no answer text, so there is nothing for the ENQ to precede and
    // it stays armed. The blank then ends the capture before "m" is sent.
    EXPECT_EQ(send(d, "x"), "") << "no answer: the ENQ waits";
    send(d, " ");
    const std::string answer = send(d, "m");
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer[0], '\x05');
    EXPECT_EQ(answer.find('\x05', 1), std::string::npos);
    EXPECT_EQ(stateOf("enq_pending"), "1");
    EXPECT_EQ(send(d, "\x06"), "");
    // The ACK settles the waiting ENQ without an answer of its own, and the arming is used up: the
    // next "m" starts without an ENQ.
    EXPECT_EQ(stateOf("enq_pending"), "0");
    EXPECT_EQ(stateOf("acks"), "1");
    EXPECT_EQ(stateOf("enq_sent"), "1");
    EXPECT_NE(send(d, "m")[0], '\x05');

    DeviceOptions o;
    o.enqOnConnect = true;
    Device connected(o);
    EXPECT_EQ(send(connected, "m")[0], '\x05');
}

TEST(VloggerDevice, LoaderAcceptsRecordsAndPromptsAfterTheImageEnd) {
    Device d;
    EXPECT_EQ(send(d, "\x03\x06\x03\x06\x03").back(), '#');
    EXPECT_EQ(send(d, "e").back(), '#');
    // The bytes of a record, checksum included, must add up to a multiple of 256. For the second
    // one, 02 + 00 + 00 + 04 + 00 + 30 + CA is hex 100; changing 7E to 00 in the first breaks its
    // sum.
    const std::pair<const char*, const char*> records[] = {
        {":040000007EEF4AF055", "."},
        {":020000040030CA", "."},
        {":0400000000EF4AF055", "!"},  // wrong checksum
        {":0200", "!"},                // cut short
        {":00000001FF", "."},
        {";PIC18F87K90", "."},
    };
    auto now = t0;
    for (const auto& [rec, answer] : records) EXPECT_EQ(send(d, rec, now), answer) << rec;
    // The comment's answer is followed by one more: the host finishes with it.
    ASSERT_TRUE(d.nextTick().has_value());
    // Ten milliseconds is still too early; the extra prompt comes at the moment that nextTick
    // reports.
    EXPECT_EQ(d.tick(now + 10ms), "");
    EXPECT_EQ(d.tick(*d.nextTick()), ".");
    // Nothing arrives after the image: the loader reports that it waits.
    ASSERT_TRUE(d.nextTick().has_value());
    EXPECT_EQ(d.tick(now + 100ms), "");
    EXPECT_EQ(d.tick(*d.nextTick()), ".");
    // Leaving the loader also ends its waiting prompts, so no further tick is due.
    EXPECT_EQ(send(d, "qs", now + 1s), "M");
    EXPECT_FALSE(d.nextTick().has_value());
}

TEST(VloggerDevice, CaptureStreamsEightByteSamplesUntilTheBlank) {
    DeviceOptions o;
    o.sampleHz = 200;
    Device d(o);
    EXPECT_EQ(send(d, "x", t0), "");
    const std::string out = d.tick(t0 + 100ms);  // 20 samples are due
    // 200 samples a second for a tenth of a second gives 20 samples of 8 bytes.
    ASSERT_EQ(out.size(), 20u * 8);
    for (std::size_t i = 0; i < out.size(); i += 8) {
        EXPECT_EQ(out[i + 7], '\r');
        EXPECT_EQ(out.substr(i + 1, 6).find_first_not_of("0123456789ABCDEF"), std::string::npos);
    }
    EXPECT_EQ(send(d, " ", t0 + 100ms), "");
    // Almost a second's worth of samples would be due by now if the blank had not ended the
    // stream.
    EXPECT_EQ(d.tick(t0 + 1s), "");
    EXPECT_FALSE(d.nextTick().has_value());
}

TEST(VloggerDevice, SilentLoggerAnswersNothingAndChangesNothing) {
    Device d;
    const std::string before = send(d, "p");
    d.setSilent(true);
    // "i9" asks for a value other than the default 5, so a setting taken in silence would show in
    // the status compared below.
    for (const char* cmd : {"m", "p", "i9", "D", "#"}) EXPECT_EQ(send(d, cmd), "") << cmd;
    d.setSilent(false);
    EXPECT_EQ(send(d, "p"), before);
}

TEST(VloggerDevice, SetValidatesKeysAndValues) {
    // One device serves all the cases, so the final state also shows that the rejected "x" and
    // "30" left the earlier count and model alone.
    Device d;
    std::string err;
    const struct {
        const char* key;
        const char* value;
        bool ok;
    } cases[] = {
        {"count", "-5", true},        {"count", "x", false},    {"model", "50", true},
        {"model", "30", false},       {"interval", "^", true},  {"interval", "Z", false},
        {"unit", "100", false},       {"hazard", "-99", true},  {"clock", "2026/12/13 23:07:20", true},
        {"clock", "tomorrow", false}, {"acks", "3", false},     {"nosuchkey", "1", false},
        {"capacity", "32#00", false}, {"updatable", "0", true},
    };
    for (const auto& c : cases) {
        err.clear();
        EXPECT_EQ(d.set(c.key, c.value, err), c.ok) << c.key << "=" << c.value;
        // A reason must be given exactly when the value is refused; err is reused, hence the
        // clearing before each call.
        EXPECT_EQ(err.empty(), c.ok) << c.key;
    }
    // The added newline lets the searches match a key on the first line too.
    const std::string state = "\n" + d.stateText();
    EXPECT_NE(state.find("\ncount=-5\n"), std::string::npos);
    EXPECT_NE(state.find("\nmodel=50\n"), std::string::npos);
}

TEST(VloggerDevice, TimeDisplayFollowsTheClockSetByNewStart) {
    Device d;
    send(d, "s2026/12/31 23:59:58", t0);
    // The clock runs on from the moment of the "s" command: three seconds after 23:59:58 is one
    // second into the next year.
    EXPECT_EQ(send(d, "t", t0 + 3s), "2027/01/01 00:00:01\r\n#");
}

TEST(VloggerCivilTime, ParsesAndRoundTrips) {
    for (const char* text :
         {"2026/12/13 23:07:20", "2024/02/29 00:00:00", "1999/12/31 23:59:59", "2100/03/01 12:00:00"}) {
        CivilTime t;
        ASSERT_TRUE(CivilTime::parse(text, t)) << text;
        EXPECT_EQ(t.text(), text);
        // Going through seconds and back tests the calendar both ways, with a leap day in 2024 and
        // with 2100, which has none.
        EXPECT_EQ(CivilTime::fromSeconds(t.toSeconds()).text(), text);
    }
    for (const char* text :
         {"2026/02/29 00:00:00", "2026/13/01 00:00:00", "2026/12/13 24:00:00", "2026-12-13 23:07:20", "2026/12/13"}) {
        CivilTime t;
        EXPECT_FALSE(CivilTime::parse(text, t)) << text;
    }
}

}  // namespace

TEST(VloggerDevice, ScheduledStartWakesTheSleepingLoggerAtItsMinute) {
    auto running = [](Device& d) { return statusLine(d, 's'); };
    Device d;
    send(d, "s2026/12/13 23:07:20", t0);
    send(d, "l12/14 06:30", t0);
    // Stopping keeps the schedule, whereas a start with "o" drops it. The clock is set first
    // because the due moment is counted from it.
    send(d, "f", t0);
    EXPECT_EQ(running(d), "@s=RUN 0");
    // 52 min 40 s lead to midnight, and 6 h 30 min follow.
    const auto due = t0 + 52min + 40s + 6h + 30min;  // 23:07:20 to 06:30:00 the next day
    ASSERT_TRUE(d.nextTick());
    EXPECT_EQ(*d.nextTick(), due);
    d.tick(due - 1s);
    EXPECT_FALSE(d.takeStateChanged());
    EXPECT_EQ(running(d), "@s=RUN 0");
    d.tick(due);
    EXPECT_TRUE(d.takeStateChanged());
    EXPECT_EQ(running(d), "@s=RUN 1");
    // The schedule fires once; nothing remains due after it.
    EXPECT_FALSE(d.nextTick());
}

TEST(VloggerDevice, ScheduleFieldsAndTheirDueMinute) {
    // A schedule names no year, so the due moment is the next match from here on, compared by the
    // minute. February 29 therefore waits for 2028, the first leap year after 2026.
    const CivilTime now{2026, 12, 13, 23, 7, 20};
    struct Case {
        const char* text;
        const char* due;  // nullptr: never
    } cases[] = {
        {"12/14 06:30", "2026/12/14 06:30:00"},
        {"1/5 9:07", "2027/01/05 09:07:00"},
        {"12/13 23:07", "2026/12/13 23:07:00"},  // the minute under way: at once
        {"12/13 23:06", "2027/12/13 23:06:00"},  // over: next year
        {"02/29 00:00", "2028/02/29 00:00:00"},
        {"02/30 00:00", nullptr},
        {"13/01 00:00", nullptr},
        {"12/13 24:00", nullptr},
    };
    for (const auto& c : cases) {
        const auto fields = parseSchedule(c.text);
        // Parsing checks only the form, so even February 30 must get through; scheduleDue is what
        // finds that such a date never comes.
        ASSERT_TRUE(fields) << c.text;
        const auto due = scheduleDue(*fields, now);
        EXPECT_EQ(due ? due->text() : std::string("never"), c.due ? c.due : "never") << c.text;
    }
    for (const char* bad : {"", "12/14", "12-14 06:30", "12/14 06:30x", "/14 06:30", "12/14 06:"})
        EXPECT_FALSE(parseSchedule(bad)) << bad;

    // A start now drops the schedule.
    Device d;
    send(d, "s2026/12/13 23:07:20", t0);
    send(d, "l12/14 06:30", t0);
    send(d, "f", t0);
    send(d, "o", t0);
    EXPECT_FALSE(d.nextTick());
}
