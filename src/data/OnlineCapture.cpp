#include "data/OnlineCapture.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Listing.h"
#include "core/LoggerModel.h"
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
    : session_(session),
      parts_(parts),
      rows_(static_cast<CaptureRowArray*>(std::calloc(1, sizeof(CaptureRowArray)))),
      silence_(session.Messages(), std::chrono::seconds(3), [this] {
          // The stream has stopped (logger pulled or reset): the capture ends
          // as if stopped, and says why.
          if (Running()) End(CaptureOutcome::End::Silence);
      }) {
    // Zeroed bytes are valid rows: the rows are aggregates of characters.
    static_assert(std::is_aggregate_v<CaptureRow20> && std::is_trivially_destructible_v<CaptureRowArray>);
    if (!rows_) throw std::bad_alloc();
}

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
    session_.Document().Clear();
    session_.Port().SetOpen(true);
    session_.Port().PutChar(kMonitorSample);
    return true;
}

void OnlineCapture::Start(int seconds) {
    CaptureProgress& s = progress_;
    Listing& listing = session_.Document();
    ComPort& port = session_.Port();
    s.rowsWanted = seconds * kCaptureRowsPerSecond;

    const std::string reading = listing.Count() > 0 ? listing.Line(0) : std::string();
    listing.Clear();

    s.savedPollInterval = session_.PollInterval();
    session_.StopPolling();
    port.SetOpen(true);

    parts_.progress.Start(s.rowsWanted);

    startText_ = session_.Clock().text;
    listing.Add(ToCp932(QStringLiteral("Start Time=") + startText_ + QStringLiteral(" @1G=") +
                        QString::number(session_.Model().Values().countsPerG)));
    listing.Add(reading);

    // A late answer to "n" is not a sample.
    port.FlushInBuffer();
    port.PutChar(kCaptureStart);
    s.row = 1;
    s.column = 0;
    session_.Modes().Enter(LinkMode::Capture);
    silence_.Start();
}

void OnlineCapture::ReadCapture(int /*count*/) {
    // Reads everything waiting, not only the bytes the event announced: what
    // arrived since is part of the same stream.
    CaptureProgress& s = progress_;
    auto& rows = *rows_;
    ComPort& port = session_.Port();
    const int lastRow = kCaptureRowCapacity - 1;
    s.column = std::clamp(s.column, 0, kCaptureRowChars);
    bool heard = false;
    while (s.row >= 1 && s.row <= s.rowsWanted && s.row <= lastRow && port.CharReady()) {
        const char c = port.GetChar();
        heard = true;
        CaptureRow20& row = rows[static_cast<std::size_t>(s.row)];
        if (c == '\r') {
            row[static_cast<std::size_t>(s.column)] = '\0';
            s.column = 0;
            ++s.row;
        } else if (s.column < kCaptureRowChars) {
            row[static_cast<std::size_t>(s.column)] = c;
            ++s.column;
        }  // characters beyond a row's 19 are dropped up to its CR
    }
    if (heard) silence_.Heard();
    parts_.progress.SetValue(std::min(s.row, s.rowsWanted));
    if (s.row <= s.rowsWanted && s.row <= lastRow) return;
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
    CaptureProgress& s = progress_;
    Listing& listing = session_.Document();
    // Ended early: the rows so far are all there is.
    if (how != CaptureOutcome::End::Complete) s.rowsWanted = s.row;
    const CaptureOutcome outcome{how, s.rowsWanted, std::max(s.rowsWanted - 1, 0)};
    silence_.Stop();
    StopStream();
    parts_.progress.Hide();
    s.row = 0;
    s.column = 0;
    session_.Modes().Leave(LinkMode::Capture);
    endText_ = zorv::CaptureEndText(session_.Now(), QLocale::system());

    const Recording& current = listing.Data();
    const std::string temperature = CaptureTemperatureText(current.Count() > 1 ? current.Line(1) : std::string());

    parts_.listing.ShowListing(false);
    s.savedHeight = parts_.listing.WindowHeight();
    parts_.listing.SetWindowHeight(kBuildHeight);
    parts_.progress.Start(std::max(s.rowsWanted, 1));

    Recording recording = current;
    recording.countsPerG = session_.Model().Values().countsPerG;
    recording.source.kind = RecordingSource::Kind::Capture;
    recording.source.model = session_.Model().Get(LoggerModel::Text::Model).toStdString();
    recording.source.unit = session_.Model().Get(LoggerModel::Text::UnitNumber).toStdString();
    const std::string start = startText_.toStdString();
    AppendCaptureLines(recording, rows_->data(), kCaptureRowCapacity, s.rowsWanted, start, temperature,
                       [this](int row) { parts_.progress.SetValue(row); });
    recording.AddRaw("End=>" + ToCp932(endText_));
    listing.ReplaceAll(std::move(recording), true);

    parts_.listing.ShowListing(true);
    parts_.listing.SetWindowHeight(s.savedHeight);
    parts_.progress.Hide();

    // A timer that was stopped when the capture began restarts as at the end
    // of any exchange. Closing the port drops samples still on their way
    // after the stop, which would otherwise run into the next answer's line.
    session_.PollEvery(s.savedPollInterval);
    session_.RestartPolling();
    session_.Port().SetOpen(false);
    if (OnEnded) OnEnded(outcome);
}

}  // namespace zorv
