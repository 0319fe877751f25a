/*
 * Runs a download from the command letter to the finished listing. Start writes the header lines,
 * sends the command and enters download mode only once that has worked. While the mode lasts,
 * CollectRecordLine stores the raw lines undecoded; EndOfDownload then decodes them in one pass
 * and in order, since the decoder carries month and time from record to record. A silent logger
 * reaches the same end through OnSilence and CutShort. Outside download mode, CollectRecordLine
 * and CutShort do nothing.
 */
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

// Whole days are cut off by the fraction and whole hours by the remainders: 1 h 2 min 5 s gives 2
// * 60 + 5, shown as "125sec".
QString DownloadSummary(int records, double elapsedDays) {
    // The time of day of the elapsed time, to the millisecond.
    const double magnitude = std::fabs(elapsedDays);
    // An infinite or NaN elapsed time counts as 0, because llround has no defined result for it.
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
    // CutShort comes first: it lists the records and so sets the lineTotal_ that the message
    // shows.
    if (!CutShort()) return;
    dialogs_.ShowMessage(QCoreApplication::translate(
                             "RecordDownload", "The logger stopped answering: the download ended with %1 records.")
                             .arg(lineTotal_));
}

bool RecordDownload::CutShort() {
    if (!session_.Modes().In(LinkMode::Download)) return false;
    session_.Port().SetOpen(false);
    session_.Framing().Drop();
    // Set before EndOfDownload, which copies it into the Result handed to OnListed and OnEnded.
    cutShort_ = true;
    (void)EndOfDownload();
    // Start stopped polling and EndOfDownload does not resume it, so it is resumed here.
    session_.RestartPolling();
    return true;
}

const QString& RecordDownload::StartYear() const { return session_.Model().Get(LoggerModel::Text::StartYear); }

void RecordDownload::DownloadRecords() { Start(Starter::Records); }
void RecordDownload::DownloadAfterEnq() { Start(Starter::AfterEnq); }
void RecordDownload::DownloadV3() { Start(Starter::V3); }
void RecordDownload::DownloadShortHeader() { Start(Starter::ShortHeader); }

void RecordDownload::Start(Starter which) {
    if (!session_.LoggerReady()) return;

    session_.StopPolling();
    session_.Document().Clear();
    parts_.listing.ShowListing(false);

    const bool timed = which == Starter::Records || which == Starter::AfterEnq;
    if (timed) {
        // The height must be read before it is changed, as EndOfDownload and a failed start both
        // restore savedHeight_.
        savedHeight_ = parts_.listing.WindowHeight();
        parts_.listing.SetWindowHeight(which == Starter::Records ? parts_.progress.Top() + kProgressBarMargin
                                                                 : kHeightDuringEnq);
        parts_.progress.Show();
        downloadStart_ = ToDayCount(session_.Now());
        session_.Document().SetDownloadStart(downloadStart_);
    } else if (which == Starter::V3) {
        parts_.progress.Show();
    } else {
        // This start leaves the height alone but still saves it; otherwise EndOfDownload would
        // restore the height from an earlier download.
        savedHeight_ = parts_.listing.WindowHeight();
        parts_.progress.Show();
    }

    std::string first = "Start Year=" + ToCp932(StartYear());
    if (timed) first += " @1G=" + std::to_string(session_.Model().Values().countsPerG);
    session_.Document().Add(first);
    session_.Document().Add(which == Starter::ShortHeader ? kShortColumnsLine : kColumnsLine);

    if (which == Starter::V3) {
        savedHeight_ = parts_.listing.WindowHeight();
        parts_.listing.SetWindowHeight(kHeightDuringEnq);
    }

    session_.Framing().Drop();

    // A port that will not open ends the download before it began: the
    // window comes back as it was and polling goes on; the error is shown.
    try {
        session_.Port().SetOpen(true);
        session_.Port().FlushInBuffer();
        session_.Port().PutString(which == Starter::Records ? "D" : which == Starter::AfterEnq ? "C" : "G");
    } catch (...) {
        parts_.progress.Hide();
        parts_.listing.SetWindowHeight(savedHeight_);
        parts_.listing.ShowListing(true);
        session_.RestartPolling();
        throw;
    }

    // Entered only after the command went out, so the failure path above has no mode to leave and
    // no watch to stop.
    session_.Modes().Enter(LinkMode::Download);
    cutShort_ = false;
    silence_.Start();
    if (timed)
        session_.Document().SetSourceTitle(parts_.modelText() + session_.Model().Get(LoggerModel::Text::UnitNumber));
    session_.Model().Values().recordCount = 0;
    stored_ = 0;
}

// Returns false for a line that is not taken. Lines of three characters or fewer are not taken and
// do not count as a sign of life for the silence watch either.
bool RecordDownload::CollectRecordLine(std::string_view line) {
    if (!session_.Modes().In(LinkMode::Download) || line.size() <= 3) return false;
    silence_.Heard();
    if (stored_ == std::numeric_limits<std::int32_t>::max()) return true;  // beyond any logger's memory
    const auto i = static_cast<std::size_t>(stored_);
    // Entries past stored_ may still hold lines of an earlier, longer download; stored_, not the
    // size of the store, tells how many belong to this one.
    if (i < lines_.size()) {
        lines_[i].assign(line);  // reuses the entry's storage
    } else {
        lines_.resize(i + 1);  // more than the store was made for: grow it
        lines_[i].assign(line);
    }
    session_.Model().Values().recordCount = ++stored_;
    parts_.progress.SetValue(stored_);
    return true;
}

std::optional<std::string> RecordDownload::EndOfDownload() {
    LoggerValues& s = session_.Model().Values();
    // Leaving the mode and stopping the watch come first, so that a line or time limit arriving
    // while a message box below is open cannot add to this download or end it twice.
    session_.Modes().Leave(LinkMode::Download);
    silence_.Stop();

    decoder_.StartRun(LeadingYear(ToCp932(StartYear())));

    s.recordCount = stored_;
    // The store can be changed from outside through Lines(), so its size bounds the index as well.
    const std::int32_t count = std::min<std::int32_t>(stored_, static_cast<std::int32_t>(lines_.size()));
    Recording recording;
    recording.countsPerG = s.countsPerG;
    // Taken before the loop, because DecodeRecord raises DecodeYear whenever the month goes back.
    recording.startYear = decoder_.DecodeYear;
    recording.source.kind = RecordingSource::Kind::Logger;
    recording.source.model = parts_.modelText ? parts_.modelText().toStdString() : std::string();
    recording.source.unit = session_.Model().Get(LoggerModel::Text::UnitNumber).toStdString();
    recording.Reserve(static_cast<std::size_t>(count), static_cast<std::size_t>(count));
    RecordBuffer record;  // each record in turn, as far as its first NUL
    Sample last;
    for (std::int32_t i = 0; i < count; ++i) {
        record.Assign(lines_[static_cast<std::size_t>(i)]);
        // DecodeRecord compares the new month with this copy: 12 followed by 1 moves the year from
        // 2012 to 2013. At the first record it is 0, so the start year stands.
        decoder_.MonthBefore = decoder_.DecodeMonth;
        last = DecodeRecord(record.View(), decoder_, s.fastSampling);
        // IrregularFound stays set for the rest of the run, so if the fifth of eight records is
        // the first irregular one, a marker line precedes each of records five to eight.
        if (decoder_.IrregularFound) recording.AddRaw(kIrregularMarkerLine);
        recording.AddSample(last);
        // The bar runs back down while decoding, moving only at multiples of 100: with 250
        // records, v starts at 252 and the bar is set to 200 and then 100.
        const std::int32_t v = count + 2 - i;
        if (v % 100 == 0) parts_.progress.SetValue(v);
    }
    // The recording is moved away here; what follows relies on count, decoder_ and last.
    session_.Document().AddMany(std::move(recording));
    lineTotal_ = count;
    if (OnListed) OnListed(Result{!cutShort_, count, decoder_.IrregularFound != 0});

    if (decoder_.IrregularFound) dialogs_.ShowMessage(QCoreApplication::translate("RecordDownload", "時間不整合"));
    if (count > kRecordLineCapacity)
        dialogs_.ShowMessage(QStringLiteral("%1 records: more than the %2 a logger holds; all are in the listing.")
                                 .arg(count)
                                 .arg(kRecordLineCapacity));

    parts_.progress.Hide();
    parts_.showSummary(DownloadSummary(lineTotal_, ToDayCount(session_.Now()) - downloadStart_));

    parts_.listing.SetWindowHeight(savedHeight_);
    parts_.listing.ShowListing(true);
    if (OnEnded) OnEnded(Result{!cutShort_, count, decoder_.IrregularFound != 0});
    // Without records, last is still a default Sample, so no line is returned; otherwise the
    // result is the last record's listing line.
    if (count == 0) return std::nullopt;
    char line[Recording::kLineBuffer];
    return std::string(line, RenderSampleLine(last, CaptureTexts{}, line));
}

}  // namespace zorv
