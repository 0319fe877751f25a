#pragma once
// The change event of an editable selector, as the logger's settings need
// it: it runs for the user's pick from the drop-down list (or a step with the
// arrow keys or the wheel) and for every keystroke that edits the field, and
// for nothing else. Text the program writes, Enter, and the field losing the
// focus run nothing, and the field never completes what the user types.
#include <QObject>
#include <functional>

class QComboBox;

namespace zorv {

void ConnectUserChange(QComboBox& box, QObject* context, std::function<void()> handler);

// The item the selector's field shows: the current item while the field
// shows its text, else the first item whose text the field shows exactly
// (a text typed or written by the program); -1 when it shows none. Handlers
// decide by this index, not by the text, so that a translated list means
// the same as the design's.
int SelectedItemIndex(const QComboBox& box);

}  // namespace zorv
