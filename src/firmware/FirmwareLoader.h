#pragma once
// Rewriting the logger's firmware from the carried Intel HEX image.
//
// PrepareLoader sends the loader preparation ETX ACK ETX ACK ETX, CheckLoader
// asks for a reading ("n") or, before the handshake, puts the link into the
// connected state without a word on the wire, and StartUpdate runs the
// update: "e" puts the logger into its loader, which
// answers up to a '#'; then the image goes out one line per write, each
// released by the logger's answer to the one before ('!' in an answer: the
// record was refused, shown as "err"). Lines 0 to N - 2 are sent, an empty
// line as nothing; the last line never. The first answer after that ends the
// update: "qs", the logger's final 'M', then the wake-up "m".
//
// Every wait for the logger is event-driven (the window keeps working) and
// has a time limit: when one expires the update stops, says where, restores
// the poll timer and leaves the link to the normal reply handling.
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "firmware/FirmwareImage.h"
#include "session/FrontEnd.h"
#include "session/ReceiveHooks.h"

namespace zorv {

class Dialogs;
class LinkSession;

// How long each wait for the logger may last.
struct FirmwareLimits {
    int enterLoaderMs = 30000;  // the '#' after "e" (the loader may erase the flash first)
    int lineAnswerMs = 5000;    // the answer to one line (a record is 4 ms on the wire)
    int finishMs = 10000;       // the final 'M' after "qs" (the logger restarts)
};

class FirmwareLoader : public QObject, public FirmwareSender {
    Q_OBJECT
public:
    enum class Phase { Idle, EnteringLoader, Sending, Finishing };

    // `dialogs` asks about a stand-in image and reports errors and time limits.
    FirmwareLoader(LinkSession& session, Dialogs& dialogs, ProgressView& progress,
                   FirmwareImage image = CarriedFirmwareImage(), QObject* parent = nullptr);

    void PrepareLoader();  // puts the logger into its loader ("準備")
    void CheckLoader();    // a reading, or the connected state without the wire ("確認")
    // The update: asks about a stand-in image, warns, then puts the logger
    // into its loader and sends the image.
    void StartUpdate();
    void FirmwareReceive() override;

    // The next image line to send, and the lines of the image being sent.
    std::int32_t NextLine() const { return line_; }
    std::int32_t LineTotal() const { return lineTotal_; }
    // The poll interval the update restores when it ends.
    int SavedPollInterval() const { return savedPollInterval_; }

    // Ends an update under way as its time limit would.
    void Stop() { OnTimeLimit(); }
    // How an update ended: completed after the logger's restart, or stopped
    // (a time limit, Stop, a port that failed) in a phase, after a line.
    struct Result {
        bool completed = false;
        Phase stoppedIn = Phase::Idle;  // where it stopped; Idle when completed
        int lineSent = 0;               // the image's line answered last (from 0)
        int lineTotal = 0;              // the image's lines
    };
    std::function<void(const Result&)> OnFinished;

    Phase CurrentPhase() const { return phase_; }
    const FirmwareImage& Image() const { return image_; }
    void SetLimits(const FirmwareLimits& limits) { limits_ = limits; }

    // The texts the user sees.
    static QString WarningText();
    static QString StandInQuestion(const FirmwareImage& image);
    static QString StoppedText(Phase phase, int lineSent, int lineTotal);

private:
    void ReceiveLoaderPrompt();
    void ReceiveAnswer();
    void ReceiveFinish();
    void SendLine(int index);
    void Arm(int ms);
    void OnTimeLimit();
    // Ends an update that cannot go on: the link back to normal handling.
    // `stopped` says where it stopped, for the update's result.
    void Abandon(Result stopped);
    // The update's result as it stands: the phase (Idle when completed) and
    // the lines sent.
    Result Where(bool completed) const;

    LinkSession& session_;
    Dialogs& dialogs_;
    ProgressView& progress_;
    FirmwareImage image_;
    FirmwareLimits limits_;
    Phase phase_ = Phase::Idle;
    QTimer limit_;
    std::int32_t line_ = 0;       // the next image line to send
    std::int32_t lineTotal_ = 0;  // the lines of the image being sent
    int savedPollInterval_ = 0;   // the poll interval before the update
};

}  // namespace zorv
