// Status-line reading with any line the logger might send.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "protocol/RecordingTables.h"
#include "protocol/StatusLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    (void)zorv::ReadStatusLine(line);
    (void)zorv::HasFirmwareMarker(line);
    return 0;
}
