#pragma once
// Shows a Listing in a plain-text widget, decoding its Shift-JIS lines.
class QPlainTextEdit;

namespace zorv {

class Listing;

void BindListingView(Listing& listing, QPlainTextEdit& view);

}  // namespace zorv
