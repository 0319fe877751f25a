#pragma once
// The Intel HEX image the program carries for the logger's microcontroller:
// its text lines, sent verbatim one by one. The build embeds the image named
// at configure time (ZORV_FIRMWARE_IMAGE) after checking every record; a
// build without the real image carries a stand-in of the same form.
#include <cstddef>
#include <span>
#include <string_view>

namespace zorv {

struct FirmwareImage {
    std::span<const std::string_view> lines;
    bool standIn = false;     // the stand-in (erased flash), not a real firmware
    std::string_view source;  // the file's name, for the user
};

// The image this build carries.
FirmwareImage CarriedFirmwareImage();

}  // namespace zorv
