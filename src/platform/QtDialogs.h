#pragma once
// The message boxes with Qt: ShowMessage is an information box, ShowError the
// standard error box; both carry the application title and wait for OK.
#include <QPointer>
#include <QWidget>

#include "platform/Dialogs.h"

namespace zorv {

inline const QString kApplicationTitle = QStringLiteral("ZORV_UPDATER");

class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent, QString title = kApplicationTitle);

    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;
    bool Confirm(const QString& text) override;

private:
    QPointer<QWidget> parent_;
    QString title_;
};

}  // namespace zorv
