#include "ui/widgets/ComboBoxEvents.h"

#include <QComboBox>
#include <QLineEdit>

namespace zorv {

void ConnectUserChange(QComboBox& box, QObject* context, std::function<void()> handler) {
    box.setEditable(true);
    box.setInsertPolicy(QComboBox::NoInsert);
    box.setCompleter(nullptr);  // no inline completion: "5" stays "5", never "50"
    QLineEdit* edit = box.lineEdit();
    // An editable combo box takes Enter and the end of editing (focus out) as
    // an activation when the text matches an item; neither is a user's change.
    QObject::disconnect(edit, &QLineEdit::returnPressed, &box, nullptr);
    QObject::disconnect(edit, &QLineEdit::editingFinished, &box, nullptr);
    QObject::connect(&box, &QComboBox::activated, context, [handler](int) { handler(); });
    QObject::connect(edit, &QLineEdit::textEdited, context, [handler](const QString&) { handler(); });
}

int SelectedItemIndex(const QComboBox& box) {
    const QString text = box.currentText();
    const int current = box.currentIndex();
    if (current >= 0 && box.itemText(current) == text) return current;
    return box.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

}  // namespace zorv
