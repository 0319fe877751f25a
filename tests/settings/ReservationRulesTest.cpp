// The scheduled-start dialog's arithmetic and the small dialogs' range rule.
#include <gtest/gtest.h>

#include "platform/PlatformError.h"
#include "settings/DialogValue.h"
#include "settings/ReservationRules.h"

namespace zorv::test {
namespace {

// The hour's leading zero depends on the form of the text: "12/13 9:07" gives hour "09", while
// "12/5 9:7" leaves both 9 and 7 as typed. The other fields come back unchanged, so "001" keeps
// its zeros.
TEST(ReservationText, SplitsBothHourFormsAndTypedFields) {
    struct Case {
        const char* text;
        const char *month, *day, *hour, *minute;
    };
    const Case cases[] = {
        {"12/13 23:07", "12", "13", "23", "07"},
        {"12/13 9:07", "12", "13", "09", "07"},  // one-digit hour gets its zero
        {"1/13 23:07", "1", "13", "23", "07"},   // a field the user typed as one digit
        {"12/5 9:7", "12", "5", "9", "7"},
        {"001/13 23:07", "001", "13", "23", "07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ReservationFields f = SplitReservationText(QString::fromLatin1(c.text));
        EXPECT_EQ(f.month, QString::fromLatin1(c.month));
        EXPECT_EQ(f.day, QString::fromLatin1(c.day));
        EXPECT_EQ(f.hour, QString::fromLatin1(c.hour));
        EXPECT_EQ(f.minute, QString::fromLatin1(c.minute));
    }
    // Joining pads nothing: the month stays "1", and the other zeros were already in the fields.
    EXPECT_EQ(JoinReservationText({"1", "05", "09", "30"}), QStringLiteral("1/05 09:30"));
}

// The stamp is month, day, hour and minute in two decimal digits each, so 3/16 00:01 packs to
// 3160001. NoticeFor judges the plain difference: below zero is NextYear, above 150000 is
// FarAhead. From 3/1 00:00 (3010000) that minute makes 150001, one past the limit.
TEST(ReservationText, PackedStampNotices) {
    struct Case {
        int shown[4];
        int chosen[4];
        ReservationNotice notice;
    };
    using N = ReservationNotice;
    const Case cases[] = {
        {{12, 13, 23, 7}, {12, 13, 23, 7}, N::None},
        {{1, 31, 12, 0}, {2, 1, 12, 0}, N::FarAhead},  // next month: 700000 on the packed number
        {{12, 20, 0, 0}, {1, 5, 0, 0}, N::NextYear},
        {{12, 20, 12, 0}, {12, 20, 11, 59}, N::NextYear},
        {{3, 1, 0, 0}, {3, 16, 0, 0}, N::None},  // 150000: fifteen days, still fine
        {{3, 1, 0, 0}, {3, 16, 0, 1}, N::FarAhead},
    };
    for (const auto& c : cases) {
        const auto shown = PackedStamp(c.shown[0], c.shown[1], c.shown[2], c.shown[3]);
        const auto chosen = PackedStamp(c.chosen[0], c.chosen[1], c.chosen[2], c.chosen[3]);
        // The chosen stamp goes first. Swapping the arguments turns the sign of the difference and
        // with it the notice.
        EXPECT_EQ(NoticeFor(chosen, shown), c.notice) << shown << " -> " << chosen;
    }
    // One calendar day apart, yet 2011200 - 1311200 = 700000, because the packed number jumps at a
    // month's end.
    EXPECT_EQ(PackedStamp(2, 1, 12, 0) - PackedStamp(1, 31, 12, 0), 700000);
    EXPECT_EQ(PackedStamp(2147, 0, 0, 0), 2147000000LL);  // no overflow for any field
}

// No year is known here, so 2/29 only raises a question and corrects nothing. Only February and
// the 30-day months are judged: 5/40, 13/31 and 0/30 pass without a message. A correctedDay of 0
// means the day stays.
TEST(ReservationText, DayPlausibility) {
    struct Case {
        int month, day;
        const char* message;
        int corrected;
    };
    const Case cases[] = {
        {2, 28, nullptr, 0},         {2, 29, kLeapYearQuestion, 0}, {2, 30, kDayNotAllowed, 28},
        {2, 45, kDayNotAllowed, 28}, {4, 31, kDayNotAllowed, 30},   {6, 31, kDayNotAllowed, 30},
        {9, 31, kDayNotAllowed, 30}, {11, 31, kDayNotAllowed, 30},  {4, 30, nullptr, 0},
        {1, 31, nullptr, 0},         {12, 31, nullptr, 0},          {5, 40, nullptr, 0},
        {13, 31, nullptr, 0},        {0, 30, nullptr, 0},
    };
    for (const auto& c : cases) {
        const DayVerdict v = CheckDay(c.month, c.day);
        // Between two C strings EXPECT_EQ compares addresses, not letters, so the table holds the
        // rule's own constants.
        EXPECT_EQ(v.message, c.message) << c.month << "/" << c.day;
        EXPECT_EQ(v.correctedDay, c.corrected) << c.month << "/" << c.day;
    }
}

// NormaliseField trims, turns an empty field into "00" and cuts after two characters, but never
// pads: "1" stays "1".
TEST(ReservationText, FieldNormalisationAndDayText) {
    const std::pair<const char*, const char*> fields[] = {
        {"", "00"}, {"  ", "00"}, {" 7 ", "7"}, {"123", "12"}, {"05", "05"}, {"1", "1"},
    };
    for (const auto& [in, out] : fields)
        EXPECT_EQ(NormaliseField(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    // DayFieldText does pad to two digits, and unlike NormaliseField it does not cut a longer
    // number.
    EXPECT_EQ(DayFieldText(28), QStringLiteral("28"));
    EXPECT_EQ(DayFieldText(3), QStringLiteral("03"));
    EXPECT_EQ(DayFieldText(123), QStringLiteral("123"));
}

// Only the length and the characters count, not whether the date exists: "123/123 123:12" passes.
// Eighteen characters is the longest text accepted.
TEST(ReservationText, WhatMayGoOutAfterL) {
    EXPECT_EQ(ReservationTextProblem(QStringLiteral("12/13 23:07")), nullptr);
    EXPECT_EQ(ReservationTextProblem(QStringLiteral("123/123 123:12")), nullptr);
    EXPECT_EQ(ReservationTextProblem(QStringLiteral("0000000001/13 23:07")), kReservationTooLong);  // 19
    EXPECT_EQ(ReservationTextProblem(QStringLiteral("000000001/13 23:07")), nullptr);               // 18
    EXPECT_EQ(ReservationTextProblem(QStringLiteral("-1/13 23:07")), kReservationNotDigits);
    EXPECT_EQ(ReservationTextProblem(QStringLiteral("1\t/13 23:07")), kReservationNotDigits);
}

// The second argument is the lowest value allowed, and 99 is the highest. Empty text counts as 0,
// so it is accepted from zero and refused from one. A number too big for an int is refused like
// 100 and does not throw.
TEST(DialogValueRule, RangeAndEmptyText) {
    struct Case {
        const char* text;
        std::optional<int> fromZero, fromOne;  // nothing: out of range, refused
    };
    const Case cases[] = {
        {"7", 7, 7},     {"07", 7, 7},    {"99", 99, 99}, {"0", 0, {}},    {"", 0, {}},
        {"100", {}, {}}, {"123", {}, {}}, {"-5", {}, {}}, {" 12", 12, 12}, {"99999999999999", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialogValue(QString::fromLatin1(c.text), 0), c.fromZero) << c.text;
        EXPECT_EQ(DialogValue(QString::fromLatin1(c.text), 1), c.fromOne) << c.text;
    }
    // Text that is no number throws instead of returning nothing: "-5" is a number out of range,
    // "-" is none. A blank before digits is accepted, a blank alone is not.
    for (const char* bad : {"abc", "1a", "1 2", " ", "-"})
        EXPECT_THROW(DialogValue(QString::fromLatin1(bad), 0), PlatformError) << bad;
}

}  // namespace
}  // namespace zorv::test
