#pragma once
// Sending a scheduled start: "s" with the PC clock, then, each after the
// previous answer's '#', "l" with the reservation, "f" and "t".
namespace zorv {

class LinkSession;

struct ScheduledStartOutcome {
    bool sent = false;              // false: the guard failed or the reservation was refused
    const char* problem = nullptr;  // why the reservation cannot go out (nothing was sent)
};

// Sends the logger's reservation text as the scheduled start over the
// session's link.
ScheduledStartOutcome SendScheduledStart(LinkSession& session);

}  // namespace zorv
