#pragma once
// The platform's message boxes: ShowMessage for the program's own fixed
// texts ("データ数不具合"), ShowError for errors the platform raised;
// InputQuery asks for one line of text.
#include <QString>
#include <optional>

namespace zorv {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void ShowMessage(const QString& text) = 0;
    virtual void ShowError(const QString& text) = 0;
    // An input box with the given caption, prompt and initial text; the text
    // as entered, or nothing when the user cancelled. Waits for the user (the
    // program's events, port data included, go on meanwhile).
    virtual std::optional<QString> InputQuery(const QString& caption, const QString& prompt,
                                              const QString& initial) = 0;
    // A question with Yes and No; true for Yes. No is the default answer.
    virtual bool Confirm(const QString& text) {
        (void)text;
        return false;
    }
};

// The platform's standard message for a text that is not an integer.
QString NotAnIntegerMessage(const QString& text);

}  // namespace zorv
