#include "protocol/Commands.h"

#include "core/SharedState.h"
#include "core/Listing.h"
#include "platform/ComPort.h"
#include "platform/Convert.h"
#include "platform/TextCodec.h"
#include "platform/Timer.h"

namespace zorv {

std::string ClockText(const SharedState& state) { return ToCp932(state.NowText); }

std::string TwoDigits(int value) {
    const int v = value < 0 ? 0 : (value > 99 ? 99 : value);
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

std::string SwitchOf(const QString& editText) {
    return TrimRightBlanks(editText) == QLatin1String("ON") ? "00" : "01";
}

std::string ControlText(const QString& text) { return ToCp932(text); }

std::string ControlTextTrimmed(const QString& text) { return ToCp932(TrimRightBlanks(text)); }

CommandSet::CommandSet(SharedState& state, ComPort& port, Timer& pollTimer, Listing& memo)
    : state_(state), port_(port), timer_(pollTimer), memo_(memo) {}

bool CommandSet::GuardPasses(Guard guard) const {
    switch (guard) {
        case Guard::None: return true;
        case Guard::Ready: return state_.DeviceReady != 0;
        case Guard::ReadyPortIdle: return state_.DeviceReady != 0 && !port_.Open();
    }
    return false;
}

bool CommandSet::Send(const Command& command, const Argument& argument) {
    if (!GuardPasses(command.guard)) return false;
    if (command.memo == MemoClear::Before) memo_.Clear();
    port_.SetOpen(true);
    std::string text = command.letters;
    if (argument) text += argument();
    port_.PutString(text);
    if (command.memo == MemoClear::After) memo_.Clear();
    if (command.followUp) state_.PendingCommand1.Assign(command.followUp);
    if (command.stopPoll) timer_.SetInterval(0);
    return true;
}

}  // namespace zorv
