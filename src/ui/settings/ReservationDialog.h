#pragma once
// The scheduled-start dialog "予約時間": month, day, hour and minute of the
// reservation, checked for plausibility, shown in the main window's Label25
// and, when the dialog was opened from the start selector, sent at once.
#include <QChar>
#include <cstdint>
#include <functional>

#include "ui/main/Form1Context.h"

class QComboBox;
class QWidget;

namespace zorv {

class TForm5;

class ReservationDialog {
public:
    // `sendScheduledStart` runs when the dialog confirms a reservation that
    // the start selector asked for.
    // It opens over `mainWindow`.
    ReservationDialog(Form1Context& ctx, QWidget& mainWindow, TForm5& form, std::function<void()> sendScheduledStart);

    void FormCreate();  // fills the four lists and starts the timer
    void Show();        // centred on the main window; FormShow when it was hidden
    void FormShow();    // fields from ReservationText
    // One key filter for the four fields: digits pass after the field is
    // normalised; everything else, Backspace included, is discarded.
    bool KeyPress(QComboBox* field, QChar typed);
    void ComboBox2Change();  // day plausibility
    void Timer1Timer();      // a corrected day reaches the field
    void Button1Click();     // "OK"

    std::int64_t ShownReservationStamp() const { return shownStamp_; }
    int PendingDay() const { return pendingDay_; }

private:
    Form1Context& ctx_;
    QWidget& mainWindow_;
    TForm5& form_;
    std::function<void()> sendScheduledStart_;
    std::int64_t shownStamp_ = 0;
    int pendingDay_ = 0;
};

}  // namespace zorv
