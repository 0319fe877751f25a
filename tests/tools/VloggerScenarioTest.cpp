// What the virtual logger's recordings hold, read as a report reads them:
// each record's acceleration over the model's counts per G, its free falls
// (near 0 g), its shocks (a drop's impact when a free fall comes right
// before, a bump otherwise) and its quiet stretches, for every scenario and
// model, at a slow and at a millisecond pace.
#include "Device.h"
#include "DeviceSend.h"
#include "HostView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace vlogger;
using namespace std::chrono_literals;
namespace hv = hostview;
using vlogger::test::send;
using vlogger::test::t0;

namespace {

struct Model {
    const char* name;
    int countsPerG;
};
constexpr Model kModels[] = {{"10", 10}, {"20", 5}, {"50", 2}, {"00", 1}, {"02", 50}};

struct Pace {
    const char* name;
    const char* key;
    const char* value;
    int count;
    int stepMs;
    bool slow() const { return stepMs >= 1000; }
};
constexpr Pace kPaces[] = {{"every 10 s", "interval", "c", 500, 10000}, {"every 5 ms", "sampling", "A", 6000, 5}};

constexpr double kFreeFall = 0.4;  // g: below, a record is in free fall
constexpr double kShock = 1.6;     // g: above, a bump or an impact (road vibration stays below)

struct Recording {
    std::vector<hv::Record> records;
    int countsPerG = 10;

    double g(std::size_t i) const {
        const hv::Record& r = records[i];
        return std::sqrt(static_cast<double>(r.x * r.x + r.y * r.y + r.z * r.z)) / countsPerG;
    }
    // At the end of the sensor's range on some axis.
    bool saturated(std::size_t i) const {
        const hv::Record& r = records[i];
        return std::max({r.x, r.y, r.z}) == 127 || std::min({r.x, r.y, r.z}) == -128;
    }
    bool shock(std::size_t i) const { return g(i) >= kShock || saturated(i); }
    bool quiet(std::size_t i) const { return std::abs(g(i) - 1.0) <= 0.15; }
    // Root mean square of the deviation from 1 g over records [from, to).
    double unrest(std::size_t from, std::size_t to) const {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += (g(i) - 1.0) * (g(i) - 1.0);
        return std::sqrt(sum / static_cast<double>(to - from));
    }
};

Recording record(const char* scenario, const Model& model, const Pace& pace) {
    Device d;
    std::string err;
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"scenario", scenario},
                                     {"model", model.name},
                                     {pace.key, pace.value},
                                     {"count", std::to_string(pace.count)}})
        EXPECT_TRUE(d.set(key, value, err)) << err;
    send(d, "s2026/12/13 23:07:20");
    std::string tail;
    Recording out;
    out.countsPerG = model.countsPerG;
    for (const std::string& l : hv::lines(send(d, "D", t0 + 1min), &tail)) out.records.push_back(hv::record(l));
    EXPECT_EQ(tail, "#");
    EXPECT_EQ(out.records.size(), static_cast<std::size_t>(pace.count));
    return out;
}

struct Shock {
    std::size_t first = 0, length = 0;
    std::size_t fall = 0;  // free-fall records right before it: a drop's impact; 0: a bump
    double peak = 0;       // g
    bool saturated = false;
    int peakZ = 0;  // counts
};

struct Events {
    std::vector<Shock> drops, bumps;
};

Events events(const Recording& r) {
    Events out;
    std::size_t fall = 0;
    for (std::size_t i = 0; i < r.records.size();) {
        if (r.g(i) < kFreeFall) {
            ++fall;
            ++i;
            continue;
        }
        if (r.shock(i)) {
            Shock s;
            s.first = i;
            s.fall = fall;
            for (; i < r.records.size() && r.shock(i); ++i) {
                ++s.length;
                s.peak = std::max(s.peak, r.g(i));
                s.saturated = s.saturated || r.saturated(i);
                s.peakZ = std::max(s.peakZ, r.records[i].z);
            }
            (fall > 0 ? out.drops : out.bumps).push_back(s);
        } else {
            ++i;
        }
        fall = 0;
    }
    return out;
}

// A drop as a logger records it: a free fall, then an impact of several g
// that lasts a few records in the millisecond modes and one record at a slow
// pace; a sensor whose range ends below the impact reads its full scale.
void expectDrop(const Shock& d, const Model& model, const Pace& pace) {
    SCOPED_TRACE("the drop at record " + std::to_string(d.first));
    if (pace.slow()) {
        EXPECT_EQ(d.fall, 1u);
        EXPECT_EQ(d.length, 1u);
    } else {
        EXPECT_GE(d.fall * 5, 100u);  // 5 ms a record: a fall of 5 cm or more
        EXPECT_LE(d.fall * 5, 500u);  // and not more than 1.2 m
        EXPECT_LE(d.length * 5, 40u);
    }
    if (model.countsPerG == 50) {
        EXPECT_EQ(d.peakZ, 127) << "2.5 g and more read full scale";
    } else {
        EXPECT_FALSE(d.saturated);
        EXPECT_GE(d.peak, 3.0);
        EXPECT_LE(d.peak, 12.0);
    }
}

TEST(VloggerScenario, TransportHasRoadVibrationBumpsDropsAndQuiet) {
    for (const Pace& pace : kPaces) {
        const Recording reference = record("transport", kModels[0], pace);
        for (const Model& model : kModels) {
            SCOPED_TRACE(std::string("model ") + model.name + ", " + pace.name);
            const Recording r = record("transport", model, pace);
            const std::size_t n = r.records.size();
            const Events e = events(r);
            ASSERT_EQ(e.drops.size(), 3u);
            for (const Shock& d : e.drops) expectDrop(d, model, pace);
            // Unloaded, it rests until read out.
            for (std::size_t i = n * 97 / 100; i < n; ++i)
                EXPECT_TRUE(r.quiet(i)) << "record " << i << ": " << r.g(i) << " g";

            // The same motion on every model, in its counts per G (up to the
            // end of its range).
            for (std::size_t i = 0; i < n; ++i) {
                const hv::Record& a = r.records[i];
                const hv::Record& b = reference.records[i];
                if (r.saturated(i)) continue;
                const double tolerance = 0.5 / model.countsPerG + 0.05 + 1e-9;
                EXPECT_NEAR(a.x / double(model.countsPerG), b.x / 10.0, tolerance) << "record " << i;
                EXPECT_NEAR(a.y / double(model.countsPerG), b.y / 10.0, tolerance) << "record " << i;
                EXPECT_NEAR(a.z / double(model.countsPerG), b.z / 10.0, tolerance) << "record " << i;
            }
            if (model.countsPerG < 5) continue;  // a count is too coarse for the sizes below

            // Handling bumps and road shocks of 1.6 to 4.8 g, one record at a
            // slow pace, up to 80 ms in the millisecond modes.
            EXPECT_EQ(e.bumps.size(), 5u);
            for (const Shock& b : e.bumps) {
                if (!b.saturated) {
                    EXPECT_LE(b.peak, 4.8) << "the bump at record " << b.first;
                }
                EXPECT_LE(b.length, pace.slow() ? 1u : 80u / 5u + 1u) << "the bump at record " << b.first;
            }
            // Driving shakes it a little all the time; parked it is still.
            const double driving = r.unrest(n * 12 / 100, n * 22 / 100);
            EXPECT_GE(driving, 0.06);
            EXPECT_LE(driving, 0.4);
            EXPECT_LE(r.unrest(n * 97 / 100, n), 0.05);
        }
    }
}

TEST(VloggerScenario, RestReadsGravityOnZWithALittleNoise) {
    for (const Pace& pace : kPaces) {
        for (const Model& model : kModels) {
            SCOPED_TRACE(std::string("model ") + model.name + ", " + pace.name);
            const Recording r = record("rest", model, pace);
            const double bound = 0.15 * model.countsPerG + 0.5;  // a tilt of a few degrees, the noise, the rounding
            int lowestZ = 127, highestZ = -128;
            for (const hv::Record& rec : r.records) {
                ASSERT_LE(std::abs(rec.x), bound) << rec.x;
                ASSERT_LE(std::abs(rec.y), bound) << rec.y;
                ASSERT_LE(std::abs(rec.z - model.countsPerG), bound) << rec.z;
                lowestZ = std::min(lowestZ, rec.z);
                highestZ = std::max(highestZ, rec.z);
            }
            if (model.countsPerG == 50) {
                EXPECT_LT(lowestZ, highestZ) << "the noise shows at the finest model";
            }
        }
    }
}

TEST(VloggerScenario, DropTestDropsARestingLoggerFromAGrowingHeight) {
    // Free-fall time of 10 cm to 1 m: sqrt(2 h / g).
    constexpr double kFallMs[] = {142.8, 201.9, 247.3, 319.3, 391.1, 451.5};
    for (const Pace& pace : kPaces) {
        for (const Model& model : kModels) {
            SCOPED_TRACE(std::string("model ") + model.name + ", " + pace.name);
            const Recording r = record("drop-test", model, pace);
            const Events e = events(r);
            EXPECT_TRUE(e.bumps.empty());
            ASSERT_EQ(e.drops.size(), 6u);
            for (std::size_t k = 0; k < e.drops.size(); ++k) {
                const Shock& d = e.drops[k];
                expectDrop(d, model, pace);
                EXPECT_TRUE(r.quiet(d.first - d.fall - 1)) << "at rest before drop " << k;
                if (!pace.slow()) {
                    EXPECT_NEAR(static_cast<double>(d.fall * 5), kFallMs[k], 5.0) << "drop " << k;
                }
                if (k > 0 && !d.saturated) {
                    // From higher up, harder (the coarse models may read two alike).
                    if (model.countsPerG >= 5)
                        EXPECT_GT(d.peak, e.drops[k - 1].peak) << "drop " << k;
                    else
                        EXPECT_GE(d.peak, e.drops[k - 1].peak) << "drop " << k;
                }
            }
        }
    }
}

TEST(VloggerScenario, TemperaturesDriftSlowlyInTenths) {
    const struct {
        const char* scenario;
        const char* temps;
        double lowest, highest;  // °C
    } cases[] = {
        {"transport", "warm", 5, 30}, {"rest", "warm", 15, 25}, {"drop-test", "warm", 18, 26},
        {"transport", "cold", -5, 5}, {"rest", "cold", -5, 5},  {"drop-test", "cold", -5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + " " + c.temps);
        Device d;
        std::string err;
        ASSERT_TRUE(d.set("scenario", c.scenario, err));
        ASSERT_TRUE(d.set("temps", c.temps, err));
        ASSERT_TRUE(d.set("interval", "A", err));  // a minute
        ASSERT_TRUE(d.set("count", "1440", err));  // a day
        send(d, "s2026/12/13 23:07:20");
        std::vector<int> tenths;
        for (const std::string& l : hv::lines(send(d, "D", t0 + 1min))) tenths.push_back(hv::record(l).tenths);
        ASSERT_EQ(tenths.size(), 1440u);
        const auto [lowest, highest] = std::minmax_element(tenths.begin(), tenths.end());
        EXPECT_GE(*lowest, c.lowest * 10);
        EXPECT_LE(*highest, c.highest * 10);
        EXPECT_GE(*highest - *lowest, 5) << "it drifts over the day";
        for (std::size_t i = 1; i < tenths.size(); ++i)
            ASSERT_LE(std::abs(tenths[i] - tenths[i - 1]), 3) << "record " << i << ": slowly, a minute apart";
        EXPECT_TRUE(std::any_of(tenths.begin(), tenths.end(), [](int t) { return t % 10 != 0; })) << "tenths included";
        if (std::string(c.temps) == "cold") {
            EXPECT_LT(*lowest, 0) << "a refrigerated load dips below zero";
            EXPECT_GT(*highest, 0);
        }
    }
}

}  // namespace
