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

}  // namespace zorv
