/*
 * Answers each dialog request with a modal Qt box over one parent widget, returning once the user
 * has closed it.
 */
#include "ui/widgets/QtDialogs.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace zorv {

QtDialogs::QtDialogs(QWidget* parent, QString title) : parent_(parent), title_(std::move(title)) {}

// A parent destroyed meanwhile reads as null here, and the box then opens without one.
void QtDialogs::ShowMessage(const QString& text) { QMessageBox::information(parent_.data(), title_, text); }

void QtDialogs::ShowError(const QString& text) { QMessageBox::critical(parent_.data(), title_, text); }

std::optional<QString> QtDialogs::InputQuery(const QString& caption, const QString& prompt, const QString& initial) {
    bool ok = false;
    const QString text = QInputDialog::getText(parent_.data(), caption, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok) return std::nullopt;
    return text;
}

// No is the preset button, so a stray Enter refuses.
bool QtDialogs::Confirm(const QString& text) {
    return QMessageBox::question(parent_.data(), title_, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

}  // namespace zorv
