// The virtual logger's capture stream and monitor answers.
#include "CaptureStream.h"
#include "Device.h"
#include "DeviceSend.h"

#include <gtest/gtest.h>

#include <string>

using namespace vlogger;
using namespace std::chrono_literals;

namespace {

using vlogger::test::t0;

using vlogger::test::send;

// Reads two hex digits as two's complement: "EC" is 236, and 236 - 256 gives -20, the lowest x or
// y accepted below.
int signedByte(const std::string& s, std::size_t pos) {
    const int v = std::stoi(s.substr(pos, 2), nullptr, 16);
    return v >= 128 ? v - 256 : v;
}

TEST(VloggerCapture, SamplesCarryTheirNumberInXAndY) {
    DeviceOptions o;
    o.sampleHz = 200;
    Device d(o);
    ASSERT_EQ(send(d, "x", t0), "");
    const std::string out = d.tick(t0 + 20s);  // 4,000 samples, more than one period
    ASSERT_EQ(out.size(), 4000u * 8);
    for (long n = 0; n < 4000; ++n) {
        const std::string sample = out.substr(static_cast<std::size_t>(n) * 8, 8);
        ASSERT_EQ(sample[0], 'S');
        ASSERT_EQ(sample[7], '\r');
        const int x = signedByte(sample, 1), y = signedByte(sample, 3), z = signedByte(sample, 5);
        ASSERT_GE(x, -20);
        ASSERT_LE(x, 20);
        ASSERT_GE(y, -20);
        ASSERT_LE(y, 20);
        ASSERT_EQ(z, 10) << "1 G of model 10";
        // The pair x, y encodes the sample number modulo the period, so a lost, repeated or
        // swapped sample fails here at its own n.
        ASSERT_EQ(captureSequence(x, y), n % kCaptureSequencePeriod) << n;
    }
    // A new "x" starts counting again.
    ASSERT_EQ(send(d, " ", t0 + 20s), "");
    ASSERT_EQ(send(d, "x", t0 + 30s), "");
    // At 200 Hz a sample falls due every 5 ms, so exactly one comes out, and it must be number 0
    // again.
    EXPECT_EQ(d.tick(t0 + 30s + 5ms), captureSample(0, 10));
}

TEST(VloggerCapture, FasterRateForTestsAndRetryAnswered) {
    DeviceOptions o;
    o.sampleHz = 2000;
    Device d(o);
    send(d, "x", t0);
    EXPECT_EQ(d.tick(t0 + 100ms).size(), 200u * 8);
    // No blank was sent, so the retry command is answered while the capture is still on.
    EXPECT_EQ(send(d, "hAAA"), "OK hAAA\r\n#");
}

}  // namespace
