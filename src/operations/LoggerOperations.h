#pragma once
// What a front end asks of one logger, in the logger's terms: each setting
// with a typed value, the status, a new start, a start now, sleep and a
// scheduled start. Each action sends its command over the session with the
// standard send sequence and says at once whether anything went out; how the
// exchange ended comes as a value (`ended`): the answer ended, or the logger
// refused it with its answer line. Nothing is read back from a listing or a
// message text.
//
// An argument the logger cannot take never reaches the wire: the typed
// values are checked here, and a port that will not open throws as the
// send sequence does (the front end's handler wrapper shows it).
#include <QMetaType>
#include <QObject>
#include <QString>

#include "settings/ScheduledStart.h"

namespace zorv {

class LinkSession;
struct Command;

// How an exchange with the logger ended.
struct ExchangeResult {
    enum class End {
        Answered,  // the logger's answer ended ('#')
        Refused,   // the logger refused the command: `answer` is its line ("NG...")
    };
    End end = End::Answered;
    QString answer;
};

}  // namespace zorv

Q_DECLARE_METATYPE(zorv::ExchangeResult)

namespace zorv {

class LoggerOperations : public QObject {
    Q_OBJECT
public:
    explicit LoggerOperations(LinkSession& session, QObject* parent = nullptr);

    // ---- Recording settings; the logger's status follows each.
    // `code`: the interval's or sampling period's code letter
    // (RecordingTables); the other values as the logger stores them.
    bool SetInterval(char code);
    bool SetSampling(char code);
    bool SetThreshold(int value);  // 0-99
    bool SetModel(int number);     // 0-99: "10", "20", "50", "00", "02"
    bool SetWait(int value);       // 0-99
    bool SetUnit(int number);      // 0-99
    bool SetThresholdDetect(bool on);
    // The buzzer as its toggle shows it: "BZ-ON" is the logger's '0', which
    // "z0" leaves it in.
    bool SetBuzzerShowsOn(bool on);

    // ---- Starts
    bool NewStart();  // "s" with the PC's clock: the recording starts over
    bool StartNow();
    bool Sleep();
    // The session's reservation text as the start time ("mm/dd hh:mm").
    ScheduledStartOutcome ScheduleStart();
    // `reservation` becomes the logger's reservation text first.
    ScheduledStartOutcome ScheduleStart(const QString& reservation);

    // ---- Status
    bool RequestStatus();

signals:
    // The exchange an action began has ended.
    void ended(const zorv::ExchangeResult& result);

private:
    bool Sent(bool sent);
    // A value the logger keeps as two digits; nothing is sent outside 0-99.
    bool SendTwoDigits(const Command& command, int value);

    LinkSession& session_;
    bool waiting_ = false;
    QString refusal_;
};

}  // namespace zorv
