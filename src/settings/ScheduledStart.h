#pragma once
// Sending a scheduled start: "s" with the PC clock, then, each after the
// previous answer's '#', "l" with the reservation, "f" and "t".
#include "protocol/Commands.h"

namespace zorv {

struct SharedState;

struct ScheduledStartOutcome {
    bool sent = false;                  // false: the guard failed or the reservation was refused
    const char* problem = nullptr;  // why the reservation cannot go out (nothing was sent)
};

// Sends ReservationText as the scheduled start.
ScheduledStartOutcome SendScheduledStart(SharedState& state, CommandSet& commands);

}  // namespace zorv
