#pragma once
// The arithmetic of the scheduled-start dialog, without widgets: reading a
// reservation text into its four fields, the packed month-day-hour-minute
// stamp the dialog compares, the day plausibility check, the key filter's
// field normalisation and what a reservation text may carry on the wire.
#include <QString>
#include <QtGlobal>
#include <cstdint>

namespace zorv {

// "予約時間" dialog messages, UTF-8 (arrays: one address for every user, so
// a message can be told by its pointer). They are source texts of the
// translations (context "ReservationRules"): the window shows them through
// QCoreApplication::translate.
inline constexpr char kLeapYearQuestion[] = QT_TRANSLATE_NOOP("ReservationRules", "うるう年ですか？");
inline constexpr char kDayNotAllowed[] = QT_TRANSLATE_NOOP("ReservationRules", "その日は指定できません");
inline constexpr char kNextYearNotice[] = QT_TRANSLATE_NOOP("ReservationRules", "来年の話ですけど、よいですか？");
inline constexpr char kFarAheadNotice[] = QT_TRANSLATE_NOOP("ReservationRules", "ずいぶんさきですけど、よいですか？");
inline constexpr char kReservationTooLong[] =
    QT_TRANSLATE_NOOP("ReservationRules", "予約日時が長すぎます（18文字まで）");
inline constexpr char kReservationNotDigits[] =
    QT_TRANSLATE_NOOP("ReservationRules", "予約日時には数字だけを指定してください");

// "l" and the reservation must fit the first follow-up slot (19 characters).
inline constexpr int kMaxReservationChars = 18;

struct ReservationFields {
    QString month, day, hour, minute;
};

// The fields of "mm/dd hh:mm" or "mm/dd h:mm" (the hour then gets a leading
// "0"). A text the dialog wrote with unpadded fields ("1/5 9:07") is read by
// its separators; anything else by the character positions of "mm/dd hh:mm".
ReservationFields SplitReservationText(const QString& text);

// month / "/" / day / " " / hour / ":" / minute, as the fields stand.
QString JoinReservationText(const ReservationFields& fields);

// month×1000000 + day×10000 + hour×100 + minute (64-bit: the fields may hold
// any whole number).
std::int64_t PackedStamp(std::int64_t month, std::int64_t day, std::int64_t hour, std::int64_t minute);

enum class ReservationNotice { None, NextYear, FarAhead };
// Earlier than the stamp shown: "next year"; more than 150000 ahead: "far ahead".
ReservationNotice NoticeFor(std::int64_t chosen, std::int64_t shown);

struct DayVerdict {
    const char* message = nullptr;  // nullptr: passes without a message
    int correctedDay = 0;           // 0: the day stands
};
// February: 29 asks about a leap year, 30 and more become 28; April, June,
// September and November: 31 becomes 30. Everything else passes.
DayVerdict CheckDay(int month, int day);

// A field before a typed digit: blanks at both ends removed, empty becomes
// "00", more than two characters are cut to the first two.
QString NormaliseField(const QString& text);

// The day written back by the dialog's timer: tens, then units.
QString DayFieldText(int day);

// nullptr when the text may go out after "l"; otherwise the message to show.
const char* ReservationTextProblem(const QString& text);

}  // namespace zorv
