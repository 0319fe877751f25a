#include "ui/graph/GraphPrint.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

#include "core/ListingDocument.h"
#include "data/ListingFile.h"
#include "platform/Dialogs.h"
#include "ui/graph/GraphFigure.h"
#include "ui/graph/TForm2.h"
#include "ui/widgets/FileDialog.h"

namespace zorv {
namespace {

// The picture's default name: the recording's source (the model and unit,
// or the loaded file's name) and "-graph"; "ZORV_" before a name that does
// not start with a letter (a unit number alone).
QString ImageBaseName(const QString& title) {
    QString base = title.contains(u'/') || title.contains(u'\\') ? QFileInfo(title).completeBaseName() : title;
    for (QChar& c : base)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.')) c = u'_';
    if (base.isEmpty() || !base.front().isLetter()) base.prepend(QStringLiteral("ZORV_"));
    return base + QStringLiteral("-graph");
}

}  // namespace

GraphPrint::GraphPrint(TForm2& form, const LoggerValues& logger, const ListingDocument& source, Dialogs& dialogs)
    : form_(form), logger_(logger), source_(source), dialogs_(dialogs) {
    askPrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, &form_);
        return dialog.exec() == QDialog::Accepted;
    };
    imageDialog = std::make_unique<QtFileDialog>(QtFileDialog::Kind::Save, &form_);
}

GraphPrint::~GraphPrint() = default;

template <class F>
auto GraphPrint::WithoutPrintButton(F&& draw) {
    QPushButton* button = form_.ui.Button2;
    const bool shown = button->isVisible();
    button->hide();
    struct ShowAgain {
        QPushButton* button;
        bool shown;
        ~ShowAgain() { button->setVisible(shown); }
    } showAgain{button, shown};
    return draw();
}

void GraphPrint::Button2Click() {
    QPrinter printer(QPrinter::HighResolution);
    if (!askPrinter(printer)) return;
    PrintWindow(printer);
}

bool GraphPrint::PrintWindow(QPrinter& printer) {
    return WithoutPrintButton([&] { return PrintClientArea(printer); });
}

bool GraphPrint::PrintClientArea(QPrinter& printer) {
    QPainter painter;
    if (!printer.isValid() || !painter.begin(&printer)) {
        const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        dialogs_.ShowError(QCoreApplication::translate("GraphPrint", "印刷を開始できません: %1").arg(target));
        return false;
    }
    // The client area as painted on the screen, scaled by the printer's
    // resolution over the window's dots per inch: about its size on screen.
    // A window wider or taller than the page is made smaller to fit it,
    // rather than cut off at the page's edge.
    const QImage image = form_.grab().toImage();
    const double sx = double(printer.resolution()) / form_.logicalDpiX();
    const double sy = double(printer.resolution()) / form_.logicalDpiY();
    QSizeF size(image.width() / image.devicePixelRatio() * sx, image.height() / image.devicePixelRatio() * sy);
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    const double fit = std::min({1.0, page.width() / size.width(), page.height() / size.height()});
    size *= fit;
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    if (!painter.end()) {
        dialogs_.ShowError(
            QCoreApplication::translate("GraphPrint", "印刷できませんでした: %1").arg(printer.printerName()));
        return false;
    }
    return true;
}

// ---- Pictures -----------------------------------------------------------------

// A picture is the figure of what the window shows, without its controls.
void GraphPrint::SaveImage(const QString& path, int scale) {
    const GraphFigure figure(form_, form_.Graph(), logger_, source_);
    QByteArray bytes;
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        bytes = figure.Svg();
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!figure.Image(scale).save(&buffer, "PNG")) {
            dialogs_.ShowError(QCoreApplication::translate("GraphPrint", "画像を作れませんでした: %1").arg(path));
            return;
        }
    }
    SaveFileBytes(path, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

void GraphPrint::SaveImageClick(int scale) {
    FileDialog& dialog = *imageDialog;
    dialog.Options = FileDialog::OverwritePrompt;
    dialog.Filter = QCoreApplication::translate("GraphPrint", "PNG 画像 (*.png)|*.png|SVG 画像 (*.svg)|*.svg");
    const QString base = ImageBaseName(source_.SourceTitle());
    dialog.FilterFileNames = {base + QStringLiteral(".png"), base + QStringLiteral(".svg")};
    dialog.FileName = dialog.FilterFileNames[std::clamp(dialog.FilterIndex, 1, 2) - 1];
    if (!dialog.Execute()) return;
    QString path = dialog.FileName;
    // A name that names neither type takes the chosen type's extension.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QStringLiteral("png") && suffix != QStringLiteral("svg"))
        path += dialog.FilterIndex == 2 ? QStringLiteral(".svg") : QStringLiteral(".png");
    SaveImage(path, scale);
}

}  // namespace zorv
