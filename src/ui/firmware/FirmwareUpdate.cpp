#include "ui/firmware/FirmwareUpdate.h"

#include <QPlainTextEdit>
#include <QStringList>

namespace zorv {

FirmwareUpdate::FirmwareUpdate(Form1Context& ctx, QPlainTextEdit& memo2, ProgressStrip& progress, FirmwareImage image,
                               QObject* parent)
    : FirmwareLoader(ctx.session, ctx.dialogs, progress, image, parent) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(image.lines.size()));
    for (std::string_view line : image.lines)
        lines << QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    memo2.setPlainText(lines.join(QLatin1Char('\n')));
}

}  // namespace zorv
