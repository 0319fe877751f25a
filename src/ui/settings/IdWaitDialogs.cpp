/*
 * Runs the two number dialogs, whose buttons follow the same steps: ask whether the setting is
 * accepted now, check the number, write it back as two digits, send it and hide. The order
 * matters, since each refusal returns before anything is sent and leaves the dialog open.
 */
#include "ui/settings/IdWaitDialogs.h"

#include <QCoreApplication>

#include "operations/LoggerOperations.h"
#include "platform/Dialogs.h"
#include "protocol/Commands.h"
#include "ui/settings/TForm3.h"
#include "ui/settings/TForm6.h"
#include "ui/widgets/DialogPlacement.h"

namespace zorv {
namespace {

// Writes the value back as two digits and repaints the box at once.
void ShowTwoDigits(QLineEdit& edit, int value) {
    edit.setText(QString::fromLatin1(TwoDigits(value)));
    // setText alone only schedules a paint, which would wait until control is back in the event
    // loop, after the command.
    edit.repaint();
}

}  // namespace

DeviceIdDialog::DeviceIdDialog(TForm3& form, LoggerOperations& operations, Dialogs& dialogs)
    : form_(form), operations_(operations), dialogs_(dialogs) {}

void DeviceIdDialog::FormCreate(const QString& unitNumberCaption) { form_.ui.Edit1->setText(unitNumberCaption); }

void DeviceIdDialog::Show() {
    // Only a hidden dialog is centred and given focus in its box; one already open keeps its
    // place.
    if (!form_.isVisible()) {
        CentreOnScreen(form_);
        ShowDialog(form_);
        FormShow();
    } else {
        ShowDialog(form_);
    }
}

// The box keeps the dialog's own last text, not the logger's reported ID.
void DeviceIdDialog::FormShow() { form_.ui.Edit1->setFocus(); }

// Judges single keys only, so the range is left to Button1Click: '0' passes here, though 0 is
// refused as an ID.
bool DeviceIdDialog::Edit1KeyPress(QChar typed) const { return typed == u'\b' || (typed >= u'0' && typed <= u'9'); }

void DeviceIdDialog::Button1Click() {
    if (!operations_.Accepts(Setting::Unit)) return;
    const auto n = DialogValue(form_.ui.Edit1->text(), 1);  // ID 00 is never sent
    if (!n) {
        dialogs_.ShowMessage(QCoreApplication::translate("IdWaitDialogs", "1 から 99 までの整数を入力してください"));
        return;
    }
    ShowTwoDigits(*form_.ui.Edit1, *n);
    operations_.SetUnit(*n);
    form_.hide();
}

WaitOptionDialog::WaitOptionDialog(TForm6& form, LoggerOperations& operations, Dialogs& dialogs)
    : form_(form), operations_(operations), dialogs_(dialogs) {}

void WaitOptionDialog::Show() {
    if (!form_.isVisible()) CentreOnScreen(form_);
    ShowDialog(form_);
}

void WaitOptionDialog::Button1Click() {
    if (!operations_.Accepts(Setting::Wait)) return;
    // The lower limit is 0 here, so "0" is accepted and shown as "00".
    const auto n = DialogValue(form_.ui.Edit1->text(), 0);
    if (!n) {
        dialogs_.ShowMessage(QCoreApplication::translate("IdWaitDialogs", "0 から 99 までの整数を入力してください"));
        return;
    }
    ShowTwoDigits(*form_.ui.Edit1, *n);
    operations_.SetWait(*n);
    form_.hide();
}

}  // namespace zorv
