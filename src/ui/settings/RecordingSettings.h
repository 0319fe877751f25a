#pragma once
// The four selectors that decide how the logger records (threshold,
// interval, sampling period, model) and the interval stepping button. Each
// sends its command as soon as the user changes it; the logger's status
// answer writes the current values back.
#include <QString>

#include "ui/main/Form1Context.h"
#include "ui/widgets/LateControl.h"

class QComboBox;

namespace zorv {

class RecordingSettings {
public:
    // The controls this panel owns (the sampling selector lies below the
    // compact window and may be made later).
    struct Widgets {
        QComboBox* ComboBox1;
        QComboBox* ComboBox2;
        LateControl<QComboBox> ComboBox3;
        QComboBox* ComboBox5;
    };

    RecordingSettings(Form1Context& ctx, Widgets widgets);

    void ComboBox1Change();  // threshold: "d" + the text
    void ComboBox2Change();  // interval: "j" + code
    void ComboBox3Change();  // sampling period: "i" + code
    void ComboBox5Change();  // model: the text itself
    void Button17Click();    // next minute interval
    void Button9Click();     // threshold again, without guard or follow-up

    // The model selector's text as it stands (the download names its data by it).
    QString ModelText() const;

private:
    Form1Context& ctx_;
    Widgets ui_;
};

}  // namespace zorv
