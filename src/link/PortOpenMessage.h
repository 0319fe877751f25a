#pragma once
// What the user reads when the logger's port was found but will not open:
// the port, the system's reason, and what to do about it.
#include <string>

#include "platform/PortOpenError.h"

namespace zorv {

std::string PortOpenMessage(const PortOpenError& error);

}  // namespace zorv
