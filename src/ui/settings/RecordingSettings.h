#pragma once
// The four selectors that decide how the logger records (threshold,
// interval, sampling period, model) and the interval stepping button. Each
// sends its command as soon as the user changes it; the logger's status
// answer writes the current values back.
#include "ui/main/Form1Context.h"

namespace zorv {

class CommandSet;

class RecordingSettings {
public:
    RecordingSettings(Form1Context& ctx, CommandSet& commands);

    void ComboBox1Change();  // threshold: "d" + the text
    void ComboBox2Change();  // interval: "j" + code
    void ComboBox3Change();  // sampling period: "i" + code
    void ComboBox5Change();  // model: the text itself
    void Button17Click();    // next minute interval
    void Button9Click();     // threshold again, without guard or follow-up

private:
    Form1Context& ctx_;
    CommandSet& commands_;
};

}  // namespace zorv
