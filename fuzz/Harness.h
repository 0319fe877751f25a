#pragma once
// What the fuzz targets share: the input split into parts, and the main
// window on a scripted port with quiet message boxes, made once per process.
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/SharedState.h"
#include "app/TForm1.h"
#include "platform/Dialogs.h"
#include "platform/PortCatalog.h"
#include "support/FakeComPort.h"
#include "support/QuietFakes.h"

namespace zorv::fuzz {

// Reads the fuzzer's bytes front to back.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size) {}
    bool Empty() const { return bytes_.empty(); }
    std::uint8_t Byte();              // 0 when the input is used up
    std::string_view Part();          // up to the next 0xFF byte (not included)
    std::string_view Rest();          // all that is left

private:
    std::string_view bytes_;
};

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
    std::unique_ptr<SharedState> state;
    std::unique_ptr<TForm1> form;
};

void EnsureApplication();

}  // namespace zorv::fuzz
