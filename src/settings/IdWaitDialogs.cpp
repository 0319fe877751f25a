#include "settings/IdWaitDialogs.h"

#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "platform/PlatformError.h"
#include "protocol/Commands.h"
#include "settings/DialogPlacement.h"
#include "settings/TForm3.h"
#include "settings/TForm6.h"

namespace zorv {
namespace {

// Optional leading blanks, an optional sign and at least one digit, however many.
bool IsWholeNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return false;
    return true;
}

// Writes the value back as two digits and repaints the box at once.
void ShowTwoDigits(QLineEdit& edit, int value) {
    edit.setText(QString::fromLatin1(TwoDigits(value)));
    edit.repaint();
}

}  // namespace

int DialogValue(const QString& text) {
    if (text.isEmpty()) return 0;
    const auto value = TryStrToInt(text);
    if (!value) {
        if (IsWholeNumber(text)) return 0;  // beyond 32 bits: out of range like any number above 99
        throw PlatformError(NotAnIntegerMessage(text).toStdString());
    }
    return *value < 0 || *value > 99 ? 0 : *value;
}

DeviceIdDialog::DeviceIdDialog(TForm3& form, CommandSet& commands) : form_(form), commands_(commands) {}

void DeviceIdDialog::FormCreate(const QString& unitNumberCaption) { form_.ui.Edit1->setText(unitNumberCaption); }

void DeviceIdDialog::Show() {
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

bool DeviceIdDialog::Edit1KeyPress(QChar typed) const { return typed == u'\b' || (typed >= u'0' && typed <= u'9'); }

void DeviceIdDialog::Button1Click() {
    if (!commands_.GuardPasses(cmd::SetMyId.guard)) return;
    const int n = DialogValue(form_.ui.Edit1->text());
    ShowTwoDigits(*form_.ui.Edit1, n);
    if (n == 0) return;  // ID 00 is never sent; the dialog stays open
    commands_.Send(cmd::SetMyId, [n] { return TwoDigits(n); });
    form_.hide();
}

WaitOptionDialog::WaitOptionDialog(TForm6& form, CommandSet& commands) : form_(form), commands_(commands) {}

void WaitOptionDialog::Show() {
    if (!form_.isVisible()) CentreOnScreen(form_);
    ShowDialog(form_);
}

void WaitOptionDialog::Button1Click() {
    if (!commands_.GuardPasses(cmd::SetWait.guard)) return;
    const int n = DialogValue(form_.ui.Edit1->text());
    ShowTwoDigits(*form_.ui.Edit1, n);
    commands_.Send(cmd::SetWait, [n] { return TwoDigits(n); });
    form_.hide();
}

}  // namespace zorv
