// The online-capture stream: after "x" the logger sends one 8-byte sample
// every 5 ms, 'S', X, Y, Z as two hex digits each (two's complement), CR.
// The samples count: X and Y carry the sample's number within the stream
// (from 0) in base 41, each digit shown as a value from -20 to 20, so a
// reader can tell from the values alone whether a sample went missing; Z is
// 1 G of the model.
#pragma once

#include <string>

namespace vlogger {

inline constexpr long kCaptureSequencePeriod = 41 * 41;

// Sample number n of the stream.
std::string captureSample(long n, int countsPerG);

// The sample number (modulo kCaptureSequencePeriod) that X and Y carry.
long captureSequence(int x, int y);

}  // namespace vlogger
