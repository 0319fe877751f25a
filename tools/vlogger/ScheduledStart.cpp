/*
 * Reads a schedule field by field and finds its moment by trying one year after another until one
 * fits.
 */
#include "ScheduledStart.h"

namespace vlogger {

namespace {

bool number(std::string_view& text, char end, int& out)
{
    std::size_t i = 0;
    long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i < 6)
        v = v * 10 + (text[i++] - '0');
    if (i == 0 || (end != '\0' && (i >= text.size() || text[i] != end)) || (end == '\0' && i != text.size()))
        return false;
    out = static_cast<int>(v);
    text.remove_prefix(end == '\0' ? i : i + 1);
    return true;
}

}  // namespace

std::optional<ScheduleFields> parseSchedule(std::string_view text)
{
    ScheduleFields f;
    if (!number(text, '/', f.month) || !number(text, ' ', f.day) || !number(text, ':', f.hour) ||
        !number(text, '\0', f.minute))
        return std::nullopt;
    return f;
}

std::optional<CivilTime> scheduleDue(const ScheduleFields& f, const CivilTime& now)
{
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.hour > 23 || f.minute > 59)
        return std::nullopt;
    const std::int64_t nowSecs = now.toSeconds();
    // Eight years reach the next 02/29 even across a century without one, as from 2096 to 2104.
    for (int year = now.year; year <= now.year + 8; ++year) {
        CivilTime t;
        t.year = year;
        t.month = f.month;
        t.day = f.day;
        t.hour = f.hour;
        t.minute = f.minute;
        t.second = 0;
        // A day the month lacks rolls over in the round trip: 02/30 comes back as day 1 or 2.
        if (CivilTime::fromSeconds(t.toSeconds()).day != f.day)
            continue;  // no such day this year
        // The minute counts until it ends: 09:07 is still due at 09:07:59, but no longer at
        // 09:08:00.
        if (t.toSeconds() + 60 > nowSecs)
            return t;
    }
    return std::nullopt;
}

}  // namespace vlogger
