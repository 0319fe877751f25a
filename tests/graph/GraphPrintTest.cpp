// The printout of the graph window, made to a PDF file through the path the
// print dialog takes, and rendered back to an image.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "ui/graph/GraphPrint.h"
#include "ui/graph/GraphState.h"
#include "ui/graph/GraphWindow.h"
#include "graph/ListingMaker.h"
#include "ui/graph/TForm2.h"
#include "ui/graph/TForm4.h"
#include "support/Form1Fixture.h"

namespace zorv::test {
namespace {

constexpr int kRenderDpi = 96;

class GraphPrintTest : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        form2 = std::make_unique<TForm2>(*state, graph, dialogs);
        form4 = std::make_unique<TForm4>(*state, graph);
        form2->SetStatisticsWindow(form4.get());
        form->AttachGraph(*form2);
        form->Memo1().Clear();
        for (const auto& line : MakeListing(Ramp(400, 1000))) form->Memo1().Add(line);
        form->ui().Button12->click();
        ASSERT_TRUE(form2->isVisible());
        ASSERT_TRUE(dir.isValid());
    }

    // The dialog confirmed with "print to file" (PDF) at the given path.
    void ChoosePdf(const QString& path) {
        form2->Printing().askPrinter = [this, path](QPrinter& printer) {
            ++dialogShown;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            pageRect = printer.pageRect(QPrinter::Inch);
            return true;
        };
    }

    // The first page rendered at 96 dpi.
    QImage RenderPdf(const QString& pdf) {
        const QString prefix = dir.filePath(QStringLiteral("page"));
        QProcess pdftoppm;
        pdftoppm.start(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-r"), QString::number(kRenderDpi), QStringLiteral("-png"),
                        QStringLiteral("-singlefile"), pdf, prefix});
        if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0) {
            ADD_FAILURE() << "pdftoppm (poppler-utils) could not render " << pdf.toStdString();
            return {};
        }
        return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    }

    // Bounding box of the pixels that are not near white.
    static QRect Content(const QImage& img) {
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 235) box |= QRect(x, y, 1, 1);
        return box;
    }
    static bool Near(QRgb a, QRgb b, int tolerance = 40) {
        return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
               std::abs(qBlue(a) - qBlue(b)) <= tolerance;
    }
    static int CountNear(const QImage& img, QRect area, QRgb color, int tolerance = 40) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += Near(img.pixel(x, y), color, tolerance);
        return n;
    }

    GraphState graph;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm4> form4;
    QTemporaryDir dir;
    QRectF pageRect;
    int dialogShown = 0;
};

TEST_F(GraphPrintTest, PrintsTheWindowWithoutItsButtonAtScreenSize) {
    form2->grab();  // painted once, as the user sees it
    QTest::mouseClick(form2.get(), Qt::LeftButton, {}, QPoint(388 + 100, 300));  // a selection
    ASSERT_EQ(graph.SelectionWidth, 100);
    const QString pdf = dir.filePath(QStringLiteral("graph.pdf"));
    ChoosePdf(pdf);
    form2->ui.Button2->click();
    EXPECT_EQ(dialogShown, 1);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    EXPECT_TRUE(form2->ui.Button2->isVisible());
    ASSERT_TRUE(QFileInfo::exists(pdf));

    const QImage page = RenderPdf(pdf);
    ASSERT_FALSE(page.isNull());
    // One image of the client area, at the page's top-left, at its size on
    // screen (made smaller only where the page is narrower than the window).
    const QRect box = Content(page);
    QSizeF client = QSizeF(form2->size()) * kRenderDpi / form2->logicalDpiX();
    const QSizeF printable = pageRect.size() * kRenderDpi;
    client *= std::min({1.0, printable.width() / client.width(), printable.height() / client.height()});
    EXPECT_NEAR(box.left(), pageRect.left() * kRenderDpi, 2);
    EXPECT_NEAR(box.top(), pageRect.top() * kRenderDpi, 2);
    EXPECT_NEAR(box.width(), client.width(), 3);
    EXPECT_NEAR(box.height(), client.height(), 3);

    const QPoint o = box.topLeft();
    const double f = client.width() / form2->width();  // window pixels to page pixels
    // The lime bracket is there; the marker line is black.
    auto at = [&](int x, int y) { return o + QPoint(qRound(x * f), qRound(y * f)); };
    EXPECT_GT(CountNear(page, QRect(at(388 + 100 - 8, 200), QSize(16, 60)), qRgb(0, 255, 0), 100), 30);
    EXPECT_GT(CountNear(page, QRect(at(388 - 8, 100), QSize(16, 60)), qRgb(0, 0, 0), 100), 30);
    EXPECT_EQ(CountNear(page, QRect(at(388 + 200, 200), QSize(16, 60)), qRgb(0, 255, 0), 100), 0);
    // Where the "印刷" button sits on the screen the page shows no button face.
    const QRect buttonArea(at(form2->ui.Button2->x() + 3, form2->ui.Button2->y() + 3),
                           (QSizeF(form2->ui.Button2->size() - QSize(6, 6)) * f).toSize());
    const QImage onScreen = form2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb face = onScreen.pixel(form2->ui.Button2->pos() + QPoint(4, 10));
    EXPECT_LT(CountNear(page, buttonArea, face, 6), buttonArea.width() * buttonArea.height() / 4);
    const QRect onScreenArea(form2->ui.Button2->pos() + QPoint(3, 3), form2->ui.Button2->size() - QSize(6, 6));
    EXPECT_GT(CountNear(onScreen, onScreenArea, face, 6), onScreenArea.width() * onScreenArea.height() / 2);
}

TEST_F(GraphPrintTest, CancelPrintsNothingAndErrorsKeepTheWindow) {
    const QString pdf = dir.filePath(QStringLiteral("never.pdf"));
    form2->Printing().askPrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return false;  // cancelled
    };
    form2->ui.Button2->click();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(form2->ui.Button2->isVisible());
    EXPECT_TRUE(dialogs.errors.isEmpty());

    // A file that cannot be written: the system's refusal is shown, nothing else changes.
    const int marker = form2->ui.ScrollBar1->value();
    ChoosePdf(dir.filePath(QStringLiteral("no/such/folder/graph.pdf")));
    form2->ui.Button2->click();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("no/such/folder/graph.pdf")));
    EXPECT_TRUE(form2->ui.Button2->isVisible());
    EXPECT_TRUE(form2->isVisible());
    EXPECT_EQ(form2->ui.ScrollBar1->value(), marker);
}

}  // namespace
}  // namespace zorv::test
