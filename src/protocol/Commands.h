#pragma once
// Every command the host writes to the logger, in one place: its letters,
// the guard it is sent under and what the sender does around the write.
// A command is its bytes and nothing else: no length, terminator or checksum;
// the logger ends each answer with '#', at which the receive dispatcher sends
// the next follow-up or ends the exchange. A link session sends them with the
// standard send sequence (session/CommandSet.h).
#include <QString>
#include <string>

namespace zorv {

enum class Guard {
    None,           // always sent
    Ready,          // the logger is ready
    ReadyPortIdle,  // the logger is ready and no exchange holds the port open
};

enum class MemoClear { No, Before, After };

struct Command {
    const char* letters;
    Guard guard;
    MemoClear memo = MemoClear::No;
    const char* followUp = nullptr;  // stored in the first follow-up slot
    bool stopPoll = false;
};

namespace cmd {
// Clock, start and state
inline constexpr Command NewStart{"s", Guard::ReadyPortIdle, MemoClear::No, "t", true};  // + clock text
// Scheduled start: StartControl stores "l" + reservation, "f" and "t" as the follow-ups.
inline constexpr Command ScheduledStart{"s", Guard::ReadyPortIdle, MemoClear::No, nullptr, true};  // + clock text
inline constexpr Command WakeStart{"s", Guard::None, MemoClear::No, "te", true};                   // + clock text
inline constexpr Command Sleep{"f", Guard::ReadyPortIdle, MemoClear::No, "p", true};
inline constexpr Command StandBy{"f", Guard::Ready};
inline constexpr Command Start{"o", Guard::ReadyPortIdle, MemoClear::No, "p", true};
inline constexpr Command On{"o", Guard::Ready};
inline constexpr Command TimeDisplay{"t", Guard::ReadyPortIdle};
inline constexpr Command TimeDisplayNow{"t", Guard::Ready};  // discards the input first
inline constexpr Command Status{"p", Guard::None};
inline constexpr Command Information{"m", Guard::None, MemoClear::Before};
inline constexpr Command Reading{"n", Guard::ReadyPortIdle};
// Recording settings
inline constexpr Command Threshold{"d", Guard::Ready, MemoClear::After, "p", true};      // + the threshold, two digits
inline constexpr Command ThresholdRaw{"d", Guard::None};                                 // + the threshold, two digits
inline constexpr Command Interval{"j", Guard::ReadyPortIdle, MemoClear::No, "p", true};  // + code
inline constexpr Command IntervalStep{"j", Guard::None};                                 // + code
inline constexpr Command Sampling{"i", Guard::ReadyPortIdle, MemoClear::No, "p", true};  // + code
inline constexpr Command Model{"", Guard::Ready, MemoClear::No, "p", true};              // the model, two digits
// Detection options
inline constexpr Command Hazard{"Ox", Guard::Ready, MemoClear::Before, "p", true};        // + signed two digits
inline constexpr Command Gravity{"Oy", Guard::Ready, MemoClear::Before, "p", true};       // + switch
inline constexpr Command Endless{"Oz", Guard::Ready, MemoClear::Before, "p", true};       // + switch
inline constexpr Command Hz100{"OX", Guard::Ready, MemoClear::Before, "p", true};         // + switch
inline constexpr Command DisplayValue{"OY", Guard::Ready, MemoClear::Before, "p", true};  // + signed two digits
inline constexpr Command DfValue{"OZ", Guard::Ready, MemoClear::Before, "p", true};       // + signed two digits
inline constexpr Command ThresholdDetectOn{"k1", Guard::Ready, MemoClear::No, "p", true};
inline constexpr Command ThresholdDetectOff{"k0", Guard::Ready, MemoClear::No, "p", true};
inline constexpr Command BuzzerOn{"z1", Guard::ReadyPortIdle, MemoClear::No, "p", true};
inline constexpr Command BuzzerOff{"z0", Guard::ReadyPortIdle, MemoClear::No, "p", true};
inline constexpr Command OptionN{"b0", Guard::Ready, MemoClear::Before, "p", true};
inline constexpr Command OptionL{"b1", Guard::Ready, MemoClear::Before, "p", true};
inline constexpr Command OptionZ{"Z", Guard::Ready, MemoClear::Before};
// Adjustment and service
inline constexpr Command Lcd1{"q7", Guard::Ready, MemoClear::Before};
inline constexpr Command Lcd2{"q8", Guard::Ready, MemoClear::Before};
inline constexpr Command Lcd3{"q9", Guard::Ready, MemoClear::Before};
inline constexpr Command Dr50{"q5", Guard::Ready, MemoClear::Before, "p", true};
inline constexpr Command Dr10{"q1", Guard::Ready, MemoClear::Before, "p", true};
inline constexpr Command LValue{"L", Guard::Ready, MemoClear::Before, "p", true};  // + signed two digits
inline constexpr Command W{"W", Guard::None, MemoClear::Before};
inline constexpr Command AdjustX{"FX", Guard::Ready, MemoClear::No, "p", true};  // + the X adjustment
inline constexpr Command AdjustY{"FY", Guard::Ready, MemoClear::No, "p", true};  // + the Y adjustment
inline constexpr Command AdjustZ{"FZ", Guard::Ready, MemoClear::No, "p", true};  // + the Z adjustment
inline constexpr Command IdNumber01{"N01", Guard::None};
inline constexpr Command Adjust{"e", Guard::Ready, MemoClear::Before};
inline constexpr Command Vista{"Vp", Guard::Ready, MemoClear::Before};
inline constexpr Command Old{"vp", Guard::None, MemoClear::Before};
inline constexpr Command EndMark{"#", Guard::None};
// Identity and waiting time dialogs
inline constexpr Command SetMyId{"N", Guard::ReadyPortIdle, MemoClear::No, "p", true};  // + two digits
inline constexpr Command SetWait{"w", Guard::ReadyPortIdle, MemoClear::No, "p", true};  // + two digits
}  // namespace cmd

// Single bytes and sequences written outside the standard sequence.
inline constexpr char kAck = 0x06;
inline constexpr char kEnq = 0x05;
inline constexpr char kProbe = 'm';
inline constexpr char kStatusRequest = 'p';
inline constexpr char kMonitorSample = 'n';
inline constexpr const char* kMonitorRetry = "hAAA";
inline constexpr char kCaptureStart = 'x';  // the 5 ms sample stream
inline constexpr char kCaptureStop = ' ';
inline constexpr const char* kLoaderPreparation = "\x03\x06\x03\x06\x03";

// Argument encodings.
std::string ClockText(const QString& clockText);      // the clock's "yyyy/mm/dd hh:mm:ss"
std::string TwoDigits(int value);                     // 0..99 as two digits
std::string SwitchOf(const QString& editText);        // "00" when the text is "ON", else "01"
std::string ControlText(const QString& text);         // the text as it stands
std::string ControlTextTrimmed(const QString& text);  // without the blanks at its end

}  // namespace zorv
