#pragma once
// The message boxes with Qt: ShowMessage is an information box, ShowError the
// standard error box; both carry the application title and wait for OK.
// InputQuery is a one-line text box with OK and Cancel.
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
    std::optional<QString> InputQuery(const QString& caption, const QString& prompt, const QString& initial) override;
    bool Confirm(const QString& text) override;

private:
    QPointer<QWidget> parent_;
    QString title_;
};

}  // namespace zorv
