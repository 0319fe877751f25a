#include "operations/LoggerOperations.h"

#include <string>

#include "core/LoggerModel.h"
#include "protocol/Commands.h"
#include "session/CommandSet.h"
#include "session/LinkSession.h"

namespace zorv {
namespace {

// The two digits of a value the logger stores in two places; a value outside
// 0-99 has no such form.
bool TwoDigitValue(int value) { return value >= 0 && value <= 99; }

}  // namespace

LoggerOperations::LoggerOperations(LinkSession& session, QObject* parent) : QObject(parent), session_(session) {
    connect(&session_, &LinkSession::refused, this, [this](const QString& answer) {
        if (waiting_) refusal_ = answer;
    });
    connect(&session_, &LinkSession::exchangeEnded, this, [this] {
        if (!waiting_) return;
        waiting_ = false;
        ExchangeResult result;
        if (!refusal_.isEmpty()) result = {ExchangeResult::End::Refused, refusal_};
        refusal_.clear();
        emit ended(result);
    });
}

bool LoggerOperations::Sent(bool sent) {
    if (sent) {
        waiting_ = true;
        refusal_.clear();
    }
    return sent;
}

bool LoggerOperations::SetInterval(char code) {
    return Sent(session_.Commands().Send(cmd::Interval, [code] { return std::string(1, code); }));
}

bool LoggerOperations::SetSampling(char code) {
    return Sent(session_.Commands().Send(cmd::Sampling, [code] { return std::string(1, code); }));
}

bool LoggerOperations::SendTwoDigits(const Command& command, int value) {
    if (!TwoDigitValue(value)) return false;
    return Sent(session_.Commands().Send(command, [value] { return TwoDigits(value); }));
}

bool LoggerOperations::SetThreshold(int value) { return SendTwoDigits(cmd::Threshold, value); }
bool LoggerOperations::SetModel(int number) { return SendTwoDigits(cmd::Model, number); }
bool LoggerOperations::SetWait(int value) { return SendTwoDigits(cmd::SetWait, value); }
bool LoggerOperations::SetUnit(int number) { return SendTwoDigits(cmd::SetMyId, number); }

bool LoggerOperations::SetThresholdDetect(bool on) {
    session_.Model().Values().thresholdDetectOn = on ? 1 : 0;
    return Sent(session_.Commands().Send(on ? cmd::ThresholdDetectOn : cmd::ThresholdDetectOff));
}

bool LoggerOperations::SetBuzzerShowsOn(bool on) {
    return Sent(session_.Commands().Send(on ? cmd::BuzzerOff : cmd::BuzzerOn));
}

bool LoggerOperations::NewStart() {
    return Sent(session_.Commands().Send(cmd::NewStart, [this] { return ClockText(session_.Clock().text); }));
}

bool LoggerOperations::StartNow() { return Sent(session_.Commands().Send(cmd::Start)); }

bool LoggerOperations::Sleep() { return Sent(session_.Commands().Send(cmd::Sleep)); }

ScheduledStartOutcome LoggerOperations::ScheduleStart() {
    const ScheduledStartOutcome outcome = SendScheduledStart(session_);
    Sent(outcome.sent);
    return outcome;
}

ScheduledStartOutcome LoggerOperations::ScheduleStart(const QString& reservation) {
    session_.Model().Values().reservationText = reservation;
    session_.Model().Set(LoggerModel::Text::Reservation, reservation);
    return ScheduleStart();
}

bool LoggerOperations::RequestStatus() { return Sent(session_.Commands().Send(cmd::Status)); }

}  // namespace zorv
