#pragma once
// What the window's fuzz targets share: the main window on a scripted port
// with quiet message boxes, made once per process.
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Input.h"
#include "app/TForm1.h"
#include "platform/Dialogs.h"
#include "platform/PortCatalog.h"
#include "support/FakeComPort.h"
#include "support/QuietFakes.h"

namespace zorv::fuzz {

class OneLogger : public PortCatalog {
public:
    std::vector<SerialMapEntry> SerialPortMap() override { return {{"ttyUSB0", "/dev/ttyUSB0", true}}; }
    std::optional<DeviceKey> FindDeviceKey(const UsbSerialDevice& device) override;
};

// The main window on a scripted logger, with one QApplication for the whole
// process. Making the window costs far more than one input, so a target keeps
// one and puts it back to a connected, idle state before each input.
struct Window {
    Window();
    ~Window();
    static Window& Shared();
    // Connected and idle: no mode, no follow-up, empty receive buffer.
    void ResetConnected();
    test::FakeComPort port;
    OneLogger catalog;
    test::QuietDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

void EnsureApplication();

}  // namespace zorv::fuzz
