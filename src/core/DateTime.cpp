/*
 * Converts date-times to day counts and clock text, reading the date and time as the value holds
 * them.
 */
#include "core/DateTime.h"

namespace zorv {

double ToDayCount(const QDateTime& t) {
    static const QDate epoch(1899, 12, 30);
    const double days = static_cast<double>(epoch.daysTo(t.date()));
    const double ms = static_cast<double>(t.time().msecsSinceStartOfDay());
    // Noon on 1900-01-01 gives 2.5: two whole days plus 43200000 / 86400000.
    return days + ms / (kSecondsPerDay * 1000.0);
}

QString FormatNowText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")); }

}  // namespace zorv
