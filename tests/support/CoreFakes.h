#pragma once
// Stand-ins for the system around a link session, without widgets: a scripted
// port catalog, message boxes that record what they showed, a link that
// records what a request queue sends, and a progress strip and listing
// window that keep what a transfer showed on them.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/PortCatalog.h"
#include "session/FrontEnd.h"
#include "session/RequestQueue.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace zorv::test {

class FakePortCatalog : public PortCatalog {
public:
    std::vector<SerialMapEntry> SerialPortMap() override { return entries; }
    std::optional<DeviceKey> FindDeviceKey(const UsbSerialDevice& device) override {
        const auto it = devices.find(std::string(device.vendor) + ":" + device.product);
        if (it == devices.end()) return std::nullopt;
        return DeviceKey{it->second};
    }

    // The logger plugged in on /dev/ttyUSB0.
    void PlugLogger() {
        entries = {{"ttyS0", "/dev/ttyS0", false}, {"ttyUSB0", "/dev/ttyUSB0", true}};
        devices = {{"0FE3:6002", "/dev/ttyUSB0"}};
    }
    // The logger gone; another FTDI adapter stays.
    void Unplug() {
        entries = {{"ttyS0", "/dev/ttyS0", false}, {"ttyUSB1", "/dev/ttyUSB1", true}};
        devices.clear();
    }

    std::vector<SerialMapEntry> entries;
    std::map<std::string, std::string> devices;  // "VID:PID" -> port name
};

class RecordingDialogs : public Dialogs {
public:
    void ShowMessage(const QString& text) override { messages << text; }
    void ShowError(const QString& text) override { errors << text; }
    // Records the question; runs `whileAsking` (what arrives while the box is
    // up) and answers with `answer` (nothing: the user cancels).
    std::optional<QString> InputQuery(const QString& caption, const QString& prompt, const QString& initial) override {
        inputs << (caption + "|" + prompt + "|" + initial);
        if (whileAsking) whileAsking();
        return answer;
    }
    bool Confirm(const QString& text) override {
        questions << text;
        return confirmAnswer;
    }
    QStringList messages;
    QStringList errors;
    QStringList inputs;
    std::optional<QString> answer;
    std::function<void()> whileAsking;
    QStringList questions;
    bool confirmAnswer = true;
};

// Records what a request queue sends: a byte as itself, a text as itself,
// a reading request as "<reading>".
class RecordingLink : public RequestQueue::Link {
public:
    void SendByte(char c) override { sent.emplace_back(1, c); }
    void SendText(std::string_view text) override { sent.emplace_back(text); }
    void RequestReading() override { sent.emplace_back("<reading>"); }
    std::vector<std::string> sent;
};

// A progress strip that keeps every value it was given, whether it shows,
// and its last line of text.
class RecordingProgress : public ProgressView {
public:
    void Start(int max) override {
        maximum = max;
        values.push_back(0);
        shown = true;
    }
    void SetMaximum(int max) override { maximum = max; }
    void SetValue(int value) override { values.push_back(value); }
    void Show() override { shown = true; }
    void Hide() override { shown = false; }
    void ShowText(const QString& line) override { text = line; }
    int Top() const override { return top; }

    std::vector<int> values;
    int maximum = 0;
    bool shown = false;
    QString text;
    int top = 0;  // the strip's top edge, as the window would place it
};

// The window around the listing: its height and whether the listing shows.
class RecordingListing : public ListingWindow {
public:
    void ShowListing(bool visible) override { listingShown = visible; }
    int WindowHeight() const override { return height; }
    void SetWindowHeight(int h) override { height = h; }

    bool listingShown = true;
    int height = 0;
};

}  // namespace zorv::test
