#include "ui/firmware/FirmwareUpdate.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTimer>

namespace zorv {

// Laying out the image's thousands of lines in Memo2 takes a tenth of the
// program's start, and in the compact window only Memo2's edge shows. So the
// lines go in right after Memo2 is first painted: the window appears without
// waiting for them.
FirmwareUpdate::FirmwareUpdate(Form1Context& ctx, QPlainTextEdit& memo2, ProgressStrip& progress, FirmwareImage image,
                               QObject* parent)
    : FirmwareLoader(ctx.session, ctx.dialogs, progress, image, parent), memo2_(&memo2), lines_(image.lines) {
    memo2.viewport()->installEventFilter(this);
}

bool FirmwareUpdate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && memo2_ && watched == memo2_->viewport()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { ShowImage(); });
    }
    return FirmwareLoader::eventFilter(watched, event);
}

void FirmwareUpdate::ShowImage() {
    if (shown_ || !memo2_) return;
    shown_ = true;
    memo2_->viewport()->removeEventFilter(this);  // shown before its first paint
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(lines_.size()));
    for (std::string_view line : lines_) lines << QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    memo2_->setPlainText(lines.join(QLatin1Char('\n')));
}

}  // namespace zorv
