#include "Harness.h"

#include "data/OnlineCapture.h"
#include "session/LinkSession.h"

#include <QApplication>
#include <QDateTime>

namespace zorv::fuzz {

std::optional<DeviceKey> OneLogger::FindDeviceKey(const UsbSerialDevice& device) {
    if (std::string_view(device.vendor) == kLoggerDevice.vendor) return DeviceKey{"/dev/ttyUSB0"};
    return std::nullopt;
}

void EnsureApplication() {
    if (QApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "zorv_fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives for the whole process
}

Window::Window() {
    EnsureApplication();
    TForm1::Dependencies deps{port, catalog, dialogs, [] { return QDateTime(QDate(2026, 1, 15), QTime(9, 0)); },
                              [] { return QSize(1280, 1024); }};
    deps.archive = {};  // the replays' downloads are not kept
    form = std::make_unique<TForm1>(deps);
    // Connected: the probe answered, both status requests answered.
    form->Session().Tick();
    port.Receive("ZORV\n#");
    port.Receive("##");
    port.Receive("#");
}

Window::~Window() { form.reset(); }

Window& Window::Shared() {
    static Window* window = new Window;  // lives for the whole process
    return *window;
}

void Window::ResetConnected() {
    LinkModes& modes = form->Session().Modes();
    for (const LinkMode mode :
         {LinkMode::Connecting, LinkMode::Download, LinkMode::Monitor, LinkMode::Capture, LinkMode::Firmware})
        modes.Leave(mode);
    form->Capture().Progress() = CaptureProgress{};
    form->Session().Framing().Drop();
    // A fresh queue: no follow-up, no key, no deferred request.
    form->Session().Requests() = RequestQueue();
    form->Session().SetLoggerReady(true);
    form->Memo1().Clear();
    port.SetOpen(false);
    port.ClearWrites();
}

}  // namespace zorv::fuzz
