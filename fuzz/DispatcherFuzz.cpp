// The receive dispatcher with whatever the logger might send, in each of its
// modes. The first byte picks the mode; the rest arrives in parts (split at
// 0xFF bytes), one data-available event per part.
#include <cstdlib>

#include "Harness.h"
#include "data/OnlineCapture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorv;
    fuzz::Input input(data, size);
    fuzz::Window& w = fuzz::Window::Shared();
    w.ResetConnected();
    CaptureProgress& capture = w.form->Capture().Progress();

    LinkModes& modes = w.form->Session().Modes();
    switch (input.Byte() % 5) {
        case 1:
            modes.Enter(LinkMode::Download);
            break;
        case 2:
            modes.Enter(LinkMode::Monitor);
            break;
        case 3:
            capture.rowsWanted = 1 + input.Byte() * 16;
            capture.row = 1;
            modes.Enter(LinkMode::Capture);
            break;
        case 4:
            modes.Enter(LinkMode::Firmware);
            break;
        default:
            break;
    }
    w.port.SetOpen(true);
    while (!input.Empty()) {
        const std::string_view part = input.Part();
        w.port.Receive(part);
        w.port.SetOpen(true);  // keep the link up: every part reaches the dispatcher
    }
    // The receive buffer stays inside its bounds whatever arrived.
    if (w.form->Session().Framing().Text().size() > Framer::kLineCapacity) std::abort();
    return 0;
}
