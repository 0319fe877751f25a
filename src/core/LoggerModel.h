#pragma once
// What the logger reported about itself, one model per logger. The status
// handling fills it; a window shows it and a command-line tool prints it;
// behaviour that needs a reported value reads it here, never from a caption.
//
// Texts are kept exactly as they arrived (Shift-JIS decoded), so a value
// that reaches a file or the wire goes out as the logger sent it. A text the
// logger has not reported yet is empty, except the two that go into files
// before any status: the start year ("20XX") and the unit number ("00").
//
// Every report notifies, also when it repeats the value: a report always
// rewrites what shows it, as the logger's status lines do.
#include <QObject>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

namespace zorv {

// The logger's reported settings as the program works with them (numbers
// and flags), beside the texts as they arrived. The features read and
// update them; nothing outside the session needs to set them first.
struct LoggerValues {
    std::int32_t firmwareUpdatable = 0;  // 1 once a line said the logger takes a firmware update
    std::int32_t modelCode = 0;          // "@G", "@g": the model code (0 until reported)
    std::int32_t countsPerG = 10;        // counts per 1 G of the model ("@T"; a loaded file's "@1G=")
    std::int32_t intervalIndex = 0;      // "@R": the interval's row in the interval table
    QString intervalLabel;               // the interval's label last looked up
    std::int32_t fastSampling = 0;       // "@I": 1 in a millisecond mode (records use the fast layout)
    std::int32_t thresholdDetectOn = 0;  // "@W": threshold-exceeded detection, 0 or 1
    std::int32_t recordCount = 0;        // "@C", and the records a download has stored so far
    // The scheduled start this connection: 0 none yet, 2 "開始" waits for
    // the reservation dialog's OK to send it, 1 a start time was set.
    std::int32_t reservationState = 0;
    QString reservationText;  // the scheduled start, "mm/dd hh:mm"
};

class LoggerModel : public QObject {
    Q_OBJECT
public:
    enum class Text {
        UnitNumber,      // "@M": the unit number ("本体番号")
        FirmwareText,    // "@G", "@g": the logger's model and firmware text
        Model,           // "@T", "@g": "10", "20", "50", "00" or "02"
        Interval,        // "@R": the recording interval's label
        Sampling,        // "@I": the sampling period's label
        Threshold,       // "@D", "@d": the detection threshold, two characters
        RunState,        // "@s": "Sleep" or "開始"
        StartYear,       // "@Y": the start year of the records
        RecordCount,     // "@C": the record count as sent
        RecordCapacity,  // "@C": the value that follows it
        Wait,            // "@w": the start setting's waiting value
        DetectionFlag,   // "@W": "0" or "1"
        Reservation,     // the scheduled start "mm/dd hh:mm" (the clock's at the handshake)
        // The service column: detection options ("@A") and adjustments ("@L", "@F").
        Hazard,
        Gravity,
        Endless,
        Hz100,
        DisplayValue,
        DfValue,
        LValue,
        AdjustX,
        AdjustY,
        AdjustZ,
    };
    Q_ENUM(Text)
    static constexpr std::size_t kTextCount = static_cast<std::size_t>(Text::AdjustZ) + 1;

    explicit LoggerModel(QObject* parent = nullptr);

    const QString& Get(Text field) const { return texts_[Index(field)]; }
    // A report as the window shows it, in the user's language: the run state
    // ("Sleep", "開始") and the sampling labels ("0.5秒") have translations
    // (context "LoggerModel"); every other text shows as it arrived.
    static QString Shown(const QString& text);
    void Set(Text field, const QString& text);

    // "@B": true when the logger reports the state shown as "BZ-ON" (its '0').
    // Before any report the design's "BZ-ON".
    bool BuzzerShowsOn() const { return buzzerShowsOn_; }
    void SetBuzzerShowsOn(bool on);

    // "@W": threshold-exceeded detection as reported last.
    bool ThresholdDetect() const { return thresholdDetect_; }
    void SetThresholdDetect(bool on);

    // The reported settings as numbers and flags.
    LoggerValues& Values() { return values_; }
    const LoggerValues& Values() const { return values_; }

    // "@C": the record count was reported (its texts are set first).
    void ReportRecordCount(int count) { emit recordCountReported(count); }
    // A line was read while the logger is known to accept a firmware update.
    void ReportFirmwareUpdatable() { emit firmwareUpdatable(); }

signals:
    void textChanged(zorv::LoggerModel::Text field, const QString& text);
    void buzzerChanged(bool showsOn);
    void thresholdDetectChanged(bool on);
    void recordCountReported(int count);
    void firmwareUpdatable();

private:
    static std::size_t Index(Text field) { return static_cast<std::size_t>(field); }

    std::array<QString, kTextCount> texts_;
    bool buzzerShowsOn_ = true;
    bool thresholdDetect_ = false;
    LoggerValues values_;
};

}  // namespace zorv
