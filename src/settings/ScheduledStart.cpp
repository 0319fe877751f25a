#include "settings/ScheduledStart.h"

#include "platform/TextCodec.h"
#include "session/LinkSession.h"
#include "settings/ReservationRules.h"

namespace zorv {

ScheduledStartOutcome SendScheduledStart(LinkSession& session) {
    const QString& reservation = session.Model().Values().reservationText;
    CommandSet& commands = session.Commands();
    if (!commands.GuardPasses(cmd::ScheduledStart.guard)) return {};
    if (const char* problem = ReservationTextProblem(reservation)) return {false, problem};
    // The follow-ups are stored once "s" is out, so a port that fails to open
    // leaves no chain waiting for an answer that cannot come.
    if (!commands.Send(cmd::ScheduledStart, [&session] { return ClockText(session.Clock().text); })) return {};
    session.Requests().SetFollowUps("l" + ToCp932(reservation), "f", "t");
    return {true, nullptr};
}

}  // namespace zorv
