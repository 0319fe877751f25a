#pragma once
// Starting the logger: now with the PC clock, sleep, start, or at a scheduled
// month, day, hour and minute (the start selector ComboBox4 and the buttons
// and labels around it).
#include <QStringList>
#include <functional>

#include "ui/main/Form1Context.h"
#include "ui/widgets/LateControl.h"

class QComboBox;

namespace zorv {

class StartControl {
public:
    // The controls this panel owns (below the compact window: they may be made later).
    struct Widgets {
        LateControl<QComboBox> ComboBox4;
    };

    StartControl(Form1Context& ctx, Widgets widgets);

    void ComboBox4Change();  // the start selector's item (or the text it shows) decides
    // The start selector's items in the user's language: start now, sleep,
    // scheduled start.
    static QStringList SelectorItems();
    void Button2Click();     // "新規開始": "s" + clock, then "t"
    void Button7Click();     // "ON": "o"
    void Button14Click();    // "StandBy": "f"
    void Label25DblClick();  // the reservation display opens the dialog
    void Label26DblClick();  // "予約日時": "t" after discarding the input
    void Label30Click();     // "開始設定" opens the waiting-time dialog
    void Label22DblClick() {}

    // "s" + clock, then "l" + ReservationText, "f" and "t", each after the
    // previous answer's '#'. Guarded like the selector.
    void SendScheduledStart();

    // The dialogs this block opens (set when the windows exist).
    std::function<void()> ShowForm5;
    std::function<void()> ShowForm6;

private:
    Form1Context& ctx_;
    Widgets ui_;
};

}  // namespace zorv
