#pragma once
// Stand-ins for benchmarks and fuzz targets: a system without serial ports,
// and message boxes that return at once (recording what they showed) with
// fixed answers to questions.
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Dialogs.h"
#include "platform/PortCatalog.h"

namespace zorv::test {

class NoPorts : public PortCatalog {
public:
    std::vector<SerialMapEntry> SerialPortMap() override { return {}; }
    std::optional<DeviceKey> FindDeviceKey(const UsbSerialDevice&) override { return std::nullopt; }
};

class QuietDialogs : public Dialogs {
public:
    void ShowMessage(const QString& text) override { messages << text; }
    void ShowError(const QString& text) override { errors << text; }
    std::optional<QString> InputQuery(const QString&, const QString&, const QString&) override { return answer; }
    bool Confirm(const QString&) override { return confirmAnswer; }
    QStringList messages;
    QStringList errors;
    std::optional<QString> answer;  // the input box's answer; nothing: cancelled
    bool confirmAnswer = true;
};

}  // namespace zorv::test
