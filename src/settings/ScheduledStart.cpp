#include "settings/ScheduledStart.h"

#include "core/SharedState.h"
#include "platform/TextCodec.h"
#include "settings/ReservationRules.h"

namespace zorv {

ScheduledStartOutcome SendScheduledStart(SharedState& s, CommandSet& commands) {
    if (!commands.GuardPasses(cmd::ScheduledStart.guard)) return {};
    if (const char* problem = ReservationTextProblem(s.ReservationText)) return {false, problem};
    // The follow-ups are stored once "s" is out, so a port that fails to open
    // leaves no chain waiting for an answer that cannot come.
    if (!commands.Send(cmd::ScheduledStart, [&s] { return ClockText(s); })) return {};
    s.PendingCommand1.Assign("l" + ToCp932(s.ReservationText));
    s.PendingCommand2.Assign("f");
    s.PendingCommand3.Assign("t");
    return {true, nullptr};
}

}  // namespace zorv
