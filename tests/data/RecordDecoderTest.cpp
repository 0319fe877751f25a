// The record decoder: layout of the listing line, temperatures, optional
// fields, the year and its wrap, and the irregular-time rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "data/RecordDecoder.h"

namespace zorv {
namespace {

// A record line from its fields; hundredths, extra and the millisecond
// digit are appended when given (>= 0).
std::string Record(int month, int yearBits, int day, int hour, int minute, int second, int tenths, int x = 1, int y = 2,
                   int z = 10, int t = 20, int hundredths = -1, int extra = -1, int milli = -1) {
    // The first eight characters are one 32-bit word, from the top: month 4 bits, year field 2,
    // day 5, hour 5, minute 6, second 6, tenths 4. 1A2B3C4D unpacks to month 1, year field 2, day
    // 17, 11:15:04 and tenths digit D. Values are not masked, so one too large for its field would
    // spill into the field above it.
    const unsigned w = (unsigned(month) << 28) | (unsigned(yearBits) << 26) | (unsigned(day) << 21) |
                       (unsigned(hour) << 16) | (unsigned(minute) << 10) | (unsigned(second) << 4) | unsigned(tenths);
    char buf[40];
    // The mask turns a negative value into its two's complement byte: -5 becomes FB. Without it
    // %02X would print all eight digits of the unsigned value and shift the fields behind it.
    int n = std::snprintf(buf, sizeof buf, "%08X%02X%02X%02X%02X", w, unsigned(x & 0xFF), unsigned(y & 0xFF),
                          unsigned(z & 0xFF), unsigned(t & 0xFF));
    // The optional fields are told apart by position alone, so each needs the ones before it: an
    // extra given without hundredths would land in the hundredths' place.
    if (hundredths >= 0) n += std::snprintf(buf + n, sizeof buf - n, "%02X", unsigned(hundredths));
    if (extra >= 0) n += std::snprintf(buf + n, sizeof buf - n, "%02X", unsigned(extra));
    if (milli >= 0) n += std::snprintf(buf + n, sizeof buf - n, "%X", unsigned(milli));
    return std::string(buf, static_cast<std::size_t>(n));
}

// Decodes a run as the download does: one state, MonthBefore set before each call.
struct DecodeRun {
    explicit DecodeRun(int year, int fast = 0) : fast(fast) { state.StartRun(year); }
    std::string Decode(const std::string& record) {
        RecordBuffer buffer;
        buffer.Assign(record);
        // DecodeMonth still holds the month of the record before, or what StartRun left there. It
        // has to be handed over before the decode, because a month lower than this one is what
        // advances the year.
        state.MonthBefore = state.DecodeMonth;
        irregular = DecodeRecordLine(buffer, state, fast);
        // The view points into the local buffer, so the line is copied out before the buffer goes
        // away.
        return std::string(buffer.View());
    }
    RecordDecoderState state;
    int fast;
    bool irregular = false;
};

struct LineCase {
    const char* name;
    std::string record;
    int fast;
    std::string listing;
};

TEST(RecordDecoder, DecodesOneRecordIntoItsListingLine) {
    // Traced for 1A2B3C4D05FB7F19: the bytes 05, FB, 7F give 5, -5, 127, and 19 gives 25 degrees.
    // The word's tenths digit D is printed only when hundredths follow; at 16 characters the
    // tenths are 0. With 0C appended the time ends in .120 and the temperature is 25.D. A negative
    // temperature byte goes up by one before printing: FD is -3 and prints as -2.t.
    const LineCase cases[] = {
        {"16 characters", "1A2B3C4D05FB7F19", 0, "2012/01/17 11:15:04.000,  5, -5,127, 25.0"},
        {"hundredths and the tenths digit copied unchanged", "1A2B3C4D05FB7F190C", 0,
         "2012/01/17 11:15:04.120,  5, -5,127, 25.D"},
        {"FF is -0.t", "1A2B3C4505FB7FFF00", 0, "2012/01/17 11:15:04.000,  5, -5,127, -0.5"},
        {"FD is printed as -2.t", "1A2B3C4505FB7FFD00", 0, "2012/01/17 11:15:04.000,  5, -5,127, -2.5"},
        {"80 is -127.t", "1A2B3C4505FB7F8000", 0, "2012/01/17 11:15:04.000,  5, -5,127,-127.5"},
        {"FF without hundredths has tenths 0", "1A2B3C4505FB7FFF", 0, "2012/01/17 11:15:04.000,  5, -5,127, -0.0"},
        {"extra field 0 adds nothing", "1A2B3C4D05FB7F190C00", 0, "2012/01/17 11:15:04.120,  5, -5,127, 25.D"},
        {"extra field 5", "1A2B3C4D05FB7F190C05", 0, "2012/01/17 11:15:04.120,  5, -5,127, 25.D, 5"},
        {"extra field with FF", "1A2B3C4505FB7FFF0005", 0, "2012/01/17 11:15:04.000,  5, -5,127, -0.5, 5"},
        {"extra field FF", "1A2B3C4D05FB7F190CFF", 0, "2012/01/17 11:15:04.120,  5, -5,127, 25.D,255"},
        {"millisecond digit in the fast modes", "1A2B3C4D05FB7F190C007", 1,
         "2012/01/17 11:15:04.127,  5, -5,127, 25.D"},
        {"millisecond digit ignored otherwise", "1A2B3C4D05FB7F190C007", 0,
         "2012/01/17 11:15:04.120,  5, -5,127, 25.D"},
        {"fast mode without the digit", "1A2B3C4D05FB7F190C00", 1, "2012/01/17 11:15:04.120,  5, -5,127, 25.D"},
        {"-128 takes four columns", "1A2B3C4D807F8019", 0, "2012/01/17 11:15:04.000,-128,127,-128, 25.0"},
        {"month 12, day 31, 23:59:59", Record(12, 0, 31, 23, 59, 59, 9, 0, 0, 0, 0, 99), 0,
         "2012/12/31 23:59:59.990,  0,  0,  0,  0.9"},
        {"four characters: missing digits read as 0", "ABCD", 0, "2012/10/30 13:00:00.000,  0,  0,  0,  0.0"},
        {"characters that are not hex digits read as 0", "ZZZZZZZZZZZZZZZZ", 0,
         "2012/00/00 00:00:00.000,  0,  0,  0,  0.0"},
        {"lower-case hex digits", "1a2b3c4d05fb7f19", 0, "2012/01/17 11:15:04.000,  5, -5,127, 25.0"},
        {"a tenths character that is no digit reads as 0", "1A2B3C4@05FB7F1900", 0,
         "2012/01/17 11:15:04.000,  5, -5,127, 25.0"},
    };
    for (const auto& c : cases) {
        // Each case gets its own run. In a shared one, the many cases with the same time would
        // count as not advancing and be marked.
        DecodeRun run(2012, c.fast);
        EXPECT_EQ(run.Decode(c.record), c.listing) << c.name;
        EXPECT_FALSE(run.irregular) << c.name;
    }
}

TEST(RecordDecoder, HundredthsOfAHundredOrMoreSetTheFlagWithoutAMark) {
    // FA is 250, which prints as three digits and makes the line one character longer. This sets
    // the flag even on a run's first record, which has no earlier one to be compared with.
    DecodeRun run(2012);
    EXPECT_EQ(run.Decode("1A2B3C4D05FB7F19FA"), "2012/01/17 11:15:04.2500,  5, -5,127, 25.D");
    EXPECT_TRUE(run.irregular);
    // The flag stays for the rest of the run; later lines carry no mark.
    EXPECT_EQ(run.Decode(Record(1, 2, 17, 11, 16, 0, 0))[0], '2');
    EXPECT_TRUE(run.irregular);
}

TEST(RecordDecoder, TheYearComesFromTheRunAndAdvancesAtEveryMonthRollBack) {
    DecodeRun run(2012);
    EXPECT_EQ(run.Decode(Record(11, 0, 30, 12, 0, 0, 0)).substr(0, 10), "2012/11/30");
    EXPECT_EQ(run.Decode(Record(12, 0, 31, 12, 0, 0, 0)).substr(0, 10), "2012/12/31");
    // Month 1 after 12: the next year; the year field's wrap 0 -> 1 is no wrap.
    EXPECT_EQ(run.Decode(Record(1, 1, 1, 12, 0, 0, 0)).substr(0, 10), "2013/01/01");
    EXPECT_EQ(run.Decode(Record(6, 1, 1, 12, 0, 0, 0)).substr(0, 10), "2013/06/01");
    EXPECT_EQ(run.Decode(Record(2, 2, 1, 12, 0, 0, 0)).substr(0, 10), "2014/02/01");
    // All five records are at noon, so only the date keys can advance. Built as year field * 10000
    // + month * 100 + day, they run 1130, 1231, 10101, 10601, 20201.
    EXPECT_FALSE(run.irregular);

    // A start year that is not a number yet: "20XX" prints as '  20'.
    DecodeRun early(LeadingYear("20XX"));
    EXPECT_EQ(early.Decode("1A2B3C4D05FB7F19"), "  20/01/17 11:15:04.000,  5, -5,127, 25.0");
}

TEST(RecordDecoder, TheYearFieldWrapsFromThreeToZeroWithoutMakingTheRecordIrregular) {
    // The year field has two bits, so 3 is followed by 0. The wrap adds 4: the keys go from 31231
    // to 40101 instead of falling to 101. The date has to carry this pair, since the time of day
    // drops from 23:59:50 to 00:00:10.
    DecodeRun run(2015);
    run.Decode(Record(12, 3, 31, 23, 59, 50, 0));
    EXPECT_EQ(run.state.YearBits, 3);
    EXPECT_EQ(run.Decode(Record(1, 0, 1, 0, 0, 10, 0)).substr(0, 10), "2016/01/01");
    EXPECT_FALSE(run.irregular) << "the new year's date key is later";
    EXPECT_EQ(run.state.YearWrap, 4);
    EXPECT_EQ(run.state.YearBits, 4);
    EXPECT_EQ(run.state.DateKey, 40101);
    run.Decode(Record(1, 0, 1, 0, 0, 20, 0));
    EXPECT_FALSE(run.irregular);

    // Without the wrap the same pair would be irregular: the field going
    // from 2 back to 1 is not a wrap.
    DecodeRun back(2015);
    // The keys fall from 21231 to 10101 and the time of day falls too, so nothing advances.
    back.Decode(Record(12, 2, 31, 23, 59, 50, 0));
    back.Decode(Record(1, 1, 1, 0, 0, 10, 0));
    EXPECT_TRUE(back.irregular);
}

TEST(RecordDecoder, ARecordWhoseTimeDoesNotAdvanceIsMarkedAndTheRunStaysIrregular) {
    DecodeRun run(2012);
    const std::string a = Record(3, 0, 4, 5, 6, 7, 0, 1, 2, 10, 20, 8);
    EXPECT_EQ(run.Decode(a), "2012/03/04 05:06:07.080,  1,  2, 10, 20.0");
    EXPECT_FALSE(run.irregular);
    // The mark takes the place of the year's first digit, so the line keeps its length and its
    // columns; only the 2 of 2012 is lost from the text.
    const std::string second = run.Decode(a);  // equal keys
    EXPECT_TRUE(run.irregular);
    EXPECT_EQ(second, std::string("\x81") + "012/03/04 05:06:07.080,  1,  2, 10, 20.0");
    // Later records advance: no mark, but the run's flag stays.
    const std::string third = run.Decode(Record(3, 0, 4, 5, 6, 8, 0));
    EXPECT_EQ(third[0], '2');
    EXPECT_TRUE(run.irregular);
    // Going back in time is irregular as well.
    EXPECT_EQ(run.Decode(Record(3, 0, 4, 5, 6, 1, 0))[0], kIrregularMark);

    // A new run starts clean.
    run.state.StartRun(2012);
    run.Decode(a);
    EXPECT_FALSE(run.irregular);
}

TEST(RecordDecoder, OnlyRecordsThatAdvanceInNeitherKeyAreIrregular) {
    // Two keys are compared apart from each other, the date and the time of day, and one of them
    // advancing is enough. In the last pair the printed year does move on, but the date key uses
    // the year field, which is 0 in both: 1231 falls to 101, and 23:00 falls to 01:00.
    struct Pair {
        const char* name;
        std::string first, second;
        bool irregular;
    } pairs[] = {
        {"later time, same date", Record(3, 0, 4, 5, 6, 7, 0), Record(3, 0, 4, 5, 6, 8, 0), false},
        {"later time of day on an earlier date", Record(3, 0, 4, 5, 6, 7, 0), Record(3, 0, 3, 6, 0, 0, 0), false},
        {"earlier time of day on a later date", Record(3, 0, 4, 5, 6, 7, 0), Record(3, 0, 5, 1, 0, 0, 0), false},
        {"earlier time, same date", Record(3, 0, 4, 5, 6, 7, 0), Record(3, 0, 4, 5, 6, 6, 0), true},
        {"hundredths decide", Record(3, 0, 4, 5, 6, 7, 0, 1, 2, 10, 20, 50),
         Record(3, 0, 4, 5, 6, 7, 0, 1, 2, 10, 20, 49), true},
        {"first record at 00:00:00.000 is not compared", Record(3, 0, 4, 0, 0, 0, 0), Record(3, 0, 4, 0, 0, 0, 0),
         false},
        {"a month roll-back with an earlier time", Record(12, 0, 31, 23, 0, 0, 0), Record(1, 0, 1, 1, 0, 0, 0), true},
    };
    for (const auto& p : pairs) {
        DecodeRun run(2012);
        run.Decode(p.first);
        const std::string line = run.Decode(p.second);
        EXPECT_EQ(run.irregular, p.irregular) << p.name;
        EXPECT_EQ(line[0] == kIrregularMark, p.irregular) << p.name;
    }
}

TEST(RecordDecoder, MatchesCFormattingForAnyFieldValues) {
    // The decoder formats by hand for speed; it must print what
    // "%4d/%2d/%2d %2d:%2d:%2d.%2d%1d,%3d,%3d,%3d,%3d.%c,%2d" prints.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 20000; ++i) {
        char record[32];
        std::snprintf(record, sizeof record, "%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%X", byte(rng), byte(rng),
                      byte(rng), byte(rng), byte(rng), byte(rng), byte(rng), byte(rng), byte(rng), byte(rng),
                      byte(rng) % 16);
        // Every third record gets the year 20, which needs blanks in front; the others run from
        // 1990 to 2039. All fit four columns, which the fixed positions patched below rely on.
        const int year = (i % 3 == 0) ? 20 : 1990 + i % 50;
        DecodeRun run(year, 1);
        const std::string got = run.Decode(record);

        const std::string r(record);
        auto hex = [&](int at) { return std::stoi(r.substr(at, 2), nullptr, 16); };
        auto sbyte = [&](int at) { return hex(at) >= 128 ? hex(at) - 256 : hex(at); };
        // Eight hex digits can exceed an int, and stoi would throw on them, hence stoul.
        const unsigned w = static_cast<unsigned>(std::stoul(r.substr(0, 8), nullptr, 16));
        const int t = sbyte(14), extra = hex(18), milli = std::stoi(r.substr(20, 1), nullptr, 16);
        char expected[160];
        int n = std::snprintf(expected, sizeof expected, "%4d/%2d/%2d %2d:%2d:%2d.%2d%1d,%3d,%3d,%3d,", year,
                              int(w >> 28), int((w >> 21) & 31), int((w >> 16) & 31), int((w >> 10) & 63),
                              int((w >> 4) & 63), hex(16), milli, sbyte(8), sbyte(10), sbyte(12));
        // A byte of -1 needs its own format: adding one gives 0, and %3d would drop the minus
        // sign. From -2 down the sum stays negative.
        if (t == -1) {
            n += std::snprintf(expected + n, sizeof expected - n, " -0.%c", r[7]);
        } else {
            n += std::snprintf(expected + n, sizeof expected - n, "%3d.%c", t <= -2 ? t + 1 : t, r[7]);
        }
        if (extra != 0) n += std::snprintf(expected + n, sizeof expected - n, ",%2d", extra);
        // These are the tens places of month, day, hour, minute, second and hundredths. Only they
        // are filled with zeros; the blanks before a short year and in the value columns stay.
        for (int pos : {5, 8, 11, 14, 17, 20})
            if (expected[pos] == ' ') expected[pos] = '0';
        ASSERT_EQ(got, std::string(expected, n)) << record;
    }
}

TEST(RecordDecoder, TheStartYearIsTheNumberAtTheStartOfItsText) {
    EXPECT_EQ(LeadingYear("2012"), 2012);
    EXPECT_EQ(LeadingYear("20XX"), 20);
    EXPECT_EQ(LeadingYear(""), 0);
    EXPECT_EQ(LeadingYear("X2012"), 0);
    EXPECT_EQ(LeadingYear("99999999999999999999"), 999999999);  // bounded, no overflow

    // A year at the bound neither overflows nor grows at a roll-back.
    DecodeRun run(LeadingYear("99999999999999999999"));
    // The second record is an hour later in the day, which keeps it regular although its date key
    // falls. Otherwise the mark would replace the first 9 and hide what the year did at the
    // roll-back.
    run.Decode(Record(12, 0, 1, 1, 0, 0, 0));
    EXPECT_EQ(run.Decode(Record(1, 0, 2, 2, 0, 0, 0)).substr(0, 9), "999999999");
}

TEST(RecordDecoder, NeverWritesPastItsBuffer) {
    // The longest record the dispatcher can store, all digits at their maxima.
    RecordDecoderState state;
    state.StartRun(999999999);
    RecordBuffer buffer;
    buffer.Assign(std::string(127, 'F'));
    state.MonthBefore = state.DecodeMonth;
    DecodeRecordLine(buffer, state, 1);
    const std::string_view line = buffer.View();
    // The line may fill the buffer but not exceed it. It is at its longest here: a nine-digit
    // year, hundredths of 255, and a last digit F printed as 15, so the fraction reads 25515.
    // Characters from the 22nd on add nothing.
    EXPECT_LT(line.size(), RecordBuffer::kCapacity + 1);
    EXPECT_EQ(line, "999999999/15/31 31:63:63.25515, -1, -1, -1, -0.F,255");
}

}  // namespace
}  // namespace zorv
