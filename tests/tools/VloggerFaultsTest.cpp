// The random-pause mode of the virtual logger's line.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Faults.h"

namespace vlogger {
namespace {

// Drives PauseJitter and parseLineRate directly, with no logger process, port or real waiting. A
// PauseJitter is set up through configure, which takes a maximum pause in milliseconds and an
// optional seed, and is then asked in turn for piece sizes and pauses. The piece sizes depend on
// the seed and on the bytes left, so a replay has to repeat both.
TEST(VloggerJitter, ParsesItsControlLine) {
    const struct {
        const char* args;
        bool ok;
        // Stays 0 for a refused line too: a new PauseJitter is still off after a failed configure.
        int maxMs;
    } cases[] = {
        {"40", true, 40}, {" 40 7", true, 40}, {"0", true, 0},      {"off", true, 0},   {"", false, 0},
        {"-1", false, 0}, {"40x", false, 0},   {"20000", false, 0}, {"40 0", false, 0},
    };
    for (const auto& c : cases) {
        PauseJitter j;
        std::string error;
        EXPECT_EQ(j.configure(c.args, error), c.ok) << c.args;
        EXPECT_EQ(j.maxMs(), c.maxMs) << c.args;
        EXPECT_EQ(j.on(), c.maxMs > 0) << c.args;
        EXPECT_EQ(error.empty(), c.ok) << c.args;
    }
}

TEST(VloggerJitter, CutsAnswersIntoPiecesWithBoundedVaryingPauses) {
    PauseJitter j;
    std::string error;
    ASSERT_TRUE(j.configure("30 12345", error));
    std::size_t left = 10000, pieces = 0;
    std::vector<std::size_t> sizes;
    while (left > 0) {
        const std::size_t n = j.nextPiece(left);
        ASSERT_GE(n, 1u);
        ASSERT_LE(n, 64u);
        left -= n;
        ++pieces;
        sizes.push_back(n);
    }
    EXPECT_GT(pieces, 10000u / 64u);
    EXPECT_EQ(j.nextPiece(0), 0u);
    EXPECT_EQ(j.nextPiece(3) <= 3, true);

    std::chrono::microseconds shortest(1000000), longest(0);
    for (int i = 0; i < 1000; ++i) {
        const auto p = std::chrono::duration_cast<std::chrono::microseconds>(j.nextPause());
        ASSERT_GE(p.count(), 0);
        ASSERT_LE(p, std::chrono::milliseconds(30));
        shortest = std::min(shortest, p);
        longest = std::max(longest, p);
    }
    // A thousand draws have to reach both the lowest and the highest tenth of 0 to 30 ms, so a
    // constant or narrow pause fails.
    EXPECT_LT(shortest, std::chrono::milliseconds(3));
    EXPECT_GT(longest, std::chrono::milliseconds(27));

    // The same seed gives the same pieces: a failing run can be repeated.
    PauseJitter again;
    ASSERT_TRUE(again.configure("30 12345", error));
    left = 10000;
    for (std::size_t n : sizes) {
        // Passes the same remaining count as the first run did at this step, as nextPiece takes it
        // as input.
        ASSERT_EQ(again.nextPiece(left), n);
        left -= n;
    }

    ASSERT_TRUE(j.configure("off", error));
    EXPECT_EQ(j.nextPause(), PauseJitter::Clock::duration::zero());
}

TEST(VloggerLineRate, TakesRatesTheLineCanRun) {
    EXPECT_EQ(parseLineRate("230400"), 230400);
    EXPECT_EQ(parseLineRate(" 300"), 300);
    // One below the lowest accepted rate, 300.
    EXPECT_EQ(parseLineRate("299"), std::nullopt);
    EXPECT_EQ(parseLineRate("4000001"), std::nullopt);
    EXPECT_EQ(parseLineRate("fast"), std::nullopt);
    EXPECT_EQ(parseLineRate(""), std::nullopt);
}

}  // namespace
}  // namespace vlogger
