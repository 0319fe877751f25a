#pragma once
// The graph window's printout ("印刷") and its pictures. The printout is the
// window's client area as it stands, without the print button, on one page
// at about its size on the screen; a picture is the figure of the samples
// in view, a PNG at the window's size or twice it, or an SVG.
#include <QString>
#include <functional>
#include <memory>

class QPrinter;

namespace zorv {

class Dialogs;
class FileDialog;
class TForm2;
class Listing;
class ListingDocument;
struct LoggerValues;

class GraphPrint {
public:
    GraphPrint(TForm2& form, const LoggerValues& logger, const ListingDocument& source, Dialogs& dialogs);
    ~GraphPrint();

    void Button2Click();

    // Prints the window on the printer as chosen; false (with the message
    // shown) when the print system refuses.
    bool PrintWindow(QPrinter& printer);

    // "画像として保存": asks for a file (PNG or SVG) and saves the picture,
    // PNG at `scale` times the window's size.
    void SaveImageClick(int scale);
    // The picture as PNG (`scale` times the window's size) or SVG, by the
    // path's extension (".svg", else PNG): the figure of the samples in
    // view (ui/graph/GraphFigure), without the window's controls; the file
    // is replaced only once the whole picture is written.
    void SaveImage(const QString& path, int scale);

    // The print dialog: true when the user confirms. The standard dialog
    // unless replaced (the tests choose a PDF file without showing it).
    std::function<bool(QPrinter&)> askPrinter;
    // The picture's save dialog (the tests script it).
    std::unique_ptr<FileDialog> imageDialog;

private:
    template <class F>
    auto WithoutPrintButton(F&& draw);
    bool PrintClientArea(QPrinter& printer);

    TForm2& form_;
    const LoggerValues& logger_;
    const ListingDocument& source_;
    Dialogs& dialogs_;
};

}  // namespace zorv
