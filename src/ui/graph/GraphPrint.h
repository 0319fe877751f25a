#pragma once
// The graph window's printout ("印刷"): the window's client area as it stands,
// without the button itself, on one page at about its size on the screen.
#include <QImage>
#include <functional>

class QPrinter;

namespace zorv {

class Dialogs;
class TForm2;

class GraphPrint {
public:
    GraphPrint(TForm2& form, Dialogs& dialogs);

    void Button2Click();

    // Prints the window on the printer as chosen; false (with the message
    // shown) when the print system refuses.
    bool PrintWindow(QPrinter& printer);

    // The print dialog: true when the user confirms. The standard dialog
    // unless replaced (the tests choose a PDF file without showing it).
    std::function<bool(QPrinter&)> askPrinter;

private:
    TForm2& form_;
    Dialogs& dialogs_;
};

}  // namespace zorv
