#pragma once
// Date-times as day counts: whole days since 1899-12-30 plus the time of day
// as a fraction, the form in which the poll tick keeps the clock and the
// wake-up time.
#include <QDateTime>
#include <QString>

namespace zorv {

inline constexpr double kSecondsPerDay = 86400.0;

double ToDayCount(const QDateTime& t);
// "yyyy/mm/dd hh:mm:ss", no fraction.
QString FormatNowText(const QDateTime& t);

}  // namespace zorv
