/*
 * Turns a catalogue command into a single write on the session's port, provided the command's
 * guard allows it.
 */
#include "session/CommandSet.h"

#include "core/Listing.h"
#include "platform/ComPort.h"
#include "session/LinkSession.h"

namespace zorv {

bool CommandSet::GuardPasses(Guard guard) const {
    switch (guard) {
        case Guard::None:
            return true;
        case Guard::Ready:
            return session_.LoggerReady();
        case Guard::ReadyPortIdle:
            // A polling session closes its port when an answer ends, so an open port means an
            // exchange is still under way. A session that does not poll keeps the port open, and
            // this guard then fails.
            return session_.LoggerReady() && !session_.Port().Open();
    }
    return false;
}

bool CommandSet::Send(const Command& command, const Argument& argument) {
    if (!GuardPasses(command.guard)) return false;
    if (command.memo == MemoClear::Before) session_.Document().Clear();
    session_.Port().SetOpen(true);
    std::string text = command.letters;
    if (argument) text += argument();
    session_.Port().PutString(text);
    if (command.memo == MemoClear::After) session_.Document().Clear();
    if (command.followUp) session_.Requests().SetFollowUp(command.followUp);
    if (command.stopPoll) session_.StopPolling();
    return true;
}

}  // namespace zorv
