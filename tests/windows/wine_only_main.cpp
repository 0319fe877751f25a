// Entry point of the registry tests: they write HKEY_LOCAL_MACHINE, which is
// only harmless in a wine prefix made for the run. On Windows they refuse.
#include <gtest/gtest.h>

#include <cstdio>

#include "RegistryFixture.h"

int main(int argc, char** argv) {
    if (!zorv::wintest::RunningUnderWine()) {
        std::fputs(
            "These tests rewrite the serial-port map and the FTDI device keys of HKEY_LOCAL_MACHINE;\n"
            "they run only under wine (scripts/test_windows.sh), never on a real Windows.\n",
            stderr);
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
