// Port claims on Windows: one holder per port, named to the refused, free
// again once released.
#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "platform/PortClaim.h"

namespace zorv {
namespace {

// Takes a port's claim, checks that a second taker is refused and told the holder's line, then
// releases it and checks that a new holder's line is the one reported.
TEST(PortClaim, OneHolderPerPortNamedToTheRefused) {
    // Gives COM200 to COM249 by process id, so that parallel runs seldom share a port: pid 1234
    // gives COM234, and COM2341 as the other port below.
    const std::string port = "COM" + std::to_string(200 + GetCurrentProcessId() % 50);
    auto first = PortClaim::Acquire(port, PortClaim::ThisProcess("zorv"));
    ASSERT_NE(first, nullptr);

    std::string heldBy;
    EXPECT_EQ(PortClaim::Acquire(port, "zorv_updater", &heldBy), nullptr);
    EXPECT_EQ(heldBy, "zorv (pid " + std::to_string(GetCurrentProcessId()) + ")");
    EXPECT_NE(PortClaim::Acquire(port + "1", "other"), nullptr) << "another port is free";

    first.reset();
    auto second = PortClaim::Acquire(port, "zorv_updater (pid 1)");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(PortClaim::Acquire(port, "zorv", &heldBy), nullptr);
    EXPECT_EQ(heldBy, "zorv_updater (pid 1)") << "the new holder's line replaces the old one";
}

}  // namespace
}  // namespace zorv
