/*
 * Converts a reservation text to four string fields and back, and judges days and stamps as plain
 * numbers. The functions keep no state and do not call one another, so splitting accepts text that
 * ReservationTextProblem would refuse. Verdicts come back as values or message pointers, and
 * showing them is left to the caller.
 */
#include "settings/ReservationRules.h"

#include <QStringList>

namespace zorv {

ReservationFields SplitReservationText(const QString& text) {
    // Unpadded fields, as typed into the dialog: split at '/', ' ' and ':'.
    const qsizetype slash = text.indexOf(u'/');
    const qsizetype blank = text.indexOf(u' ', slash + 1);
    const qsizetype colon = text.indexOf(u':', blank + 1);
    const bool standard =
        slash == 2 && blank == 5 && ((text.size() == 11 && colon == 8) || (text.size() == 10 && colon == 7));
    // Each field must be non-empty here: "1/5 9:07" has its separators at 1, 3 and 5 and gives 1,
    // 5, 9 and 07.
    if (!standard && slash > 0 && blank > slash + 1 && colon > blank + 1 && colon + 1 < text.size()) {
        ReservationFields f{text.left(slash), text.mid(slash + 1, blank - slash - 1),
                            text.mid(blank + 1, colon - blank - 1), text.mid(colon + 1)};
        return f;
    }
    ReservationFields f;
    f.month = text.mid(0, 2);
    f.day = text.mid(3, 2);
    // In "01/05 9:07" the colon is at 7, so the other branch gives hour 09; an empty text yields
    // hour "0" and three empty fields.
    if (text.size() > 8 && text[8] == u':') {
        f.hour = text.mid(6, 2);
        f.minute = text.mid(9, 2);
    } else {
        f.hour = QStringLiteral("0") + text.mid(6, 1);
        f.minute = text.mid(8, 2);
    }
    return f;
}

QString JoinReservationText(const ReservationFields& f) {
    return f.month + u'/' + f.day + u' ' + f.hour + u':' + f.minute;
}

std::int64_t PackedStamp(std::int64_t month, std::int64_t day, std::int64_t hour, std::int64_t minute) {
    return month * 1000000 + day * 10000 + hour * 100 + minute;
}

ReservationNotice NoticeFor(std::int64_t chosen, std::int64_t shown) {
    // The packed digits are subtracted, so within one month 150000 means 15 days: 1050900 to
    // 1200900 is still None.
    const std::int64_t ahead = chosen - shown;
    if (ahead < 0) return ReservationNotice::NextYear;
    if (ahead > 150000) return ReservationNotice::FarAhead;
    return ReservationNotice::None;
}

DayVerdict CheckDay(int month, int day) {
    if (month == 2) {
        if (day == 29) return {kLeapYearQuestion, 0};
        if (day >= 30) return {kDayNotAllowed, 28};
        return {};
    }
    if ((month == 4 || month == 6 || month == 9 || month == 11) && day == 31) return {kDayNotAllowed, 30};
    return {};
}

QString NormaliseField(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return QStringLiteral("00");
    if (t.size() > 2) t.truncate(2);
    return t;
}

QString DayFieldText(int day) {
    const QString sign = day < 0 ? QStringLiteral("-") : QString();
    // Widened before negating, since the smallest int has no positive counterpart; 7 gives "07"
    // and -5 gives "-05".
    const std::int64_t d = day < 0 ? -static_cast<std::int64_t>(day) : day;
    return sign + QString::number(d / 10) + QString::number(d % 10);
}

const char* ReservationTextProblem(const QString& text) {
    if (text.size() > kMaxReservationChars) return kReservationTooLong;
    // Only ASCII digits pass, full-width ones do not; an empty text has nothing to refuse and
    // passes.
    for (const QChar c : text)
        if (!(c.unicode() >= u'0' && c.unicode() <= u'9') && c != u'/' && c != u' ' && c != u':')
            return kReservationNotDigits;
    return nullptr;
}

}  // namespace zorv
