#pragma once
// An editable combo box reports activated() for the user's pick from its list,
// but also when Enter is pressed or the box loses focus while the typed text
// matches an item. Neither of those is a choice: a selector that sends on
// every change would send the same command again. After this call only a
// pick from the list (mouse, keys in the open list, arrow keys on the closed
// box) raises activated().
#include <QComboBox>
#include <QLineEdit>

namespace zorv {

inline void ActivateOnPicksOnly(QComboBox* box) {
    if (!box->lineEdit()) return;
    QObject::disconnect(box->lineEdit(), &QLineEdit::editingFinished, box, nullptr);
    QObject::disconnect(box->lineEdit(), &QLineEdit::returnPressed, box, nullptr);
}

}  // namespace zorv
