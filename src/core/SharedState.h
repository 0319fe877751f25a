#pragma once
// The working state the parts of the program share that has no owner of its
// own yet: the logger's reported settings, the recording's data sets, the
// window's saved sizes. The link keeps its own state (LinkSession). One
// object, created before the main window and handed to every part that
// needs it.
#include <QString>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/FixedBuffer.h"
#include "core/RecordStore.h"

namespace zorv {

class InstanceLock;

inline constexpr int kRecordLineCapacity = 72020;
inline constexpr int kCaptureRowCapacity = 72020;
inline constexpr int kCaptureRowBytes = 20;

using CaptureRow20 = FixedBuffer<kCaptureRowBytes>;
using CaptureRowArray = std::array<CaptureRow20, kCaptureRowCapacity>;

// The capture rows come from zeroed memory the system hands out untouched
// (an all-zero row is an empty one): only rows a capture writes cost pages.
struct FreeCaptureRows {
    void operator()(CaptureRowArray* rows) const { std::free(rows); }
};

struct SharedState {
    SharedState();
    ~SharedState();
    SharedState(const SharedState&) = delete;
    SharedState& operator=(const SharedState&) = delete;

    // What the logger reported of itself
    std::int32_t FirmwareUpdatable = 0;
    std::int32_t ModelCode = 0;

    // Mirror of the logger's settings
    std::int32_t CountsPerG = 10;
    std::int32_t IntervalIndex = 0;
    QString IntervalLabel;
    std::int32_t FastSampling = 0;
    std::int32_t ThresholdDetectOn = 0;
    std::int32_t RecordCount = 0;
    std::int32_t ReservationState = 0;
    QString ReservationText;

    // Bulk transfers and data sets. Each count says one thing:
    //   RecordLines, LineTotal   the download's record lines as received, and
    //                            how many the last download stored
    //   FirmwareLine,            the next image line to send, and the number
    //   FirmwareLineTotal        of lines of the image being sent
    //   (the graph keeps its own copy of the lines handed to it: GraphState)
    RecordStore RecordLines;  // kRecordLineCapacity entries
    std::int32_t LineTotal = 0;
    double DownloadStart = 0.0;
    double DownloadElapsed = 0.0;
    std::unique_ptr<CaptureRowArray, FreeCaptureRows> CaptureRows;
    std::int32_t CaptureRow = 0;  // the capture's row under way (from 1)
    std::int32_t CaptureColumn = 0;
    std::int32_t CaptureRowsWanted = 0;
    std::int32_t FirmwareLine = 0;
    std::int32_t FirmwareLineTotal = 0;
    std::int32_t SavedTimerInterval = 0;
    std::int32_t SavedFormHeight = 0;
    QString DataSourceTitle;
    QString MonitorTemperature;

    // Process and window
    std::unique_ptr<InstanceLock> InstanceMutex;
    QString VersionText;  // " QRD Updater 1.00"
    std::int32_t CompactHeight = 0;
};

}  // namespace zorv
