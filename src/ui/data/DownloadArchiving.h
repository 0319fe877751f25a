#pragma once
// The window's side of the recording archive: every download, complete or
// cut short, goes into the archive as soon as it is listed, before any
// message about it; a listing file loaded into the window goes too when the
// user said so (asked at the first load, remembered in the settings). A
// problem is told and nothing else changes: the listing stays in the window
// and can be saved as ever.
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
    void Downloaded(bool complete);
    // A listing file has been loaded into the window.
    void Loaded(const QString& path);

    // The archive, opened at its first use.
    RecordingArchive& Archive();
    // What became of the last recording handed to the archive (null: none yet).
    const ArchiveReceipt* LastReceipt() const { return last_.get(); }

private:
    void Keep(const QByteArray& listing, const RecordingDescription& description);

    Form1Context& ctx_;
    ArchiveConfig (*config_)();
    std::unique_ptr<RecordingArchive> archive_;
    std::unique_ptr<ArchiveReceipt> last_;
};

}  // namespace zorv
