#pragma once
// Shows a Listing in a list view of uniform rows. The view reads the
// listing's lines when it paints them (only the visible ones, decoded from
// Shift-JIS at that moment), so a listing of a hundred thousand lines is
// shown at once and held once. A lone 0x81 (the mark of an irregular
// record) shows as a replacement character; the listing keeps the byte.
//
// Rows are selected as lines (click, Shift/Ctrl-click, drag, Ctrl+A);
// Ctrl+C and the context menu's "Copy" put the selected lines on the
// clipboard as text, one per line.
#include <QString>

class QListView;

namespace zorv {

class Listing;

void BindListingView(Listing& listing, QListView& view);
// Detaches the view from its listing (before either goes away).
void UnbindListingView(QListView& view);

// The text of the view's selected lines, in listing order, each ended by a
// line feed.
QString SelectedListingText(const QListView& view);

}  // namespace zorv
