#pragma once
// The two small dialogs that each send one two-digit setting: the logger's ID
// number ("Set_My_ID", TForm3) and the waiting time of the start setting
// ("WaitOption", TForm6). Both open in the middle of the screen, are not
// modal and hide themselves once their command has been written. A number
// outside the setting's range (1-99 for the ID, 0-99 for the wait) is
// refused with a message naming the range: nothing is sent and the dialog
// stays open with the text as typed.
#include <QChar>
#include <QString>

#include "settings/DialogValue.h"

namespace zorv {

class LoggerOperations;
class Dialogs;
class TForm3;
class TForm6;

class DeviceIdDialog {
public:
    DeviceIdDialog(TForm3& form, LoggerOperations& operations, Dialogs& dialogs);

    void FormCreate(const QString& unitNumberCaption);  // Edit1 takes Label18's caption
    void Show();                                        // opens it (Label17 double-click)
    void FormShow();
    bool Edit1KeyPress(QChar typed) const;  // Backspace and digits pass
    void Button1Click();                    // "Set My_ID": "N" + two digits, 01 to 99

private:
    TForm3& form_;
    LoggerOperations& operations_;
    Dialogs& dialogs_;
};

class WaitOptionDialog {
public:
    WaitOptionDialog(TForm6& form, LoggerOperations& operations, Dialogs& dialogs);

    void Show();          // opens it (Label30 click)
    void Button1Click();  // "Set_Wait": "w" + two digits, 00 to 99

private:
    TForm6& form_;
    LoggerOperations& operations_;
    Dialogs& dialogs_;
};

}  // namespace zorv
