/*
 * Fills a text widget from a listing, then installs the callbacks that repeat each later change
 * there; they hold plain references, so the widget must outlive their use.
 */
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
    // Sets the whole text in one call instead of appending line by line.
    listing.OnAssigned = [&view, &listing] {
        QStringList lines;
        lines.reserve(static_cast<qsizetype>(listing.Lines().size()));
        for (const auto& line : listing.Lines()) lines << FromCp932(line);
        view.setPlainText(lines.join(u'\n'));
    };
}

}  // namespace zorv
