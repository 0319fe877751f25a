#pragma once
// The features that take over the link's traffic in their own modes: online
// capture, firmware loading, live monitoring and the recorded-data download.
// The link session calls them through these hooks: its receive side while
// their mode holds the link, its poll tick to end live monitoring.
#include <optional>
#include <string>
#include <string_view>

namespace zorv {

class CaptureReader {
public:
    virtual ~CaptureReader() = default;
    virtual void ReadCapture(int count) = 0;  // while capturing
};

class FirmwareSender {
public:
    virtual ~FirmwareSender() = default;
    virtual void FirmwareReceive() = 0;  // while the firmware loader runs
};

class LiveMonitor {
public:
    virtual ~LiveMonitor() = default;
    virtual void ParseMonitorSample() = 0;  // at each LF while monitoring
    virtual void ToggleMonitoring() = 0;    // start or stop live monitoring
};

class DownloadCollector {
public:
    virtual ~DownloadCollector() = default;
    // A line during a download; true when it was stored as a record.
    virtual bool CollectRecordLine(std::string_view line) = 0;
    // The reply chain of a download has ended. Returns the text the end of
    // the exchange shows in place of an unfinished line: the last listing
    // line decoded, when there was one.
    virtual std::optional<std::string> EndOfDownload() = 0;
};

struct ReceiveHooks {
    CaptureReader* capture = nullptr;
    FirmwareSender* firmware = nullptr;
    LiveMonitor* monitor = nullptr;
    DownloadCollector* download = nullptr;
};

}  // namespace zorv
