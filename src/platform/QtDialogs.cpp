#include "platform/QtDialogs.h"

#include <QMessageBox>

namespace zorv {

QtDialogs::QtDialogs(QWidget* parent, QString title) : parent_(parent), title_(std::move(title)) {}

void QtDialogs::ShowMessage(const QString& text) { QMessageBox::information(parent_.data(), title_, text); }

void QtDialogs::ShowError(const QString& text) { QMessageBox::critical(parent_.data(), title_, text); }

}  // namespace zorv
