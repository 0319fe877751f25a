#pragma once
// The window's side of the recording archive: every download, complete or
// cut short, goes into the archive as soon as it is listed, before any
// message about it; a listing file loaded into the window goes too when the
// user said so (asked at the first load, remembered in the settings). A
// problem is told and nothing else changes: the listing stays in the window
// and can be saved as ever.
//
// The archive is written on a thread of its own: a download that nothing is
// told about leaves the window answering at once (packing a full download
// and a server's round trips take their time); one with a message waits for
// the archive first. The window waits for what is under way when it closes.
//
// The archive's types stay out of this header (the window's settings panel
// has a class of the same name as the archive's settings record).
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "ui/main/Form1Context.h"

namespace zorv {

class RecordingArchive;
struct ArchiveConfig;
struct ArchiveReceipt;
struct RecordingDescription;
ArchiveConfig ArchiveConfigFromSystem();

class DownloadArchiving {
public:
    // The setting that remembers the answer about loaded files.
    static constexpr char kAddLoadedFilesKey[] = "archive/addLoadedListings";

    explicit DownloadArchiving(Form1Context& ctx, ArchiveConfig (*config)() = &ArchiveConfigFromSystem);
    ~DownloadArchiving();

    // A download has been listed: into the archive with its description.
    // `told`: a message about it follows at once, so the archive is written
    // before this returns.
    void Downloaded(bool complete, bool told);
    // A listing file has been loaded into the window.
    void Loaded(const QString& path);

    // The archive, opened at its first use.
    RecordingArchive& Archive();
    // What became of the last recording handed to the archive (null: none yet).
    const ArchiveReceipt* LastReceipt() const { return last_.get(); }
    // A recording handed over has been archived (or not) and told.
    std::function<void()> OnArchived;
    // Every recording handed over is archived and its outcome told.
    bool Idle() const;
    void WaitUntilIdle();

private:
    struct Job;
    class Worker;
    // Hands the job to the archive's thread; `wait`: until it is written and told.
    void Keep(std::unique_ptr<Job> job, bool wait);
    void Collect();  // tells what the finished jobs came to

    Form1Context& ctx_;
    ArchiveConfig (*config_)();
    std::unique_ptr<RecordingArchive> archive_;  // this thread's, for the recordings window
    std::unique_ptr<Worker> worker_;             // the archive's thread, made at the first download
    std::unique_ptr<ArchiveReceipt> last_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // a told outcome finds the window still there
};

}  // namespace zorv
