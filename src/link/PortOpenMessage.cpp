#include "link/PortOpenMessage.h"

namespace zorv {

std::string PortOpenMessage(const PortOpenError& error) {
    const std::string& reason = error.Reason();
    const bool stop = !reason.empty() && reason.back() == '.';
    const std::string head = "Cannot open port " + error.Port() + ": " + reason + (stop ? "\n\n" : ".\n\n");
    switch (error.GetCause()) {
        case PortOpenError::Cause::NoAccess:
            return head +
                   "This user may not open the port. Install the zorv-updater package, whose udev rule lets "
                   "the logged-in user open the logger's port, unplug the logger, plug it in again and press "
                   "\"接<->続\". Or add the user to the \"dialout\" group (sudo adduser $USER dialout), log out "
                   "and in again, and start the program again.";
        case PortOpenError::Cause::InUse:
            return head +
                   "Another program is using the port. Close it, or unplug the logger and plug it in "
                   "again, then press \"接<->続\".";
        case PortOpenError::Cause::Missing:
            return head + "The port has gone. Check the logger's USB cable, plug it in again and press \"接<->続\".";
        case PortOpenError::Cause::Other:
            break;
    }
    return error.what();
}

}  // namespace zorv
