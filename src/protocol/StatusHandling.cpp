#include "protocol/StatusHandling.h"

#include <QCoreApplication>

#include "core/LoggerModel.h"
#include "core/SharedState.h"
#include "platform/Dialogs.h"
#include "protocol/RecordingTables.h"

namespace zorv {

StatusHandling::StatusHandling(SharedState& state, LoggerModel& model, Dialogs& dialogs)
    : state_(state), model_(model), dialogs_(dialogs) {}

void StatusHandling::HandleLine(std::string_view line) {
    const bool statusLine = !line.empty() && line[0] == '@';
    if (!statusLine && HasFirmwareMarker(line)) state_.FirmwareUpdatable = 1;
    if (state_.FirmwareUpdatable == 1) model_.ReportFirmwareUpdatable();
    if (statusLine) Apply(ReadStatusLine(line));
}

void StatusHandling::Apply(const StatusEffect& fx) {
    SharedState& s = state_;
    using T = LoggerModel::Text;
    auto set = [this](T field, const std::optional<QString>& text) {
        if (text) model_.Set(field, *text);
    };
    set(T::Hazard, fx.edit1);
    set(T::Gravity, fx.edit2);
    set(T::Endless, fx.edit6);
    set(T::Hz100, fx.edit7);
    set(T::DisplayValue, fx.edit8);
    set(T::DfValue, fx.edit11);
    set(T::LValue, fx.edit14);
    set(T::AdjustX, fx.edit15);
    set(T::AdjustY, fx.edit16);
    set(T::AdjustZ, fx.edit17);

    if (fx.modelCode) s.ModelCode = *fx.modelCode;
    if (fx.countsPerG) s.CountsPerG = *fx.countsPerG;
    set(T::Model, fx.comboBox5);
    set(T::FirmwareText, fx.label33);

    if (fx.intervalIndex) {
        s.IntervalIndex = *fx.intervalIndex;
        model_.Set(T::Interval, IntervalText(s, s.IntervalIndex));
    }
    if (fx.fastSampling) s.FastSampling = *fx.fastSampling;
    set(T::Sampling, fx.comboBox3);
    set(T::Threshold, fx.comboBox1);

    set(T::RecordCount, fx.label13);
    set(T::RecordCapacity, fx.label39);
    if (fx.countNotANumber) dialogs_.ShowError(NotAnIntegerMessage(*fx.countNotANumber));
    if (fx.recordCount) {
        if (fx.negativeCount) dialogs_.ShowMessage(QCoreApplication::translate("StatusHandling", "データ数不具合"));
        s.RecordCount = *fx.recordCount;
        model_.ReportRecordCount(s.RecordCount);
    }

    set(T::UnitNumber, fx.label18);
    set(T::StartYear, fx.label15);
    if (fx.label19) model_.SetBuzzerShowsOn(*fx.label19 == QLatin1String("BZ-ON"));
    set(T::Wait, fx.label31);
    set(T::RunState, fx.comboBox4);

    if (fx.thresholdDetect) {
        // The window's check box follows the report first; a real change of
        // it runs its click handler, which answers the logger with k0/k1 and
        // reads the program's copy as it was. The copy follows afterwards.
        model_.SetThresholdDetect(*fx.thresholdDetect);
        s.ThresholdDetectOn = *fx.thresholdDetect ? 1 : 0;
        model_.Set(T::DetectionFlag, QString::number(s.ThresholdDetectOn));
    }
}

}  // namespace zorv
