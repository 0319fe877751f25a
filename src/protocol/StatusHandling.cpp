/*
 * Turns the logger's lines into changes of the LoggerModel. A line starting with "@" goes through
 * ReadStatusLine, and Apply writes the fields its StatusEffect holds; other lines are only
 * searched for the firmware marker. A field the effect lacks leaves the model as it was. Numbers
 * go straight into the model's LoggerValues, texts through Set, and a bad or negative record count
 * also raises a dialog.
 */
#include "protocol/StatusHandling.h"

#include <QCoreApplication>

#include "core/LoggerModel.h"
#include "platform/Dialogs.h"
#include "protocol/RecordingTables.h"

namespace zorv {

StatusHandling::StatusHandling(LoggerModel& model, Dialogs& dialogs) : model_(model), dialogs_(dialogs) {}

void StatusHandling::HandleLine(std::string_view line) {
    const bool statusLine = !line.empty() && line[0] == '@';
    LoggerValues& values = model_.Values();
    if (!statusLine && HasFirmwareMarker(line)) values.firmwareUpdatable = 1;
    // This looks at the stored flag, not at the line, so while it stays 1 every further line
    // reports it again, status lines included.
    if (values.firmwareUpdatable == 1) model_.ReportFirmwareUpdatable();
    if (statusLine) Apply(ReadStatusLine(line));
}

void StatusHandling::Apply(const StatusEffect& fx) {
    LoggerValues& s = model_.Values();
    using T = LoggerModel::Text;
    auto set = [this](T field, const std::optional<QString>& text) {
        if (text) model_.Set(field, *text);
    };
    set(T::Hazard, fx.hazard);
    set(T::Gravity, fx.gravity);
    set(T::Endless, fx.endless);
    set(T::Hz100, fx.hz100);
    set(T::DisplayValue, fx.displayValue);
    set(T::DfValue, fx.dfValue);
    set(T::LValue, fx.lValue);
    set(T::AdjustX, fx.adjustX);
    set(T::AdjustY, fx.adjustY);
    set(T::AdjustZ, fx.adjustZ);

    if (fx.modelCode) s.modelCode = *fx.modelCode;
    if (fx.countsPerG) s.countsPerG = *fx.countsPerG;
    set(T::Model, fx.model);
    set(T::FirmwareText, fx.firmwareText);

    if (fx.intervalIndex) {
        s.intervalIndex = *fx.intervalIndex;
        // IntervalText is handed the values as well as the index, so the new index is stored
        // before this call.
        model_.Set(T::Interval, IntervalText(s, s.intervalIndex));
    }
    if (fx.fastSampling) s.fastSampling = *fx.fastSampling;
    set(T::Sampling, fx.sampling);
    set(T::Threshold, fx.threshold);

    set(T::RecordCount, fx.recordCountText);
    set(T::RecordCapacity, fx.recordCapacity);
    // ReadCount sets either this or recordCount, never both: after the error the stored number
    // keeps its former value, though the count text above has already been replaced.
    if (fx.countNotANumber) dialogs_.ShowError(NotAnIntegerMessage(*fx.countNotANumber));
    if (fx.recordCount) {
        if (fx.negativeCount) dialogs_.ShowMessage(QCoreApplication::translate("StatusHandling", "データ数不具合"));
        s.recordCount = *fx.recordCount;
        model_.ReportRecordCount(s.recordCount);
    }

    set(T::UnitNumber, fx.unitNumber);
    set(T::StartYear, fx.startYear);
    if (fx.buzzer) model_.SetBuzzerShowsOn(*fx.buzzer == QLatin1String("BZ-ON"));
    set(T::Wait, fx.wait);
    set(T::RunState, fx.runState);

    if (fx.thresholdDetect) {
        // The window's check box follows the report first; a real change of
        // it runs its click handler, which answers the logger with k0/k1 and
        // reads the program's copy as it was. The copy follows afterwards.
        model_.SetThresholdDetect(*fx.thresholdDetect);
        s.thresholdDetectOn = *fx.thresholdDetect ? 1 : 0;
        model_.Set(T::DetectionFlag, QString::number(s.thresholdDetectOn));
    }
}

}  // namespace zorv
