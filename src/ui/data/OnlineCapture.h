#pragma once
// Online capture ("5ms"): the logger streams one raw sample every 5 ms for
// the number of seconds the user asks for; the reader copies each sample into
// its row of CaptureRows and, once more rows than wanted have arrived, stops
// the stream and turns the rows into a listing of the download's shape:
//   Start Time=<start> @1G=<counts per G>
//   <the logger's reading line, the answer to "n" sent first>
//   <one line per row, 1 to CaptureRowsWanted - 1>
//   End=><end date and time>
//
// The reader never waits for bytes: a sample cut between two data-available
// events continues in the next one (CaptureColumn keeps its place); a row
// keeps at most 19 characters; no row beyond the store is written. Pressing
// "5ms" while the stream runs ends the capture early with the rows so far;
// so does a logger that sends nothing for three seconds (pulled, reset),
// and the user is told how many samples came.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <chrono>
#include <functional>

#include "ui/main/Form1Context.h"
#include "ui/main/SharedParts.h"
#include "data/SilenceWatch.h"
#include "session/ReceiveHooks.h"

namespace zorv {

// The end time as the listing shows it: the date in the locale's short date
// format, a blank, the time in its long time format (without a time zone).
QString CaptureEndText(const QDateTime& when, const QLocale& locale);

class OnlineCapture : public CaptureReader {
public:
    // The progress strip and the listing area are the main window's.
    OnlineCapture(Form1Context& ctx, ProgressStrip& progress, ListingArea& listing);
    // A capture still streaming when the program ends is stopped.
    ~OnlineCapture() override;
    OnlineCapture(const OnlineCapture&) = delete;
    OnlineCapture& operator=(const OnlineCapture&) = delete;

    void Button40Click();
    void ReadCapture(int count) override;

    // How long the stream may stay silent before the capture ends.
    void SetSilenceLimit(std::chrono::milliseconds limit);

    const QString& CaptureStartText() const { return startText_; }
    const QString& CaptureEndText() const { return endText_; }

    static constexpr int kBuildHeight = 160;  // window height while the listing is built

private:
    void EndCapture();
    void StopStream();
    void OnSilence();

    Form1Context& ctx_;
    ProgressStrip& progress_;
    ListingArea& listing_;
    QString startText_;
    QString endText_;
    SilenceWatch silence_;
};

}  // namespace zorv
