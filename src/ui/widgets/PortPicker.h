#pragma once
// The port picker of the window: asked when the connect action has no port
// to open ("No Port"). A list of the system's serial ports to choose from;
// the entry may also be typed. Nothing when cancelled or left empty.
#include <optional>
#include <string>

namespace zorv {

std::optional<std::string> AskForSerialPort();

}  // namespace zorv
