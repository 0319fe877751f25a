#pragma once
// The adjustment, service and diagnostic controls on the right of the main
// window: each sends one command with the standard send sequence.
#include <functional>

#include "ui/main/Form1Context.h"
#include "ui/widgets/LateControl.h"

class QLineEdit;
class QPushButton;

namespace zorv {

class ServiceCommands {
public:
    // The controls this panel owns (in the service column, beyond the compact
    // window: they may be made later).
    struct Widgets {
        LateControl<QLineEdit> Edit14;
        LateControl<QLineEdit> Edit15;
        LateControl<QLineEdit> Edit16;
        LateControl<QLineEdit> Edit17;
        LateControl<QPushButton> Button46;
    };

    ServiceCommands(Form1Context& ctx, Widgets widgets, std::function<void()> hideServiceKey);

    void Button25Click();  // "LCD1": "q7"
    void Button31Click();  // "LCD2": "q8"
    void Button32Click();  // "LCD3": "q9"
    void Button33Click();  // "DR50": "q5"
    void Button34Click();  // "DR10": "q1"
    void Button48Click();  // "L": "L" + signed two digits of Edit14
    void Button49Click();  // "W", then polling every 3 s
    void Button50Click();  // "X2": "FX" + Edit15
    void Button51Click();  // "Y2": "FY" + Edit16
    void Button52Click();  // "Z2": "FZ" + Edit17
    void Label36Click();   // "調整用->": "e"
    void Button43Click();  // "VISTA": "Vp"
    void Button44Click();  // "OLD": "vp"
    void Button26Click();  // "N01", then 'p' from the key queue at a later tick
    void Button1Click();   // "e": new start, "te", and 'm' 12 s later
    void Button5Click();   // hidden "T": "#"
    void Button8Click();   // "確認2": status request, makes the link ready
    void Button15Click();  // "情報": "m"
    void Button16Click();  // "時間表示": "t"
    void Button29Click();  // "GET": one current reading "n"
    void Button46Click();  // "m": the character 'm'
    void Button45Click();  // "S": 'e' and 'p', then hides itself and shows "m"

private:
    Form1Context& ctx_;
    Widgets ui_;
    std::function<void()> hideServiceKey_;  // "S" (Button45) is the link display's
};

}  // namespace zorv
