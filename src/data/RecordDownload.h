#pragma once
// Downloading the logger's recording into the listing. Four buttons start it
// ("取得" D, "ENQ" C, "V3" G, "*" G); they differ in the command letter, the
// header lines and what they do with the window. While the answer arrives,
// the dispatcher hands every line of four or more characters to
// CollectRecordLine, which keeps it in RecordLines; when the answer has
// ended, EndOfDownload decodes every kept line into the listing under the
// two header lines, marks the records whose time does not advance, and
// shows "%drec %dsec".
//
// The store grows past its 72,020 lines when a logger sends more: no record
// is lost, and the user is told how many arrived. A logger that stops
// sending in the middle of its answer does not keep the window shrunk for
// ever: after ten seconds without a line the download ends with what came.
#include <QString>
#include <chrono>
#include <functional>
#include <string_view>

#include "core/RecordStore.h"
#include "data/RecordDecoder.h"
#include "data/SilenceWatch.h"
#include "session/FrontEnd.h"
#include "session/ReceiveHooks.h"

namespace zorv {

class Dialogs;
class LinkSession;

class RecordDownload : public DownloadCollector {
public:
    // What the front end shows of the download.
    struct Parts {
        ProgressView& progress;
        ListingWindow& listing;
        std::function<QString()> modelText;               // the model selector's text
        std::function<void(const QString&)> showSummary;  // "%drec %dsec"
    };

    RecordDownload(LinkSession& session, Dialogs& dialogs, Parts parts);

    // The four ways to read the records out, by the command sent and the
    // listing's header lines.
    void DownloadRecords();      // "D", timed, with the progress bar ("取得")
    void DownloadAfterEnq();     // "C", timed ("ENQ")
    void DownloadV3();           // "G", the V3 listing ("V3")
    void DownloadShortHeader();  // "G", the short column names ("*")

    bool CollectRecordLine(std::string_view line) override;
    std::optional<std::string> EndOfDownload() override;

    const RecordDecoderState& Decoder() const { return decoder_; }
    // The record lines as received, and how many the last download listed.
    const RecordStore& Lines() const { return lines_; }
    RecordStore& Lines() { return lines_; }
    std::int32_t LineTotal() const { return lineTotal_; }

    // How long the logger may stay silent during a download.
    void SetSilenceLimit(std::chrono::milliseconds limit);
    // Ends a download under way with the records that came, as when the
    // logger goes silent but without a message; false when none runs.
    bool CutShort();
    // How a download ended, once it has been listed.
    struct Result {
        bool complete = false;   // ended by the logger's '#', not cut short (silence, CutShort)
        int records = 0;         // the records listed
        bool irregular = false;  // a record's time does not advance on the one before
    };
    std::function<void(const Result&)> OnEnded;
    // The listing is complete, before anything is shown or asked about it
    // (the archive takes it here).
    std::function<void(const Result&)> OnListed;

private:
    enum class Starter { Records, AfterEnq, V3, ShortHeader };
    void Start(Starter which);
    void OnSilence();
    const QString& StartYear() const;

    LinkSession& session_;
    Dialogs& dialogs_;
    Parts parts_;
    RecordDecoderState decoder_;
    RecordStore lines_{kRecordLineCapacity};
    // Lines stored by this download. The logger's record count follows it;
    // a record-count status line that arrives among the records cannot
    // move it.
    std::int32_t stored_ = 0;
    std::int32_t lineTotal_ = 0;
    // When the last timed download began (a day count): the summary of a
    // download that is not timed counts from there too.
    double downloadStart_ = 0.0;
    int savedHeight_ = 0;  // the window's height before the download
    bool cutShort_ = false;
    SilenceWatch silence_;
};

// "%drec %dsec": the record count and the minutes and seconds (hours
// dropped) of an elapsed day count.
QString DownloadSummary(int records, double elapsedDays);

}  // namespace zorv
