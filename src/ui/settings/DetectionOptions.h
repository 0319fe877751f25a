#pragma once
// The detection options block of the main window: six value and switch
// settings, threshold-exceed detection, the buzzer, the options "N" and "L",
// "Z", and the label that opens the device-ID dialog.
#include <functional>

#include "ui/main/Form1Context.h"
#include "ui/widgets/LateControl.h"

class QLineEdit;
class QCheckBox;

namespace zorv {

class DetectionOptions {
public:
    // The controls this panel owns (below the compact window: they may be made later).
    struct Widgets {
        LateControl<QLineEdit> Edit1;
        LateControl<QLineEdit> Edit2;
        LateControl<QLineEdit> Edit6;
        LateControl<QLineEdit> Edit7;
        LateControl<QLineEdit> Edit8;
        LateControl<QLineEdit> Edit11;
        LateControl<QCheckBox> CheckBox2;
    };

    DetectionOptions(Form1Context& ctx, Widgets widgets);

    // Value buttons send the signed two digits of their edit box; switch
    // buttons turn their option over ("00" when the box shows "ON", else "01").
    void Button18Click();  // "ハザード": "Ox" + Edit1
    void Button19Click();  // "Gravity": "Oy" + switch of Edit2
    void Button20Click();  // "エンドレス": "Oz" + switch of Edit6
    void Button21Click();  // "100hz": "OX" + switch of Edit7
    void Button23Click();  // "表示": "OY" + Edit8
    void Button24Click();  // "DF": "OZ" + Edit11

    // Runs after CheckBox2 changed state, by a click or from the program:
    // sends the opposite of the program's copy and puts box and copy in agreement.
    void CheckBox2Click();
    void Label19DblClick();  // buzzer: "z1" while it shows "BZ-ON", else "z0"
    void Button35Click();    // "N": "b0"
    void Button36Click();    // "L": "b1"
    void Button41Click();    // "Z"
    void Label17DblClick();  // "本体番号" opens the device-ID dialog

    std::function<void()> ShowForm3;  // set when the dialog exists

private:
    Form1Context& ctx_;
    Widgets ui_;
};

}  // namespace zorv
