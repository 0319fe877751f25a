#pragma once
// The program's name for the system ("ZORV_UPDATER"). It names the
// application only: each window's title bar shows exactly its own caption,
// so no display name is set (Qt would append it to every title).
namespace zorv {

void SetApplicationIdentity();

}  // namespace zorv
