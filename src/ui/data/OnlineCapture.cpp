#include "ui/data/OnlineCapture.h"

#include <QCoreApplication>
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

namespace zorv {
QString CaptureEndText(const QDateTime& when, const QLocale& locale) {
    // The long time format of some locales names the time zone ("t"); the
    // listing keeps the clock time only.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    QString text = locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
                   locale.toString(when.time(), timeFormat.trimmed());
    // Some locales separate "PM" by a no-break space, which the listing's
    // code page does not have.
    text.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
    return text;
}

OnlineCapture::OnlineCapture(Form1Context& ctx, ProgressStrip& progress, ListingArea& listing)
    : ctx_(ctx), progress_(progress), listing_(listing), silence_(ctx.dialogs, std::chrono::seconds(3), [this] { OnSilence(); }) {}

void OnlineCapture::SetSilenceLimit(std::chrono::milliseconds limit) { silence_.SetLimit(limit); }

// The stream has stopped (logger pulled or reset): the capture ends as if
// "5ms" had been pressed again, and the user learns why.
void OnlineCapture::OnSilence() {
    SharedState& s = ctx_.state;
    if (!ctx_.session.Modes().In(LinkMode::Capture)) return;
    const int samples = std::max(s.CaptureRow - 1, 0);
    s.CaptureRowsWanted = s.CaptureRow;
    EndCapture();
    ctx_.dialogs.ShowMessage(
        QCoreApplication::translate("OnlineCapture", "The logger stopped sending: the capture ended with %1 samples.")
            .arg(samples));
}

OnlineCapture::~OnlineCapture() {
    if (ctx_.session.Modes().In(LinkMode::Capture)) StopStream();
}

void OnlineCapture::Button40Click() {
    SharedState& s = ctx_.state;
    if (ctx_.session.Modes().In(LinkMode::Capture)) {
        // Pressed again while streaming: end now and list what has arrived.
        s.CaptureRowsWanted = s.CaptureRow;
        EndCapture();
        return;
    }
    // Monitoring empties the listing at every tick and would take the
    // capture's listing with it.
    if (ctx_.session.Modes().In(LinkMode::Monitor)) return;
    ctx_.Memo1.Clear();
    ctx_.port.SetOpen(true);
    ctx_.port.PutChar(kMonitorSample);  // its answer arrives while the box waits

    const std::optional<QString> typed =
        ctx_.dialogs.InputQuery(QCoreApplication::translate("OnlineCapture", "5msec"),
                                QCoreApplication::translate("OnlineCapture", "オンラインデータ取得します。秒数を指定してください"),
                                QStringLiteral("30"));
    if (!typed) return;
    s.CaptureRowsWanted = CaptureSeconds(typed->toStdString()) * kCaptureRowsPerSecond;

    const std::string reading = ctx_.Memo1.Count() > 0 ? ctx_.Memo1.Line(0) : std::string();
    ctx_.Memo1.Clear();

    s.SavedTimerInterval = ctx_.session.PollInterval();
    ctx_.session.StopPolling();
    ctx_.port.SetOpen(true);

    progress_.Start(s.CaptureRowsWanted);

    startText_ = ctx_.session.Clock().text;
    ctx_.Memo1.Add(ToCp932(QStringLiteral("Start Time=") + startText_ + QStringLiteral(" @1G=") +
                           QString::number(s.CountsPerG)));
    ctx_.Memo1.Add(reading);

    // A late answer to "n" is not a sample.
    ctx_.port.FlushInBuffer();
    ctx_.port.PutChar(kCaptureStart);
    s.CaptureRow = 1;
    s.CaptureColumn = 0;
    ctx_.session.Modes().Enter(LinkMode::Capture);
    silence_.Start();
}

void OnlineCapture::ReadCapture(int /*count*/) {
    // Reads everything waiting, not only the bytes the event announced: what
    // arrived since is part of the same stream.
    SharedState& s = ctx_.state;
    auto& rows = *s.CaptureRows;
    ComPort& port = ctx_.port;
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
    progress_.SetValue(std::min(s.CaptureRow, s.CaptureRowsWanted));
    if (s.CaptureRow <= s.CaptureRowsWanted && s.CaptureRow <= lastRow) return;
    EndCapture();
}

void OnlineCapture::StopStream() {
    ComPort& port = ctx_.port;
    if (!port.Open()) return;  // the logger is gone: nothing to stop
    try {
        port.PutChar(kCaptureStop);
        // Samples that left before the stop are past the end.
        port.FlushInBuffer();
    } catch (const PlatformError&) {
        // The port failed under the stream; the rows received are still listed.
    }
}

void OnlineCapture::EndCapture() {
    SharedState& s = ctx_.state;
    silence_.Stop();
    StopStream();
    progress_.Hide();
    s.CaptureRow = 0;
    s.CaptureColumn = 0;
    ctx_.session.Modes().Leave(LinkMode::Capture);
    endText_ = zorv::CaptureEndText(ctx_.now(), QLocale::system());

    const Recording& current = ctx_.Memo1.Data();
    const std::string temperature = CaptureTemperatureText(current.Count() > 1 ? current.Line(1) : std::string());

    listing_.ShowListing(false);
    s.SavedFormHeight = listing_.WindowHeight();
    listing_.SetWindowHeight(kBuildHeight);
    progress_.Start(std::max(s.CaptureRowsWanted, 1));

    Recording recording = current;
    recording.countsPerG = s.CountsPerG;
    recording.source.kind = RecordingSource::Kind::Capture;
    recording.source.model = ctx_.session.Model().Get(LoggerModel::Text::Model).toStdString();
    recording.source.unit = ctx_.session.Model().Get(LoggerModel::Text::UnitNumber).toStdString();
    const std::string start = startText_.toStdString();
    AppendCaptureLines(recording, s.CaptureRows->data(), kCaptureRowCapacity, s.CaptureRowsWanted, start, temperature,
                       [this](int row) { progress_.SetValue(row); });
    recording.AddRaw("End=>" + ToCp932(endText_));
    ctx_.Memo1.ReplaceAll(std::move(recording), true);

    listing_.ShowListing(true);
    listing_.SetWindowHeight(s.SavedFormHeight);
    progress_.Hide();

    // A timer that was stopped when the capture began restarts as at the end
    // of any exchange. Closing the port drops samples still on their way
    // after the stop, which would otherwise run into the next answer's line.
    ctx_.session.PollEvery(s.SavedTimerInterval);
    ctx_.session.RestartPolling();
    ctx_.port.SetOpen(false);
}

}  // namespace zorv
