#include "ui/graph/GraphPrint.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>

#include "ui/graph/TForm2.h"
#include "platform/Dialogs.h"

namespace zorv {

GraphPrint::GraphPrint(TForm2& form, Dialogs& dialogs) : form_(form), dialogs_(dialogs) {
    askPrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, &form_);
        return dialog.exec() == QDialog::Accepted;
    };
}

void GraphPrint::Button2Click() {
    QPrinter printer(QPrinter::HighResolution);
    if (!askPrinter(printer)) return;
    PrintWindow(printer);
}

bool GraphPrint::PrintWindow(QPrinter& printer) {
    QPushButton* button = form_.ui.Button2;
    button->hide();
    struct ShowAgain {
        QPushButton* button;
        ~ShowAgain() { button->show(); }
    } showAgain{button};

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
        dialogs_.ShowError(QCoreApplication::translate("GraphPrint", "印刷できませんでした: %1").arg(printer.printerName()));
        return false;
    }
    return true;
}

}  // namespace zorv
