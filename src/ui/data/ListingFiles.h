#pragma once
// The listing's file commands: "保存" saves it as CSV, "FILE" loads such a
// file back, "SAV" saves it as a configuration text file. The save and open
// dialogs are the window's; "保存" and "SAV" share the save dialog and its
// settings.
#include <QString>
#include <functional>

#include "ui/main/Form1Context.h"

namespace zorv {

class FileDialog;

class ListingFiles {
public:
    ListingFiles(Form1Context& ctx, FileDialog& saveDialog1, FileDialog& openDialog1);

    void Button6Click();   // save as CSV
    void Button11Click();  // load a file
    void Button27Click();  // save as configuration text

    // A file has been loaded into the listing.
    std::function<void(const QString& path)> OnLoaded;

    // Tests and other front ends bring their own dialogs.
    void UseDialogs(FileDialog& saveDialog1, FileDialog& openDialog1);

private:
    const QString& UnitNumber() const;

    Form1Context& ctx_;
    FileDialog* save_;
    FileDialog* open_;
};

}  // namespace zorv
