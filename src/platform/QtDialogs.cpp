/*
 * Shows messages and yes/no questions as modal Qt boxes, with no parent once the parent widget is
 * destroyed.
 */
#include "platform/QtDialogs.h"

#include <QMessageBox>

namespace zorv {

QtDialogs::QtDialogs(QWidget* parent, QString title) : parent_(parent), title_(std::move(title)) {}

void QtDialogs::ShowMessage(const QString& text) { QMessageBox::information(parent_.data(), title_, text); }

void QtDialogs::ShowError(const QString& text) { QMessageBox::critical(parent_.data(), title_, text); }

bool QtDialogs::Confirm(const QString& text) {
    // No is the default button, so pressing Enter at once declines.
    return QMessageBox::question(parent_.data(), title_, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

}  // namespace zorv
