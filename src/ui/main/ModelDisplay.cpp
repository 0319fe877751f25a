/*
 * Connects the logger model's signals to the main window, so that a value the model reports
 * reaches its control. One call to ShowLoggerModel sets up the connections, and from then on the
 * signals drive everything: text values go through one switch, while the buzzer, the threshold
 * box, the record count and the firmware buttons have handlers of their own. Nothing is copied at
 * connect time, so a value appears here only when the model next signals it. Controls of the
 * compact window are reached through ui, the others through controls.More().
 */
#include "ui/main/ModelDisplay.h"

#include <QCoreApplication>

#include "core/LoggerModel.h"
#include "ui/main/Form1Controls.h"
#include "ui/main/SharedParts.h"

namespace zorv {

// Call this once for a model and its window: a second call would connect the lambdas again and run
// each handler twice per signal. They capture by reference, so controls and progress must outlive
// the connections.
void ShowLoggerModel(LoggerModel& model, Form1Controls& controls, ProgressStrip& progress) {
    Ui::TForm1& ui = controls.Compact();
    // Label33 only serves to find its top-level window, which becomes the context object of the
    // connections. Qt drops them when that window is destroyed, so no handler runs for a window
    // that is gone.
    QWidget* const context = ui.Label33->window();
    QObject::connect(&model, &LoggerModel::textChanged, context,
                     [&ui, &controls, &progress](LoggerModel::Text field, const QString& text) {
                         using T = LoggerModel::Text;
                         switch (field) {
                             case T::UnitNumber:
                                 // More() is asked inside the handler and not captured beforehand,
                                 // because asking at connect time would make the controls beyond
                                 // the compact window at once.
                                 controls.More().Label18->setText(text);
                                 break;
                             case T::FirmwareText:
                                 ui.Label33->setText(text);
                                 break;
                             case T::Model:
                                 // setEditText replaces the text only and leaves the current index
                                 // where it was, so the index need not match what the box shows.
                                 // RecordingSettings reads the model through currentText() and so
                                 // sees this text.
                                 ui.ComboBox5->setEditText(text);
                                 break;
                             case T::Interval:
                                 ui.ComboBox2->setEditText(text);
                                 break;
                             case T::Sampling:
                                 // Sampling and RunState pass through Shown() first; the other
                                 // fields show the signal's text unchanged.
                                 controls.More().ComboBox3->setEditText(LoggerModel::Shown(text));
                                 break;
                             case T::Threshold:
                                 ui.ComboBox1->setEditText(text);
                                 break;
                             case T::RunState:
                                 controls.More().ComboBox4->setEditText(LoggerModel::Shown(text));
                                 break;
                             case T::StartYear:
                                 controls.More().Label15->setText(text);
                                 break;
                             case T::RecordCount:
                                 controls.More().Label13->setText(text);
                                 break;
                             case T::RecordCapacity:
                                 controls.More().Label39->setText(text);
                                 break;
                             case T::Wait:
                                 controls.More().Label31->setText(text);
                                 break;
                             case T::DetectionFlag:
                                 progress.ShowText(text);
                                 break;
                             case T::Reservation:
                                 controls.More().Label25->setText(text);
                                 break;
                             case T::Hazard:
                                 controls.More().Edit1->setText(text);
                                 break;
                             case T::Gravity:
                                 controls.More().Edit2->setText(text);
                                 break;
                             case T::Endless:
                                 controls.More().Edit6->setText(text);
                                 break;
                             case T::Hz100:
                                 controls.More().Edit7->setText(text);
                                 break;
                             case T::DisplayValue:
                                 controls.More().Edit8->setText(text);
                                 break;
                             case T::DfValue:
                                 controls.More().Edit11->setText(text);
                                 break;
                             case T::LValue:
                                 controls.More().Edit14->setText(text);
                                 break;
                             case T::AdjustX:
                                 controls.More().Edit15->setText(text);
                                 break;
                             case T::AdjustY:
                                 controls.More().Edit16->setText(text);
                                 break;
                             case T::AdjustZ:
                                 controls.More().Edit17->setText(text);
                                 break;
                         }
                     });
    QObject::connect(&model, &LoggerModel::buzzerChanged, context, [&controls](bool showsOn) {
        // The caption is looked up when the signal arrives, so the translator installed at that
        // moment decides the words.
        controls.More().Label19->setText(showsOn ? QCoreApplication::translate("TForm1", "BZ-ON")
                                                 : QCoreApplication::translate("TForm1", "BZ-OFF"));
    });
    QObject::connect(&model, &LoggerModel::thresholdDetectChanged, context, [&controls](bool on) {
        QCheckBox* const box = controls.More().CheckBox2;
        // Focus moves first, so the box already has it when setChecked runs the click handler. A
        // report equal to the box's state changes nothing and runs no handler.
        box->setFocus();
        box->setChecked(on);
    });
    QObject::connect(&model, &LoggerModel::recordCountReported, context, [&progress](int count) {
        // The maximum comes before the value: after a count of 500 the bar has its end at 500 and
        // stands at 0. This does not show a hidden bar.
        progress.SetMaximum(count);
        progress.SetValue(0);
    });
    QObject::connect(&model, &LoggerModel::firmwareUpdatable, context, [&ui] {
        // Nothing here hides the three buttons again.
        ui.Button37->show();
        ui.Button38->show();
        ui.Button39->show();
    });
}

}  // namespace zorv
