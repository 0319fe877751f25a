// The receive dispatcher with whatever the logger might send, in each of its
// modes. The first byte picks the mode; the rest arrives in parts (split at
// 0xFF bytes), one data-available event per part.
#include <cstdlib>

#include "Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorv;
    fuzz::Input input(data, size);
    fuzz::Window& w = fuzz::Window::Shared();
    w.ResetConnected();
    SharedState& s = *w.state;

    switch (input.Byte() % 5) {
        case 1: s.DownloadActive = 1; break;
        case 2: s.MonitorMode = 1; break;
        case 3:
            s.CaptureRowsWanted = 1 + input.Byte() * 16;
            s.CaptureRow = 1;
            break;
        case 4: s.FirmwareActive = 1; break;
        default: break;
    }
    w.port.SetOpen(true);
    while (!input.Empty()) {
        const std::string_view part = input.Part();
        w.port.Receive(part);
        w.port.SetOpen(true);  // keep the link up: every part reaches the dispatcher
    }
    // The receive buffer stays inside its bounds whatever arrived.
    if (s.LineLength < 0 || s.LineLength >= static_cast<std::int32_t>(s.LineBuffer.size())) std::abort();
    return 0;
}
