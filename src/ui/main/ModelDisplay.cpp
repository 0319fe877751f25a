#include "ui/main/ModelDisplay.h"

#include <QCoreApplication>

#include "core/LoggerModel.h"
#include "ui/main/SharedParts.h"
#include "ui_TForm1.h"

namespace zorv {

void ShowLoggerModel(LoggerModel& model, Ui::TForm1& ui, ProgressStrip& progress) {
    QWidget* const context = ui.Label18->window();
    QObject::connect(&model, &LoggerModel::textChanged, context, [&ui, &progress](LoggerModel::Text field, const QString& text) {
        using T = LoggerModel::Text;
        switch (field) {
            case T::UnitNumber: ui.Label18->setText(text); break;
            case T::FirmwareText: ui.Label33->setText(text); break;
            case T::Model: ui.ComboBox5->setEditText(text); break;
            case T::Interval: ui.ComboBox2->setEditText(text); break;
            case T::Sampling: ui.ComboBox3->setEditText(LoggerModel::Shown(text)); break;
            case T::Threshold: ui.ComboBox1->setEditText(text); break;
            case T::RunState: ui.ComboBox4->setEditText(LoggerModel::Shown(text)); break;
            case T::StartYear: ui.Label15->setText(text); break;
            case T::RecordCount: ui.Label13->setText(text); break;
            case T::RecordCapacity: ui.Label39->setText(text); break;
            case T::Wait: ui.Label31->setText(text); break;
            case T::DetectionFlag: progress.ShowText(text); break;
            case T::Reservation: ui.Label25->setText(text); break;
            case T::Hazard: ui.Edit1->setText(text); break;
            case T::Gravity: ui.Edit2->setText(text); break;
            case T::Endless: ui.Edit6->setText(text); break;
            case T::Hz100: ui.Edit7->setText(text); break;
            case T::DisplayValue: ui.Edit8->setText(text); break;
            case T::DfValue: ui.Edit11->setText(text); break;
            case T::LValue: ui.Edit14->setText(text); break;
            case T::AdjustX: ui.Edit15->setText(text); break;
            case T::AdjustY: ui.Edit16->setText(text); break;
            case T::AdjustZ: ui.Edit17->setText(text); break;
        }
    });
    QObject::connect(&model, &LoggerModel::buzzerChanged, context, [&ui](bool showsOn) {
        ui.Label19->setText(showsOn ? QCoreApplication::translate("TForm1", "BZ-ON")
                                    : QCoreApplication::translate("TForm1", "BZ-OFF"));
    });
    QObject::connect(&model, &LoggerModel::thresholdDetectChanged, context, [&ui](bool on) {
        ui.CheckBox2->setFocus();
        ui.CheckBox2->setChecked(on);
    });
    QObject::connect(&model, &LoggerModel::recordCountReported, context, [&progress](int count) {
        progress.SetMaximum(count);
        progress.SetValue(0);
    });
    QObject::connect(&model, &LoggerModel::firmwareUpdatable, context, [&ui] {
        ui.Button37->show();
        ui.Button38->show();
        ui.Button39->show();
    });
}

}  // namespace zorv
