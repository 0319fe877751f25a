#include "ui/data/DownloadArchiving.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include "archive/ArchiveLocation.h"
#include "archive/RecordingArchive.h"
#include "core/Listing.h"
#include "core/LoggerModel.h"
#include "data/ListingArchive.h"
#include "platform/Dialogs.h"

namespace zorv {

DownloadArchiving::DownloadArchiving(Form1Context& ctx, ArchiveConfig (*config)()) : ctx_(ctx), config_(config) {}

DownloadArchiving::~DownloadArchiving() = default;

RecordingArchive& DownloadArchiving::Archive() {
    if (!archive_) archive_ = std::make_unique<RecordingArchive>(config_ ? config_() : ArchiveConfigFromSystem());
    return *archive_;
}

void DownloadArchiving::Downloaded(bool complete) {
    const Recording& recording = ctx_.Memo1.Data();
    DownloadFacts facts;
    facts.port = ctx_.session.PortName();
    facts.origin = RecordingOrigin::Window;
    facts.end = complete ? RecordingEnd::Complete : RecordingEnd::LoggerSilent;
    bool announced = false;
    const int count = ctx_.model.Get(LoggerModel::Text::RecordCount).trimmed().toInt(&announced);
    if (complete && announced && qint64(recording.SampleCount()) < count) facts.end = RecordingEnd::FewerRecords;
    Keep(ListingFileBytes(ctx_.Memo1), DescribeDownload(recording, ctx_.model, facts));
}

void DownloadArchiving::Loaded(const QString& path) {
    QSettings settings(QStringLiteral("zorv-updater"), QStringLiteral("zorv-updater"));
    const QVariant remembered = settings.value(QLatin1StringView(kAddLoadedFilesKey));
    bool add = remembered.toBool();
    if (!remembered.isValid()) {
        add = ctx_.dialogs.Confirm(
            QCoreApplication::translate("DownloadArchiving",
                                        "Add CSV files loaded into the window to the recording archive too?\n"
                                        "This is asked once; the answer is remembered."));
        settings.setValue(QLatin1StringView(kAddLoadedFilesKey), add);
    }
    if (!add || ctx_.Memo1.Data().SampleCount() == 0) return;
    // The file's own bytes: what is archived is what the file holds.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxArchivedListingBytes) return;
    Keep(file.readAll(), DescribeListingFile(ctx_.Memo1.Data(), path));
}

void DownloadArchiving::Keep(const QByteArray& listing, const RecordingDescription& description) {
    last_ = std::make_unique<ArchiveReceipt>(Archive().Add(listing, description));
    if (const QString said = ArchiveReceiptText(*last_); !said.isEmpty()) ctx_.dialogs.ShowMessage(said);
}

}  // namespace zorv
