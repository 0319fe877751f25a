#include "ui/data/DownloadArchiving.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QThread>
#include <future>
#include <vector>

#include "archive/ArchiveLocation.h"
#include "archive/RecordingArchive.h"
#include "core/Listing.h"
#include "core/LoggerModel.h"
#include "data/ListingArchive.h"
#include "data/ListingFile.h"
#include "platform/Dialogs.h"

namespace zorv {

// What goes to the archive: a recording as values (a copy, so the window may
// change its listing meanwhile) or a file's bytes, and its description.
struct DownloadArchiving::Job {
    Recording recording;
    bool finalLineEnd = true;
    QByteArray bytes;  // a loaded file's own bytes (empty: the recording's file bytes)
    RecordingDescription description;
};

// The archive's thread: its own RecordingArchive, made there at the first
// job; each job's receipt comes back through a future.
class DownloadArchiving::Worker {
public:
    explicit Worker(ArchiveConfig (*config)()) : config_(config) {
        context_.moveToThread(&thread_);
        thread_.start();
    }
    ~Worker() {
        // What is under way is finished, then the archive closes on its thread.
        QMetaObject::invokeMethod(
            &context_, [this] { archive_.reset(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    std::future<ArchiveReceipt> Run(std::unique_ptr<Job> job, std::function<void()> done) {
        auto promise = std::make_shared<std::promise<ArchiveReceipt>>();
        std::future<ArchiveReceipt> receipt = promise->get_future();
        QMetaObject::invokeMethod(
            &context_,
            [this, promise, done = std::move(done), job = std::shared_ptr<Job>(std::move(job))] {
                if (!archive_)
                    archive_ = std::make_unique<RecordingArchive>(config_ ? config_() : ArchiveConfigFromSystem());
                QByteArray bytes = job->bytes;
                if (bytes.isEmpty()) {
                    const std::string text = ListingBytes(job->recording, job->finalLineEnd);
                    bytes = QByteArray(text.data(), qsizetype(text.size()));
                }
                if (job->description.origin != RecordingOrigin::File) DescribeSamples(job->recording, job->description);
                promise->set_value(archive_->Add(bytes, job->description));
                done();
            },
            Qt::QueuedConnection);
        return receipt;
    }

    std::vector<std::future<ArchiveReceipt>> pending;

private:
    ArchiveConfig (*config_)();
    QThread thread_;
    QObject context_;
    std::unique_ptr<RecordingArchive> archive_;  // the worker thread's own
};

DownloadArchiving::DownloadArchiving(Form1Context& ctx, ArchiveConfig (*config)()) : ctx_(ctx), config_(config) {}

DownloadArchiving::~DownloadArchiving() = default;

RecordingArchive& DownloadArchiving::Archive() {
    if (!archive_) archive_ = std::make_unique<RecordingArchive>(config_ ? config_() : ArchiveConfigFromSystem());
    return *archive_;
}

bool DownloadArchiving::Idle() const { return !worker_ || worker_->pending.empty(); }

void DownloadArchiving::WaitUntilIdle() {
    if (!worker_) return;
    for (auto& receipt : worker_->pending) receipt.wait();
    Collect();
}

void DownloadArchiving::Downloaded(bool complete, bool told) {
    auto job = std::make_unique<Job>();
    job->recording = ctx_.Memo1.Data();
    job->finalLineEnd = ctx_.Memo1.FinalLineEnd();
    DownloadFacts facts;
    facts.port = ctx_.session.PortName();
    facts.origin = RecordingOrigin::Window;
    facts.end = complete ? RecordingEnd::Complete : RecordingEnd::LoggerSilent;
    bool announced = false;
    const int count = ctx_.model.Get(LoggerModel::Text::RecordCount).trimmed().toInt(&announced);
    if (complete && announced && qint64(job->recording.SampleCount()) < count) facts.end = RecordingEnd::FewerRecords;
    job->description = DescribeDownload(Recording(), ctx_.model, facts);  // the samples are described on the thread
    Keep(std::move(job), told);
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
    auto job = std::make_unique<Job>();
    job->bytes = file.readAll();
    job->description = DescribeListingFile(ctx_.Memo1.Data(), path);
    Keep(std::move(job), true);
}

void DownloadArchiving::Keep(std::unique_ptr<Job> job, bool wait) {
    if (!worker_) worker_ = std::make_unique<Worker>(config_);
    // The outcome is told on this thread once the archive has it.
    auto collect = [this, alive = std::weak_ptr<int>(alive_)] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive] {
                if (!alive.expired()) Collect();
            },
            Qt::QueuedConnection);
    };
    worker_->pending.push_back(worker_->Run(std::move(job), collect));
    if (wait) WaitUntilIdle();
}

void DownloadArchiving::Collect() {
    if (!worker_) return;
    // Taken out first: a message box runs the events, and a later outcome
    // may be told from inside it.
    std::vector<ArchiveReceipt> ready;
    auto& pending = worker_->pending;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        ready.push_back(it->get());
        it = pending.erase(it);
    }
    for (const ArchiveReceipt& receipt : ready) {
        last_ = std::make_unique<ArchiveReceipt>(receipt);
        if (const QString said = ArchiveReceiptText(receipt); !said.isEmpty()) ctx_.dialogs.ShowMessage(said);
    }
    if (!ready.empty() && OnArchived) OnArchived();
}

}  // namespace zorv
