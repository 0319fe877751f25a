#include "ui/data/ListingFiles.h"

#include <QCoreApplication>

#include "core/Listing.h"
#include "core/LoggerModel.h"
#include "data/AnalysisExport.h"
#include "data/ListingFile.h"
#include "ui/widgets/FileDialog.h"

namespace zorv {

ListingFiles::ListingFiles(Form1Context& ctx, FileDialog& saveDialog1, FileDialog& openDialog1)
    : ctx_(ctx), save_(&saveDialog1), open_(&openDialog1) {}

void ListingFiles::UseDialogs(FileDialog& saveDialog1, FileDialog& openDialog1) {
    save_ = &saveDialog1;
    open_ = &openDialog1;
}

const QString& ListingFiles::UnitNumber() const { return ctx_.model.Get(LoggerModel::Text::UnitNumber); }

// The listing in the logger's format (the type offered first), or as an
// analysis file for other programs (UTF-8 CSV in g and degrees).
void ListingFiles::Button6Click() {
    save_->Options = FileDialog::OverwritePrompt;
    save_->FileName = QStringLiteral("ZORV") + UnitNumber();
    // The types' names in the user's language; the chosen type is told by its place.
    save_->Filter = QCoreApplication::translate("ListingFiles", "CSV files") + QStringLiteral(" (*.csv)|*.CSV|") +
                    QCoreApplication::translate("ListingFiles", "Analysis CSV, UTF-8") +
                    QStringLiteral(" (*.csv)|*.csv");
    save_->FilterIndex = 1;
    save_->FilterFileNames = {
        save_->FileName,
        QStringLiteral("ZORV%1_U%2-analysis.csv").arg(ctx_.model.Get(LoggerModel::Text::Model), UnitNumber())};
    save_->DefaultExt.clear();
    if (!save_->Execute()) return;
    if (save_->FilterIndex == 2)
        SaveAnalysisFile(ctx_.Memo1, CsvSavePath(save_->FileName));
    else
        SaveListingFile(ctx_.Memo1, CsvSavePath(save_->FileName));
}

void ListingFiles::Button11Click() {
    open_->DefaultExt = QStringLiteral("csv");
    open_->Filter = QCoreApplication::translate("ListingFiles", "text") + QStringLiteral("|*.csv");
    open_->Options = FileDialog::FileMustExist;
    if (open_->Execute()) {
        // Read first: a file that cannot be read leaves the listing as it was.
        LoadedListing loaded = LoadListingFile(open_->FileName);
        ctx_.Memo1.ReplaceAll(std::move(loaded.recording), loaded.finalLineEnd);
        ctx_.Memo1.SetSourceTitle(open_->FileName);
        if (OnLoaded) OnLoaded(open_->FileName);
        return;
    }
    ctx_.Memo1.SetSourceTitle(open_->FileName);
}

void ListingFiles::Button27Click() {
    save_->Options |= FileDialog::OverwritePrompt;
    save_->FileName = QStringLiteral("Config-zorv") + UnitNumber() + QStringLiteral(".txt");
    if (!save_->Execute()) return;
    SaveListingFile(ctx_.Memo1, save_->FileName);
}

}  // namespace zorv
