// The main window's way to the recording archive: "記録一覧" (Ctrl+R, or the
// listing's context menu) opens the recordings window, and a recording
// opened there shows in the listing, and in the graph when it is open, as a
// download would.
#include <QAction>
#include <QCoreApplication>
#include <QShortcut>

#include "app/TForm1.h"
#include "ui/data/DownloadArchiving.h"
#include "ui/data/RecordingsWindow.h"
#include "ui/graph/GraphWindow.h"
#include "ui/graph/TForm2.h"
#include "ui/main/SharedParts.h"
#include "ui/widgets/FileDialog.h"

namespace zorv {

void TForm1::WireRecordings() {
    auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, [this] { ShowRecordings(); });
    auto* action = new QAction(QCoreApplication::translate("TForm1", "記録一覧...") + u'\t' +
                                   QKeySequence(Qt::CTRL | Qt::Key_R).toString(QKeySequence::NativeText),
                               ui_.Memo1);
    connect(action, &QAction::triggered, this, [this] { ShowRecordings(); });
    auto* separator = new QAction(ui_.Memo1);
    separator->setSeparator(true);
    ui_.Memo1->addAction(separator);
    ui_.Memo1->addAction(action);
    ui_.Memo1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A download archived while the window is open shows in it.
    archiving_->OnArchived = [this] {
        if (recordings_ && recordings_->isVisible()) recordings_->Refresh();
    };
}

RecordingsWindow& TForm1::Recordings() {
    if (!recordings_) {
        recordingsSave_ = std::make_unique<QtFileDialog>(QtFileDialog::Kind::Save, this);
        recordings_ = std::make_unique<RecordingsWindow>(RecordingsWindow::Parts{
            ctx_, [this]() -> RecordingArchive& { return archiving_->Archive(); }, *recordingsSave_,
            [this] {
                listing_->ShowListing(true);
                if (form2_ && form2_->isVisible()) form2_->Behaviour().Button12Click(session_.Document());
            }});
    }
    return *recordings_;
}

void TForm1::ShowRecordings() {
    RecordingsWindow& window = Recordings();
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace zorv
