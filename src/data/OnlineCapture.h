#pragma once
// Online capture: the logger streams one raw sample every 5 ms for the number
// of seconds asked for; the reader copies each sample into its row of the
// capture rows and, once more rows than wanted have arrived, stops the stream
// and turns the rows into a listing of the download's shape:
//   Start Time=<start> @1G=<counts per G>
//   <the logger's reading line, the answer to "n" sent first>
//   <one line per row, 1 to the rows wanted - 1>
//   End=><end date and time>
//
// The reader never waits for bytes: a sample cut between two data-available
// events continues in the next one (the column keeps its place); a row keeps
// at most 19 characters; no row beyond the store is written. Stop() ends the
// capture early with the rows so far; so does a logger that sends nothing
// for three seconds (pulled, reset), and a port that fails. How it ended is
// reported as a value; the front end says it in its own words.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

#include "data/CaptureFormat.h"
#include "data/SilenceWatch.h"
#include "session/FrontEnd.h"
#include "session/ReceiveHooks.h"

namespace zorv {

class LinkSession;

// The end time as the listing shows it: the date in the locale's short date
// format, a blank, the time in its long time format (without a time zone).
QString CaptureEndText(const QDateTime& when, const QLocale& locale);

// Where a capture stands.
struct CaptureProgress {
    std::int32_t row = 0;         // the row under way, from 1; 0 when no capture runs
    std::int32_t column = 0;      // the next character's place in that row
    std::int32_t rowsWanted = 0;  // the rows asked for (those received, once cut short)
    int savedPollInterval = 0;    // the poll interval before the capture
    int savedHeight = 0;          // the window's height before the listing was built
};

// How a capture ended.
struct CaptureOutcome {
    enum class End {
        Complete,  // every sample asked for came
        Stopped,   // ended on request with the samples so far
        Silence,   // the logger stopped sending
        PortLost,  // the port failed under the stream
    };
    End end = End::Complete;
    int samplesWanted = 0;    // the listing's rows asked for
    int samplesReceived = 0;  // the rows listed
};

class OnlineCapture : public CaptureReader {
public:
    // The progress strip and the window around the listing, as a download's.
    struct Parts {
        ProgressView& progress;
        ListingWindow& listing;
    };

    OnlineCapture(LinkSession& session, Parts parts);
    // A capture still streaming when the program ends is stopped.
    ~OnlineCapture() override;
    OnlineCapture(const OnlineCapture&) = delete;
    OnlineCapture& operator=(const OnlineCapture&) = delete;

    // Empties the listing and asks the logger for a reading; its answer
    // (the listing's second line) arrives while the front end asks how long
    // to capture. False, doing nothing, while live monitoring holds the link.
    bool AskReading();
    // Streams for `seconds` (CaptureSeconds' rule already applied).
    void Start(int seconds);
    // Ends a capture under way with the rows so far; false when none runs.
    bool Stop();
    // The port failed: the capture ends with the rows so far.
    void PortLost();
    bool Running() const;

    void ReadCapture(int count) override;

    // How long the stream may stay silent before the capture ends.
    void SetSilenceLimit(std::chrono::milliseconds limit);

    CaptureProgress& Progress() { return progress_; }
    const CaptureProgress& Progress() const { return progress_; }
    // The rows as received (row 0 is never written).
    CaptureRowArray& Rows() { return *rows_; }

    const QString& CaptureStartText() const { return startText_; }
    const QString& CaptureEndText() const { return endText_; }

    // Runs when the listing has been built.
    std::function<void(const CaptureOutcome&)> OnEnded;

    static constexpr int kBuildHeight = 160;  // window height while the listing is built

private:
    void End(CaptureOutcome::End how);
    void StopStream();

    // The capture rows come from zeroed memory the system hands out
    // untouched (an all-zero row is an empty one): only rows a capture
    // writes cost pages.
    struct FreeRows {
        void operator()(CaptureRowArray* rows) const { std::free(rows); }
    };

    LinkSession& session_;
    Parts parts_;
    std::unique_ptr<CaptureRowArray, FreeRows> rows_;
    CaptureProgress progress_;
    QString startText_;
    QString endText_;
    SilenceWatch silence_;
};

}  // namespace zorv
