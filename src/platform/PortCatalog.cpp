/*
 * Selects the system's port catalog at compile time; the caller owns it through the PortCatalog
 * interface.
 */
#include "platform/PortCatalog.h"

#ifdef _WIN32
#include "platform/Win32RegistryCatalog.h"
#else
#include "platform/SysfsPortCatalog.h"
#endif

namespace zorv {

std::unique_ptr<PortCatalog> MakeSystemPortCatalog() {
#ifdef _WIN32
    return std::make_unique<Win32RegistryCatalog>();
#else
    return std::make_unique<SysfsPortCatalog>();
#endif
}

}  // namespace zorv
