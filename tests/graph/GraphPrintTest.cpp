// The printout of the graph window, made to a PDF file through the path the
// print dialog takes, and rendered back to an image.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <QPainter>
#include <QSvgRenderer>

#include "graph/ListingMaker.h"
#include "support/Form1Fixture.h"
#include "support/GraphWindows.h"
#include "support/ScriptedFileDialog.h"
#include "ui/graph/GraphPrint.h"
#include "ui/graph/GraphState.h"
#include "ui/graph/GraphWindow.h"
#include "ui/graph/TForm2.h"
#include "ui/graph/TForm4.h"

namespace zorv::test {
namespace {

constexpr int kRenderDpi = 96;

class GraphPrintTest : public Form1Fixture, protected GraphWindows {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        MakeGraphWindows(*form, values(), dialogs);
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

    QTemporaryDir dir;
    QRectF pageRect;
    int dialogShown = 0;
};

TEST_F(GraphPrintTest, PrintsTheWindowWithoutItsButtonAtScreenSize) {
    form2->grab();                                                               // painted once, as the user sees it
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

// ---- Pictures -------------------------------------------------------------------

class GraphImageTest : public GraphPrintTest {
protected:
    void SetUp() override {
        GraphPrintTest::SetUp();
        form2->grab();  // painted once, as the user sees it
        QTest::mouseClick(form2.get(), Qt::LeftButton, {}, QPoint(388 + 100, 300));  // a selection
        auto scripted = std::make_unique<ScriptedFileDialog>();
        fileDialog = scripted.get();
        form2->Printing().imageDialog = std::move(scripted);
    }
    // The window as the screen shows it, the print button hidden.
    QImage GrabWithoutButton() {
        form2->ui.Button2->hide();
        const QImage grab = form2->grab().toImage().convertToFormat(QImage::Format_RGB32);
        form2->ui.Button2->show();
        return grab;
    }
    ScriptedFileDialog* fileDialog = nullptr;
};

// A picture is the figure of what the window shows: the curves, axes,
// legend and a title line, nothing of the window's controls or its
// selection bracket.
TEST_F(GraphImageTest, PngIsTheFigureOfTheViewWithoutTheControls) {
    const QString path = dir.filePath(QStringLiteral("graph.png"));
    form2->Printing().SaveImage(path, 1);
    EXPECT_TRUE(form2->ui.Button2->isVisible());
    const QImage png = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(png.isNull());
    ASSERT_EQ(png.size(), form2->size());
    const QImage grab = GrabWithoutButton();
    EXPECT_NE(png, grab);
    const QRect all = png.rect();
    // The curves in the graph's colours: X fuchsia, Y blue, Z green,
    // temperature red.
    // (A one-pixel line between two rows is drawn half in each: counted by
    // its tint.)
    const auto tinted = [](const QImage& img, int rw, int gw, int bw) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                const int c[3] = {qRed(p), qGreen(p), qBlue(p)}, w[3] = {rw, gw, bw};
                int high = 255, low = 0;
                for (int k = 0; k < 3; ++k) (w[k] ? high : low) = w[k] ? std::min(high, c[k]) : std::max(low, c[k]);
                n += high - low >= 50;
            }
        return n;
    };
    EXPECT_GT(tinted(png, 1, 0, 1), 200);  // X
    EXPECT_GT(tinted(png, 0, 0, 1), 200);  // Y
    EXPECT_GT(tinted(png, 0, 1, 0), 200);  // Z
    EXPECT_GT(tinted(png, 1, 0, 0), 200);  // temperature
    // No selection bracket and no control: what the controls show changes
    // the window, not the picture.
    EXPECT_EQ(CountNear(png, all, qRgb(0, 255, 0), 10), 0);
    EXPECT_EQ(png.pixel(0, 0), qRgb(255, 255, 255));
    form2->ui.Edit1->setText(QStringLiteral("VOID"));
    form2->ui.Edit8->setText(QStringLiteral("12345"));
    EXPECT_NE(GrabWithoutButton(), grab);
    const QString again = dir.filePath(QStringLiteral("again.png"));
    form2->Printing().SaveImage(again, 1);
    EXPECT_EQ(QImage(again).convertToFormat(QImage::Format_RGB32), png);
    // A curve switched off in the window is left out of the picture too.
    form2->ui.CheckBox1->setChecked(false);
    form2->grab();
    form2->Printing().SaveImage(again, 1);
    EXPECT_LT(tinted(QImage(again).convertToFormat(QImage::Format_RGB32), 1, 0, 1), 40);
    form2->ui.CheckBox1->setChecked(true);

    // Twice the size: the same figure at double resolution.
    const QString twice = dir.filePath(QStringLiteral("graph2.png"));
    form2->Printing().SaveImage(twice, 2);
    const QImage big = QImage(twice).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(big.size(), form2->size() * 2);
    EXPECT_GT(CountNear(big, big.rect(), qRgb(255, 0, 255), 60),
              2 * CountNear(png, all, qRgb(255, 0, 255), 60) * 3 / 4);
}

TEST_F(GraphImageTest, SvgIsTheSameFigureWithItsTitle) {
    const QString path = dir.filePath(QStringLiteral("graph.svg"));
    form2->Printing().SaveImage(path, 1);
    QSvgRenderer svg(path);
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox(), QRect(QPoint(0, 0), form2->size()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The title line: the period in view (the recording starts at 11:00:00)
    // and the scale; no control is drawn as a picture of itself.
    EXPECT_TRUE(text.contains(QStringLiteral("2012-01-17 11:0"))) << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 目盛")));
    EXPECT_FALSE(text.contains(QStringLiteral("<image")));
    // Rendered, its curves lie where the PNG has them.
    QImage drawn(form2->size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    svg.render(&painter);
    painter.end();
    const QString pngPath = dir.filePath(QStringLiteral("graph.png"));
    form2->Printing().SaveImage(pngPath, 1);
    const QImage png = QImage(pngPath).convertToFormat(QImage::Format_RGB32);
    for (const QRgb color : {qRgb(255, 0, 255), qRgb(0, 0, 255)}) {
        int inPng = 0, alike = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x)
                if (Near(png.pixel(x, y), color, 30)) {
                    ++inPng;
                    bool near = false;
                    for (int dy = -1; dy <= 1 && !near; ++dy)
                        for (int dx = -1; dx <= 1 && !near; ++dx)
                            near = drawn.valid(x + dx, y + dy) && Near(drawn.pixel(x + dx, y + dy), color, 90);
                    alike += near;
                }
        ASSERT_GT(inPng, 100);
        EXPECT_GT(alike, inPng * 8 / 10) << qRed(color) << "," << qGreen(color) << "," << qBlue(color);
    }
}

TEST_F(GraphImageTest, SaveDialogTypesNamesAndRefusals) {
    form->Memo1().SetSourceTitle(QStringLiteral("/home/user/data/ZORV-A 0012.csv"));
    // Typed without an extension: the chosen type's is added.
    fileDialog->answers = {dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("b")),
                           dir.filePath(QStringLiteral("c.SVG"))};
    fileDialog->typeAnswers = {1, 2, 1};
    for (int scale : {1, 2, 1}) form2->Printing().SaveImageClick(scale);
    ASSERT_EQ(fileDialog->shown.size(), 3u);
    EXPECT_EQ(fileDialog->shown[0].filterFileNames,
              QStringList({QStringLiteral("ZORV-A_0012-graph.png"), QStringLiteral("ZORV-A_0012-graph.svg")}));
    EXPECT_EQ(fileDialog->shown[0].fileName, QStringLiteral("ZORV-A_0012-graph.png"));
    EXPECT_EQ(fileDialog->shown[2].fileName, QStringLiteral("ZORV-A_0012-graph.svg"));  // the last type chosen
    EXPECT_EQ(fileDialog->shown[0].options, unsigned(FileDialog::OverwritePrompt));
    form->Memo1().SetSourceTitle(QStringLiteral("1001"));  // a download's title without a model name
    form2->Printing().SaveImageClick(1);
    EXPECT_EQ(fileDialog->shown[3].filterFileNames[0], QStringLiteral("ZORV_1001-graph.png"));
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("a.png"))).size(), form2->size());
    EXPECT_TRUE(QSvgRenderer(dir.filePath(QStringLiteral("b.svg"))).isValid());
    EXPECT_TRUE(QSvgRenderer(dir.filePath(QStringLiteral("c.SVG"))).isValid());

    // Through the window's shortcut; a folder that does not exist is refused
    // with a message and the window goes on.
    fileDialog->answers = {dir.filePath(QStringLiteral("no/such/dir/d.png"))};
    form2->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form2.get()));
    QTest::keyClick(form2.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(fileDialog->shown.size(), 5u);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("d.png"))) << dialogs.errors[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("no/such/dir/d.png"))));
    EXPECT_TRUE(form2->isVisible());
    EXPECT_TRUE(form2->ui.Button2->isVisible());

    // The window's tooltip names its shortcuts: the two pictures' and the whole recording's.
    for (const QAction* action : form2->actions())
        EXPECT_TRUE(form2->toolTip().contains(action->shortcut().toString()))
            << action->shortcut().toString().toStdString();
    EXPECT_EQ(form2->actions().size(), 3);
}

}  // namespace
}  // namespace zorv::test
