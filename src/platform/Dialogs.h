#pragma once
// The platform's message boxes: ShowMessage for the program's own fixed
// texts ("データ数不具合"), ShowError for errors the platform raised.
#include <QString>

namespace zorv {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void ShowMessage(const QString& text) = 0;
    virtual void ShowError(const QString& text) = 0;
    // A question with Yes and No; true for Yes. No is the default answer.
    virtual bool Confirm(const QString& text) {
        (void)text;
        return false;
    }
};

// The platform's standard message for a text that is not an integer.
QString NotAnIntegerMessage(const QString& text);

}  // namespace zorv
