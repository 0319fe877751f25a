#include "data/ListingView.h"

#include <QPlainTextEdit>

#include "core/Listing.h"
#include "platform/TextCodec.h"

namespace zorv {

void BindListingView(Listing& listing, QPlainTextEdit& view) {
    view.clear();
    for (const auto& line : listing.Lines()) view.appendPlainText(FromCp932(line));
    listing.OnCleared = [&view] { view.clear(); };
    listing.OnAdded = [&view](const std::string& line) { view.appendPlainText(FromCp932(line)); };
}

}  // namespace zorv
