#include "data/OnlineCapture.h"

#include <QRegularExpression>
#include <algorithm>
#include <string>
#include <vector>

#include "core/Listing.h"
#include "core/LoggerModel.h"
#include "core/SharedState.h"
#include "data/CaptureFormat.h"
#include "platform/ComPort.h"
#include "platform/Dialogs.h"
#include "platform/PlatformError.h"
#include "platform/TextCodec.h"
#include "platform/Timer.h"
#include "protocol/Commands.h"
#include "session/LinkSession.h"

namespace zorv {
QString CaptureEndText(const QDateTime& when, const QLocale& locale) {
    // The long time format of some locales names the time zone ("t"); the
    // listing keeps the clock time only.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    QString text =
        locale.toString(when.date(), QLocale::ShortFormat) + u' ' + locale.toString(when.time(), timeFormat.trimmed());
    // Some locales separate "PM" by a no-break space, which the listing's
    // code page does not have.
    text.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
    return text;
}

OnlineCapture::OnlineCapture(LinkSession& session, Parts parts)
    : session_(session), parts_(parts), silence_(session.Messages(), std::chrono::seconds(3), [this] {
          // The stream has stopped (logger pulled or reset): the capture ends
          // as if stopped, and says why.
          if (Running()) End(CaptureOutcome::End::Silence);
      }) {}

void OnlineCapture::SetSilenceLimit(std::chrono::milliseconds limit) { silence_.SetLimit(limit); }

OnlineCapture::~OnlineCapture() {
    if (Running()) StopStream();
}

bool OnlineCapture::Running() const { return session_.Modes().In(LinkMode::Capture); }

bool OnlineCapture::Stop() {
    if (!Running()) return false;
    End(CaptureOutcome::End::Stopped);
    return true;
}

void OnlineCapture::PortLost() {
    if (Running()) End(CaptureOutcome::End::PortLost);
}

bool OnlineCapture::AskReading() {
    // Monitoring empties the listing at every tick and would take the
    // capture's listing with it.
    if (session_.Modes().In(LinkMode::Monitor)) return false;
    session_.Memo1().Clear();
    session_.Port().SetOpen(true);
    session_.Port().PutChar(kMonitorSample);
    return true;
}

void OnlineCapture::Start(int seconds) {
    SharedState& s = session_.State();
    Listing& listing = session_.Memo1();
    ComPort& port = session_.Port();
    s.CaptureRowsWanted = seconds * kCaptureRowsPerSecond;

    const std::string reading = listing.Count() > 0 ? listing.Line(0) : std::string();
    listing.Clear();

    s.SavedTimerInterval = session_.PollInterval();
    session_.StopPolling();
    port.SetOpen(true);

    parts_.progress.Start(s.CaptureRowsWanted);

    startText_ = session_.Clock().text;
    listing.Add(
        ToCp932(QStringLiteral("Start Time=") + startText_ + QStringLiteral(" @1G=") + QString::number(s.CountsPerG)));
    listing.Add(reading);

    // A late answer to "n" is not a sample.
    port.FlushInBuffer();
    port.PutChar(kCaptureStart);
    s.CaptureRow = 1;
    s.CaptureColumn = 0;
    session_.Modes().Enter(LinkMode::Capture);
    silence_.Start();
}

void OnlineCapture::ReadCapture(int /*count*/) {
    // Reads everything waiting, not only the bytes the event announced: what
    // arrived since is part of the same stream.
    SharedState& s = session_.State();
    auto& rows = *s.CaptureRows;
    ComPort& port = session_.Port();
    const int lastRow = kCaptureRowCapacity - 1;
    s.CaptureColumn = std::clamp(s.CaptureColumn, 0, kCaptureRowChars);
    bool heard = false;
    while (s.CaptureRow >= 1 && s.CaptureRow <= s.CaptureRowsWanted && s.CaptureRow <= lastRow && port.CharReady()) {
        const char c = port.GetChar();
        heard = true;
        CaptureRow20& row = rows[static_cast<std::size_t>(s.CaptureRow)];
        if (c == '\r') {
            row[static_cast<std::size_t>(s.CaptureColumn)] = '\0';
            s.CaptureColumn = 0;
            ++s.CaptureRow;
        } else if (s.CaptureColumn < kCaptureRowChars) {
            row[static_cast<std::size_t>(s.CaptureColumn)] = c;
            ++s.CaptureColumn;
        }  // characters beyond a row's 19 are dropped up to its CR
    }
    if (heard) silence_.Heard();
    parts_.progress.SetValue(std::min(s.CaptureRow, s.CaptureRowsWanted));
    if (s.CaptureRow <= s.CaptureRowsWanted && s.CaptureRow <= lastRow) return;
    End(CaptureOutcome::End::Complete);
}

void OnlineCapture::StopStream() {
    ComPort& port = session_.Port();
    if (!port.Open()) return;  // the logger is gone: nothing to stop
    try {
        port.PutChar(kCaptureStop);
        // Samples that left before the stop are past the end.
        port.FlushInBuffer();
    } catch (const PlatformError&) {
        // The port failed under the stream; the rows received are still listed.
    }
}

void OnlineCapture::End(CaptureOutcome::End how) {
    SharedState& s = session_.State();
    Listing& listing = session_.Memo1();
    // Ended early: the rows so far are all there is.
    if (how != CaptureOutcome::End::Complete) s.CaptureRowsWanted = s.CaptureRow;
    const CaptureOutcome outcome{how, s.CaptureRowsWanted, std::max(s.CaptureRowsWanted - 1, 0)};
    silence_.Stop();
    StopStream();
    parts_.progress.Hide();
    s.CaptureRow = 0;
    s.CaptureColumn = 0;
    session_.Modes().Leave(LinkMode::Capture);
    endText_ = zorv::CaptureEndText(session_.Now(), QLocale::system());

    const Recording& current = listing.Data();
    const std::string temperature = CaptureTemperatureText(current.Count() > 1 ? current.Line(1) : std::string());

    parts_.listing.ShowListing(false);
    s.SavedFormHeight = parts_.listing.WindowHeight();
    parts_.listing.SetWindowHeight(kBuildHeight);
    parts_.progress.Start(std::max(s.CaptureRowsWanted, 1));

    Recording recording = current;
    recording.countsPerG = s.CountsPerG;
    recording.source.kind = RecordingSource::Kind::Capture;
    recording.source.model = session_.Model().Get(LoggerModel::Text::Model).toStdString();
    recording.source.unit = session_.Model().Get(LoggerModel::Text::UnitNumber).toStdString();
    const std::string start = startText_.toStdString();
    AppendCaptureLines(recording, s.CaptureRows->data(), kCaptureRowCapacity, s.CaptureRowsWanted, start, temperature,
                       [this](int row) { parts_.progress.SetValue(row); });
    recording.AddRaw("End=>" + ToCp932(endText_));
    listing.ReplaceAll(std::move(recording), true);

    parts_.listing.ShowListing(true);
    parts_.listing.SetWindowHeight(s.SavedFormHeight);
    parts_.progress.Hide();

    // A timer that was stopped when the capture began restarts as at the end
    // of any exchange. Closing the port drops samples still on their way
    // after the stop, which would otherwise run into the next answer's line.
    session_.PollEvery(s.SavedTimerInterval);
    session_.RestartPolling();
    session_.Port().SetOpen(false);
    if (OnEnded) OnEnded(outcome);
}

}  // namespace zorv
