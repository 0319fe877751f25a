/*
 * Writes a sample's number into the X and Y of a capture line and reads it back: 42 becomes -19
 * and -19, and these give 42 again.
 */
#include "CaptureStream.h"

#include <cstdint>
#include <cstdio>

namespace vlogger {

std::string captureSample(long n, int countsPerG)
{
    const long k = n % kCaptureSequencePeriod;
    const int x = static_cast<int>(k % 41) - 20;
    const int y = static_cast<int>(k / 41) - 20;
    // Narrowing to eight bits keeps a negative value at two digits: -20 prints as EC.
    auto byte = [](int v) { return static_cast<unsigned>(static_cast<std::uint8_t>(v)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "S%02X%02X%02X\r", byte(x), byte(y), byte(countsPerG));
    return buf;
}

long captureSequence(int x, int y)
{
    return (x + 20) + 41L * (y + 20);
}

}  // namespace vlogger
