// The virtual logger's recordings: record layouts, temperatures below zero,
// an irregular time stamp, millisecond sampling, more records than the
// host's store, a status without the start year, the recording's end at the
// moment it is read out, and the seed of its generator.
#include "Device.h"
#include "HostView.h"

#include "DeviceSend.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace vlogger;
using namespace std::chrono_literals;
namespace hv = hostview;

namespace {

using vlogger::test::send;
using vlogger::test::t0;

// "D" is complete as a single letter, so its token is there without expiring the reader. The
// instant matters: unless a start is set, the recording ends at `now`, and so the time stamps
// depend on it.
std::vector<std::string> download(Device& d, Clock::time_point now = t0) {
    CommandReader reader(20ms);
    std::vector<Token> tokens;
    reader.feed("D", now, tokens);
    std::string out;
    for (const Token& t : tokens) out += d.handle(t, now);
    std::string tail;
    auto lines = hv::lines(out, &tail);
    EXPECT_EQ(tail, "#");
    return lines;
}

void set(Device& d, std::string_view key, std::string_view value) {
    std::string err;
    // A fatal assertion leaves only this helper, not the test that called it, so a refused setting
    // is reported and the test goes on.
    ASSERT_TRUE(d.set(key, value, err)) << err;
}

int hexByte(const std::string& l, std::size_t at) { return std::stoi(l.substr(at, 2), nullptr, 16); }
// The cast brings the sign back: FF becomes -1 and FD becomes -3.
int signedByte(const std::string& l, std::size_t at) { return static_cast<std::int8_t>(hexByte(l, at)); }
// Seconds of the day and day of month of a record's packed time.
int secondOfDay(const std::string& l) {
    const unsigned w = static_cast<unsigned>(std::stoul(l.substr(0, 8), nullptr, 16));
    // Hours take five bits from bit 16, minutes six from bit 10 and seconds six from bit 4. For
    // 01:02:03 these bits are 0x10830, which gives 3600 + 120 + 3 = 3723. The lowest four bits are
    // left out; they are not part of the time.
    return static_cast<int>(((w >> 16) & 31) * 3600 + ((w >> 10) & 63) * 60 + ((w >> 4) & 63));
}

TEST(VloggerRecording, LayoutsGiveTheirLineLengths) {
    const struct {
        const char* layout;
        std::size_t length;
    } cases[] = {{"16", 16}, {"18", 18}, {"20", 20}, {"21", 21}};
    for (const auto& c : cases) {
        Device d;
        set(d, "count", "30");
        set(d, "layout", c.layout);
        for (const std::string& l : download(d)) {
            ASSERT_EQ(l.size(), c.length) << c.layout;
            // Only upper-case digits pass, so a separator or a lower-case letter in a record is an
            // error.
            EXPECT_EQ(l.find_first_not_of("0123456789ABCDEF"), std::string::npos) << l;
        }
    }
    Device d;
    std::string err;
    // Refused values come back as false with a text in err. Besides unknown words this covers
    // repeat:0, since the first record has no earlier one whose time it could repeat.
    EXPECT_FALSE(d.set("layout", "17", err));
    EXPECT_FALSE(d.set("temps", "hot", err));
    EXPECT_FALSE(d.set("irregular", "repeat:0", err));
    EXPECT_FALSE(d.set("irregular", "later:3", err));
}

TEST(VloggerRecording, ColdTemperaturesAreSentAsTheHostDecodesThem) {
    Device d;
    set(d, "scenario", "pattern");
    set(d, "count", "71");
    set(d, "temps", "cold");
    const auto lines = download(d);
    ASSERT_EQ(lines.size(), 71u);
    bool sawFF = false, sawFD = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The 71 records climb from -3.5 to +3.5 degrees in steps of a tenth, so both signs and
        // the zero crossing are covered.
        const int v = -35 + static_cast<int>(i);  // tenths of a degree
        const int whole = signedByte(lines[i], 14);
        // The tenths are the eighth digit, the low four bits of the time word that secondOfDay
        // skips.
        const int tenths = lines[i][7] - '0';
        // -w.t is sent as -(w + 1) with the tenths of its magnitude.
        const int decoded = whole >= 0 ? whole * 10 + tenths : -((-whole - 1) * 10 + tenths);
        EXPECT_EQ(decoded, v) << lines[i];
        sawFF = sawFF || hexByte(lines[i], 14) == 0xFF;
        sawFD = sawFD || hexByte(lines[i], 14) == 0xFD;
    }
    // This makes sure that the run really met the bytes for -0.x and -2.x, so the loop cannot pass
    // without them.
    EXPECT_TRUE(sawFF && sawFD);
}

TEST(VloggerRecording, AnIrregularRecordRepeatsOrGoesBack) {
    for (const char* kind : {"repeat", "back"}) {
        Device d;
        set(d, "count", "8");
        set(d, "interval", "a");
        set(d, "irregular", std::string(kind) + ":4");
        const auto lines = download(d);
        ASSERT_EQ(lines.size(), 8u);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            // Only record 4 is off; record 5 is back on the one-second grid. The seconds run 3, 3,
            // 5 for a repeat and 3, 2, 5 for a step back, so the step after the odd record is 2 or
            // 3.
            const int step = secondOfDay(lines[i]) - secondOfDay(lines[i - 1]);
            if (i == 4)
                EXPECT_EQ(step, std::string(kind) == "repeat" ? 0 : -1) << kind;
            else if (i == 5)
                EXPECT_EQ(step, std::string(kind) == "repeat" ? 2 : 3) << kind;
            else
                EXPECT_EQ(step, 1) << kind << " " << i;
        }
    }
}

TEST(VloggerRecording, MillisecondSamplingCarriesHundredthsAndTheMillisecondDigit) {
    Device d;
    set(d, "start", "2026/01/15 09:00:00");
    set(d, "count", "3");
    set(d, "sampling", "A");  // 5 ms
    set(d, "layout", "21");
    const auto lines = download(d);
    ASSERT_EQ(lines.size(), 3u);
    // The records lie at 0, 5 and 10 ms. The hundredths are at 16 and 17 and the millisecond digit
    // is the last character, so 5 ms reads 00 and 5, and 10 ms reads 01 and 0.
    EXPECT_EQ(lines[1].substr(16, 2), "00");
    EXPECT_EQ(lines[1][20], '5');
    EXPECT_EQ(lines[2].substr(16, 2), "01");
    EXPECT_EQ(lines[2][20], '0');
    EXPECT_EQ(secondOfDay(lines[0]), secondOfDay(lines[2]));
}

TEST(VloggerRecording, SendsMoreRecordsThanTheHostsStoreHolds) {
    Device d;
    set(d, "count", "72100");
    EXPECT_EQ(download(d).size(), 72100u);
}

std::string startYear(Device& d, Clock::time_point now) { return hv::only(hv::statusLines(send(d, "p", now)), 'Y'); }

std::int64_t msOf(const char* text) {
    CivilTime t;
    // A function that returns a value cannot use the fatal form of the check, so a bad text is
    // only reported here.
    EXPECT_TRUE(CivilTime::parse(text, t)) << text;
    return t.toSeconds() * 1000;
}

// The record's time is `ms` (the year by its low bits; the hundredths, and
// in the millisecond modes the millisecond digit, of layout 21).
void expectAt(const std::string& line, std::int64_t ms, bool milliseconds) {
    const hv::Record r = hv::record(line);
    const CivilTime e = CivilTime::fromSeconds(ms / 1000);
    // Comparing arrays shows the six fields together when one is wrong. A record holds just two
    // bits of the year: 2026 gives 2 and 2027 gives 3.
    EXPECT_EQ((std::array<int, 6>{r.yearBits, r.month, r.day, r.hour, r.minute, r.second}),
              (std::array<int, 6>{e.year & 3, e.month, e.day, e.hour, e.minute, e.second}))
        << line << " at " << e.text();
    // The remainder is taken first: 123 ms past the second gives 12 hundredths, and the digit 3 is
    // left for the millisecond check.
    EXPECT_EQ(r.hundredths, ms % 1000 / 10) << line;
    if (milliseconds) {
        EXPECT_EQ(r.msDigit, ms % 10) << line;
    }
}

TEST(VloggerRecording, TheRecordingEndsWhenItIsReadOut) {
    const struct {
        const char* key;
        const char* value;
        int stepMs;
        const char* startYear;  // of the first record
    } paces[] = {
        {"interval", "c", 10000, "@Y=2026"},  // 10 s: fifty records reach back into the old year
        {"sampling", "A", 5, "@Y=2027"},
        {"sampling", "C", 1, "@Y=2027"},
    };
    // The clock is set to 00:00:30 and read 95.123 s later, at 00:02:05.123. Fifty records span 49
    // steps. At 10 s that is 490 s, so the first falls on 23:53:55 of the old year; at 5 ms it is
    // 245 ms and stays in the new one.
    for (const auto& p : paces) {
        // The pace is added to failure messages, since expectAt alone does not tell which one ran.
        SCOPED_TRACE(p.value);
        Device d;
        set(d, p.key, p.value);
        set(d, "count", "50");
        set(d, "layout", "21");
        send(d, "s2027/01/01 00:00:30", t0);
        const Clock::time_point readOut = t0 + 95s + 123ms;
        // The clock ticks in seconds for a slow recording, in milliseconds
        // in the millisecond modes.
        const bool fast = p.stepMs < 1000;
        const std::int64_t end = msOf("2027/01/01 00:02:05") + (fast ? 123 : 0);
        const auto lines = download(d, readOut);
        ASSERT_EQ(lines.size(), 50u);
        // The times are counted back from the read-out, so record 49 lies exactly on it.
        for (std::size_t i = 0; i < lines.size(); ++i)
            expectAt(lines[i], end - static_cast<std::int64_t>(49 - i) * p.stepMs, fast);
        EXPECT_EQ(startYear(d, readOut), p.startYear);
    }
}

TEST(VloggerRecording, ASetStartFixesTheFirstRecordUntilTheNextStart) {
    Device d;
    set(d, "count", "3");
    set(d, "interval", "a");  // 1 s
    set(d, "start", "2026/03/04 05:06:07");
    // The read-out is five hours on, yet the first record stays at the set start and the last is
    // two steps of one second later.
    auto lines = download(d, t0 + 5h);
    ASSERT_EQ(lines.size(), 3u);
    expectAt(lines[0], msOf("2026/03/04 05:06:07"), false);
    expectAt(lines[2], msOf("2026/03/04 05:06:09"), false);
    EXPECT_EQ(startYear(d, t0 + 5h), "@Y=2026");
    set(d, "year", "2031");
    // A set year replaces, in the status line, the one taken from the first record.
    EXPECT_EQ(startYear(d, t0 + 5h), "@Y=2031");

    // A new start: the recording ends at the read-out again, and the set
    // start year goes with the old recording.
    send(d, "s2027/05/06 07:08:09", t0 + 5h);
    // The line breaks on both sides make the search match the complete entry and not the beginning
    // of a longer value.
    EXPECT_NE(d.stateText().find("\nstart=-\n"), std::string::npos);
    lines = download(d, t0 + 5h + 10s);
    ASSERT_EQ(lines.size(), 3u);
    // The clock was set to 07:08:09 at five hours, so ten seconds later the last of the three
    // records reads 07:08:19.
    expectAt(lines[2], msOf("2027/05/06 07:08:19"), false);
    EXPECT_EQ(startYear(d, t0 + 5h + 10s), "@Y=2027");

    // "-" lets it go as well.
    set(d, "start", "2026/03/04 05:06:07");
    set(d, "start", "-");
    // With the start let go, the end follows the clock again: twenty seconds after it was set, the
    // last record is at 07:08:29.
    expectAt(download(d, t0 + 5h + 20s)[2], msOf("2027/05/06 07:08:29"), false);
    std::string err;
    EXPECT_FALSE(d.set("start", "2026/03/04", err));
}

TEST(VloggerRecording, TheSameSeedGivesTheSameRecording) {
    for (const char* scenario : {"transport", "rest", "drop-test"}) {
        // A new device is built for each call, and the clock and read-out are the same, so the
        // seed is the only thing that differs between the recordings.
        auto recording = [&](const char* seed) {
            Device d;
            set(d, "scenario", scenario);
            set(d, "seed", seed);
            set(d, "count", "3000");
            set(d, "sampling", "A");
            send(d, "s2026/12/13 23:07:20");
            return download(d, t0 + 1min);
        };
        const auto first = recording("1");
        ASSERT_EQ(first.size(), 3000u);
        EXPECT_EQ(recording("1"), first) << scenario;
        EXPECT_NE(recording("2"), first) << scenario;
    }
    Device d;
    std::string err;
    // The seed is an unsigned 32-bit number: 4294967296 is one too many, and the 4294967295 below
    // is the largest that fits. A negative number is refused and not wrapped around.
    for (const char* bad : {"-1", "4294967296", "x", ""}) EXPECT_FALSE(d.set("seed", bad, err)) << bad;
    EXPECT_TRUE(d.set("seed", "4294967295", err));
    EXPECT_FALSE(d.set("scenario", "travel", err));
}

TEST(VloggerRecording, TheStartYearLineCanBeLeftOut) {
    Device d;
    CommandReader reader(20ms);
    // The reader is shared by both calls; this works because "p" is complete at once and leaves
    // nothing pending. The keys are counted because a missing line has no text to compare.
    auto status = [&] {
        std::vector<Token> tokens;
        reader.feed("p", t0, tokens);
        std::string out;
        for (const Token& t : tokens) out += d.handle(t, t0);
        return hv::statusLines(out);
    };
    EXPECT_EQ(status().count('Y'), 1u);
    set(d, "year_line", "0");
    EXPECT_EQ(status().count('Y'), 0u);
}

}  // namespace
