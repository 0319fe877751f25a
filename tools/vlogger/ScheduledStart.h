// The logger's scheduled start: "l" sets the month, day, hour and minute at
// which it is to start; "f" then puts it to sleep, and it starts by itself
// once its clock reaches that minute. "s" (new start) and "o" (start) start
// it at once and drop the schedule.
#pragma once

#include "Device.h"

#include <optional>
#include <string_view>

namespace vlogger {

struct ScheduleFields {
    int month = 0, day = 0, hour = 0, minute = 0;
};

// "mm/dd hh:mm"; each field one or more digits ("1/5 9:07" as well).
std::optional<ScheduleFields> parseSchedule(std::string_view text);

// The start of the first minute with those fields that has not yet ended at
// `now`: this year's, or next year's once it is over. Nothing for a day that
// never comes (02/30, 13/01); 02/29 waits for the next leap year.
std::optional<CivilTime> scheduleDue(const ScheduleFields& f, const CivilTime& now);

}  // namespace vlogger
