#include "data/RecordDownload.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/Listing.h"
#include "core/LoggerModel.h"
#include "core/SharedState.h"
#include "platform/ComPort.h"
#include "platform/Dialogs.h"
#include "platform/TextCodec.h"
#include "platform/Timer.h"
#include "session/LinkSession.h"

namespace zorv {
namespace {

constexpr int kHeightDuringEnq = 160;   // "ENQ" and "V3"
constexpr int kProgressBarMargin = 45;  // "取得": the window ends just below the bar

constexpr std::string_view kColumnsLine = "date time,x(G),y(G),z(G),temperature(C)";
constexpr std::string_view kShortColumnsLine = "Date,Xaxis,Yaxis,Zaxis,Temp";

}  // namespace

QString DownloadSummary(int records, double elapsedDays) {
    // The time of day of the elapsed time, to the millisecond.
    const double magnitude = std::fabs(elapsedDays);
    const double fraction = std::isfinite(magnitude) ? magnitude - std::floor(magnitude) : 0.0;
    const auto ms = static_cast<long long>(std::llround(fraction * kSecondsPerDay * 1000.0));
    const long long seconds = (ms / 1000) % 60;
    const long long minutes = (ms / 60000) % 60;
    return QStringLiteral("%1rec %2sec").arg(records).arg(minutes * 60 + seconds);
}

RecordDownload::RecordDownload(LinkSession& session, Dialogs& dialogs, Parts parts)
    : session_(session),
      dialogs_(dialogs),
      parts_(std::move(parts)),
      silence_(dialogs, std::chrono::seconds(10), [this] { OnSilence(); }) {}

void RecordDownload::SetSilenceLimit(std::chrono::milliseconds limit) { silence_.SetLimit(limit); }

// The logger has gone quiet in the middle of its answer (unplugged, reset):
// the exchange ends as at its '#', and the records that came are listed.
void RecordDownload::OnSilence() {
    if (!CutShort()) return;
    dialogs_.ShowMessage(QCoreApplication::translate(
                             "RecordDownload", "The logger stopped answering: the download ended with %1 records.")
                             .arg(session_.State().LineTotal));
}

bool RecordDownload::CutShort() {
    if (!session_.Modes().In(LinkMode::Download)) return false;
    session_.Port().SetOpen(false);
    session_.Framing().Drop();
    cutShort_ = true;
    (void)EndOfDownload();
    session_.RestartPolling();
    return true;
}

const QString& RecordDownload::StartYear() const { return session_.Model().Get(LoggerModel::Text::StartYear); }

void RecordDownload::Button30Click() { Start(Starter::Button30); }
void RecordDownload::Button47Click() { Start(Starter::Button47); }
void RecordDownload::Button3Click() { Start(Starter::Button3); }
void RecordDownload::Button28Click() { Start(Starter::Button28); }

void RecordDownload::Start(Starter which) {
    if (!session_.LoggerReady()) return;
    SharedState& s = session_.State();

    session_.StopPolling();
    session_.Memo1().Clear();
    parts_.listing.ShowListing(false);

    const bool timed = which == Starter::Button30 || which == Starter::Button47;
    if (timed) {
        s.SavedFormHeight = parts_.listing.WindowHeight();
        parts_.listing.SetWindowHeight(which == Starter::Button30 ? parts_.progress.Top() + kProgressBarMargin
                                                                  : kHeightDuringEnq);
        parts_.progress.Show();
        s.DownloadStart = ToDayCount(session_.Now());
    } else if (which == Starter::Button3) {
        parts_.progress.Show();
    } else {
        s.SavedFormHeight = parts_.listing.WindowHeight();
        parts_.progress.Show();
    }

    std::string first = "Start Year=" + ToCp932(StartYear());
    if (timed) first += " @1G=" + std::to_string(s.CountsPerG);
    session_.Memo1().Add(first);
    session_.Memo1().Add(which == Starter::Button28 ? kShortColumnsLine : kColumnsLine);

    if (which == Starter::Button3) {
        s.SavedFormHeight = parts_.listing.WindowHeight();
        parts_.listing.SetWindowHeight(kHeightDuringEnq);
    }

    session_.Framing().Drop();

    // A port that will not open ends the download before it began: the
    // window comes back as it was and polling goes on; the error is shown.
    try {
        session_.Port().SetOpen(true);
        session_.Port().FlushInBuffer();
        session_.Port().PutString(which == Starter::Button30 ? "D" : which == Starter::Button47 ? "C" : "G");
    } catch (...) {
        parts_.progress.Hide();
        parts_.listing.SetWindowHeight(s.SavedFormHeight);
        parts_.listing.ShowListing(true);
        session_.RestartPolling();
        throw;
    }

    session_.Modes().Enter(LinkMode::Download);
    cutShort_ = false;
    silence_.Start();
    if (timed) s.DataSourceTitle = parts_.modelText() + session_.Model().Get(LoggerModel::Text::UnitNumber);
    s.RecordCount = 0;
    stored_ = 0;
}

bool RecordDownload::CollectRecordLine(std::string_view line) {
    SharedState& s = session_.State();
    if (!session_.Modes().In(LinkMode::Download) || line.size() <= 3) return false;
    silence_.Heard();
    if (stored_ == std::numeric_limits<std::int32_t>::max()) return true;  // beyond any logger's memory
    const auto i = static_cast<std::size_t>(stored_);
    if (i < s.RecordLines.size()) {
        s.RecordLines[i].assign(line);  // reuses the entry's storage
    } else {
        s.RecordLines.resize(i + 1);  // more than the store was made for: grow it
        s.RecordLines[i].assign(line);
    }
    s.RecordCount = ++stored_;
    parts_.progress.SetValue(s.RecordCount);
    return true;
}

std::optional<std::string> RecordDownload::EndOfDownload() {
    SharedState& s = session_.State();
    session_.Modes().Leave(LinkMode::Download);
    silence_.Stop();

    decoder_.StartRun(LeadingYear(ToCp932(StartYear())));

    s.RecordCount = stored_;
    const std::int32_t count = std::min<std::int32_t>(stored_, static_cast<std::int32_t>(s.RecordLines.size()));
    Recording recording;
    recording.countsPerG = s.CountsPerG;
    recording.startYear = decoder_.DecodeYear;
    recording.source.kind = RecordingSource::Kind::Logger;
    recording.source.model = parts_.modelText ? parts_.modelText().toStdString() : std::string();
    recording.source.unit = session_.Model().Get(LoggerModel::Text::UnitNumber).toStdString();
    recording.Reserve(static_cast<std::size_t>(count), static_cast<std::size_t>(count));
    RecordBuffer record;  // each record in turn, as far as its first NUL
    Sample last;
    for (std::int32_t i = 0; i < count; ++i) {
        record.Assign(s.RecordLines[static_cast<std::size_t>(i)]);
        decoder_.MonthBefore = decoder_.DecodeMonth;
        last = DecodeRecord(record.View(), decoder_, s.FastSampling);
        if (decoder_.IrregularFound) recording.AddRaw(kIrregularMarkerLine);
        recording.AddSample(last);
        const std::int32_t v = count + 2 - i;
        if (v % 100 == 0) parts_.progress.SetValue(v);
    }
    session_.Memo1().AddMany(std::move(recording));
    s.LineTotal = count;
    if (OnListed) OnListed(Result{!cutShort_, count, decoder_.IrregularFound != 0});

    if (decoder_.IrregularFound) dialogs_.ShowMessage(QCoreApplication::translate("RecordDownload", "時間不整合"));
    if (count > kRecordLineCapacity)
        dialogs_.ShowMessage(QStringLiteral("%1 records: more than the %2 a logger holds; all are in the listing.")
                                 .arg(count)
                                 .arg(kRecordLineCapacity));

    parts_.progress.Hide();
    s.DownloadElapsed = ToDayCount(session_.Now()) - s.DownloadStart;
    parts_.showSummary(DownloadSummary(s.LineTotal, s.DownloadElapsed));

    parts_.listing.SetWindowHeight(s.SavedFormHeight);
    parts_.listing.ShowListing(true);
    if (OnEnded) OnEnded(Result{!cutShort_, count, decoder_.IrregularFound != 0});
    if (count == 0) return std::nullopt;
    char line[Recording::kLineBuffer];
    return std::string(line, RenderSampleLine(last, CaptureTexts{}, line));
}

}  // namespace zorv
