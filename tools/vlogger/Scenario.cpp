#include "Scenario.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vlogger {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGravity = 9.81;  // m/s², for the length of a fall
constexpr double kNoise = 0.02;    // g, the sensor's noise deviation
constexpr double kHourMs = 3600000.0;

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator*(double k, Vec a)
{
    return {k * a.x, k * a.y, k * a.z};
}
Vec unit(Vec a)
{
    const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return l > 0 ? (1.0 / l) * a : Vec{0, 0, 1};
}

// splitmix64: small, and the same numbers on every platform (the standard
// library's distributions are not).
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }  // [0, 1)
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Gaussian, cut at three deviations: a resting sensor's noise stays
    // within a fraction of a count at the coarse models.
    double noise(double sigma)
    {
        const double u1 = 1.0 - uniform();  // (0, 1]
        const double u2 = uniform();
        const double n = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
        return sigma * std::clamp(n, -3.0, 3.0);
    }

private:
    std::uint64_t state_;
};

// One generator per concern, so that the noise does not shift when an event
// draws one number more.
enum Stream : std::uint64_t { kEvents = 1, kNoiseStream, kVibration, kClimate };
Random stream(const SampleSetup& s, Stream which)
{
    return Random((static_cast<std::uint64_t>(s.seed) << 16) ^ (static_cast<std::uint64_t>(s.scenario) << 8) ^ which);
}

// The acceleration of each record in g, built up scenario by scenario.
class Motion {
public:
    Motion(const SampleSetup& s, int count)
        : s_(s), n_(count), g_(static_cast<std::size_t>(count)), rng_(stream(s, kEvents)), road_(stream(s, kVibration))
    {
        for (auto& axis : phase_)
            for (double& p : axis)
                p = road_.uniform(0.0, 2.0 * kPi);
    }

    // The logger lies on its base, tilted by up to `degrees`.
    void lie(double degrees)
    {
        const double tilt = rng_.uniform(0.0, degrees) * kPi / 180.0;
        const double azimuth = rng_.uniform(0.0, 2.0 * kPi);
        gravity_ = {std::sin(tilt) * std::cos(azimuth), std::sin(tilt) * std::sin(azimuth), std::cos(tilt)};
        std::fill(g_.begin(), g_.end(), gravity_);
    }

    // Road vibration over records [from, to): the body on its springs, the
    // axles and the engine, stronger on Z than across; the road's roughness
    // changes every few records.
    void vibrate(int from, int to)
    {
        static constexpr std::array<double, 3> hz{2.71, 11.37, 23.93};
        static constexpr std::array<double, 3> zAmp{0.12, 0.08, 0.05};
        static constexpr std::array<double, 3> across{0.3, 0.4, 1.0};  // X, Y, Z
        const int block = std::max(1, n_ / 40);
        double roughness = 1.0;
        for (int i = std::max(from, 0); i < std::min(to, n_); ++i) {
            if ((i - from) % block == 0)
                roughness = road_.uniform(0.5, 1.3);
            // A slow record is a sample of some moment within its second.
            const double jitter = s_.stepMs >= 1000 ? road_.uniform() : 0.0;
            const double t = static_cast<double>(i) * s_.stepMs / 1000.0 + jitter;
            double v[3] = {0, 0, 0};
            for (int axis = 0; axis < 3; ++axis)
                for (std::size_t k = 0; k < hz.size(); ++k)
                    v[axis] += across[static_cast<std::size_t>(axis)] * zAmp[k] *
                               std::sin(2.0 * kPi * hz[k] * t + phase_[axis][k]);
            add(i, roughness * Vec{v[0], v[1], v[2]});
        }
    }

    // A knock while handled (`road`: a pothole or a kerb, from below): a
    // half-sine pulse of 1.6 to 3.6 g, 20 to 80 ms long.
    void bump(double at, int cap, bool road)
    {
        const double peak = rng_.uniform(road ? 1.8 : 1.6, 3.6);
        const int length = oddSamples(rng_.uniform(20.0, 80.0), cap / 2);
        const double up = road ? rng_.uniform(0.7, 1.0) : rng_.uniform(0.0, 0.6);
        const double azimuth = rng_.uniform(0.0, 2.0 * kPi);
        const double flat = std::sqrt(1.0 - up * up);
        const Vec dir{flat * std::cos(azimuth), flat * std::sin(azimuth), up};
        const int first = place(at);
        for (int k = 0; k < length; ++k)
            add(first + k, peak * halfSine(k, length) * dir);
    }

    // A drop from `heightM`: free fall (near 0 g, a little tumbling), the
    // impact (a half-sine of 8 to 16 ms along the landing's direction), and
    // the ringing of the package after it. A fall too long for the recording
    // becomes a lower drop that fits. `spread` varies the impact by that
    // fraction; `lean` is the largest sideways part of the landing.
    void drop(double at, double heightM, int cap, double spread, double lean)
    {
        const double fallMs = std::sqrt(2.0 * heightM / kGravity) * 1000.0;
        const int fall = std::min(samples(fallMs), std::max(1, cap / 2));
        const double fallenMs = static_cast<double>(fall) * s_.stepMs;
        if (fallenMs < fallMs && s_.stepMs < fallMs)
            heightM = 0.5 * kGravity * (fallenMs / 1000.0) * (fallenMs / 1000.0);
        const double peak = (3.0 + 6.0 * std::sqrt(heightM)) * rng_.uniform(1.0 - spread, 1.0 + spread);
        const int impact = oddSamples(rng_.uniform(8.0, 16.0), cap / 4);
        const int ring = s_.stepMs * 2 <= 60 ? std::min(samples(60.0), cap / 4) : 0;
        const Vec dir = unit({rng_.uniform(-lean, lean), rng_.uniform(-lean, lean), 1.0});
        const Vec tumble{rng_.uniform(-0.08, 0.08), rng_.uniform(-0.08, 0.08), rng_.uniform(-0.08, 0.08)};

        const int first = place(at);
        for (int k = 0; k < fall; ++k)
            set(first + k, tumble);
        for (int k = 0; k < impact; ++k)
            set(first + fall + k, gravity_ + peak * halfSine(k, impact) * dir);
        for (int k = 0; k < ring; ++k) {
            const double t = (k + 1) * s_.stepMs / 1000.0;
            set(first + fall + impact + k,
                gravity_ + 0.2 * peak * std::exp(-t / 0.015) * std::sin(2.0 * kPi * 35.0 * t) * dir);
        }
    }

    double random(double lo, double hi) { return rng_.uniform(lo, hi); }

    std::vector<Vec> finish()
    {
        Random r = stream(s_, kNoiseStream);
        for (Vec& v : g_)
            v = v + Vec{r.noise(kNoise), r.noise(kNoise), r.noise(kNoise)};
        return std::move(g_);
    }

    int count() const { return n_; }

private:
    // The record at fraction `at` of the recording, moved a little either way.
    int place(double at) { return static_cast<int>((at + rng_.uniform(-0.005, 0.005)) * n_); }
    int samples(double ms) const { return std::max(1, static_cast<int>(std::lround(ms / s_.stepMs))); }
    // Odd, so that one record falls on the pulse's peak; at most `cap` (and at least 1).
    int oddSamples(double ms, int cap) const
    {
        cap = std::max(1, cap);
        const int k = std::min(samples(ms), cap);
        if (k % 2 == 1)
            return k;
        return k + 1 <= cap ? k + 1 : k - 1;
    }
    static double halfSine(int k, int length) { return std::sin(kPi * (k + 0.5) / length); }
    void set(int i, Vec v)
    {
        if (i >= 0 && i < n_)
            g_[static_cast<std::size_t>(i)] = v;
    }
    void add(int i, Vec v)
    {
        if (i >= 0 && i < n_)
            g_[static_cast<std::size_t>(i)] = g_[static_cast<std::size_t>(i)] + v;
    }

    const SampleSetup& s_;
    int n_;
    std::vector<Vec> g_;
    Random rng_;          // the events
    Random road_;         // the vibration's roughness and moments
    double phase_[3][3];  // of each axis's vibrations: the same truck throughout
    Vec gravity_{0, 0, 1};
};

// Loaded at the dock (set down, then a drop off the forklift), driven, parked
// at a depot where it is handled again, driven on, unloaded, and left at
// rest until read out.
void transport(Motion& m)
{
    const int n = m.count();
    const int cap = std::max(3, n / 50);
    m.lie(4.0);
    m.vibrate(n * 8 / 100, n * 44 / 100);
    m.vibrate(n * 58 / 100, n * 88 / 100);
    m.bump(0.02, cap, false);
    m.drop(0.05, m.random(0.3, 0.6), cap, 0.1, 0.4);
    m.bump(0.25, cap, true);
    m.bump(0.47, cap, false);
    m.drop(0.52, m.random(0.4, 0.9), cap, 0.1, 0.4);
    m.bump(0.74, cap, true);
    m.bump(0.90, cap, false);
    m.drop(0.94, m.random(0.3, 0.8), cap, 0.1, 0.4);
}

// Six drops, from 10 cm to 1 m, flat onto the floor, the logger resting
// between them.
void dropTest(Motion& m)
{
    static constexpr std::array<double, 6> heights{0.10, 0.20, 0.30, 0.50, 0.75, 1.00};
    const int cap = std::max(3, m.count() / 14);
    m.lie(1.0);
    for (std::size_t k = 0; k < heights.size(); ++k)
        m.drop((static_cast<double>(k) + 1.0) / 8.0, heights[k], cap, 0.0, 0.1);
}

// The cooling unit of a refrigerated load: it pulls the temperature down
// for a third of its cycle and lets it climb back for the rest (-1 to 1).
double coolingCycle(double hours, double phase)
{
    const double cycle = 37.0 / 60.0;
    double p = std::fmod(hours / cycle + phase, 1.0);
    if (p < 0)
        p += 1.0;
    return p < 0.3 ? 1.0 - 2.0 * p / 0.3 : -1.0 + 2.0 * (p - 0.3) / 0.7;
}

// The temperature in degrees at `ms` on the logger's clock: a day and night
// curve (coldest at 3:00, warmest at 15:00) and a slow wander; a cold load
// is held around 1 °C by a cooling unit that cycles.
double temperature(const SampleSetup& s, std::int64_t ms, const std::array<double, 3>& phase)
{
    const double hours = static_cast<double>(ms) / kHourMs;
    double hourOfDay = std::fmod(hours, 24.0);
    if (hourOfDay < 0)
        hourOfDay += 24.0;
    const double day = std::sin(2.0 * kPi * (hourOfDay - 9.0) / 24.0);
    const double wander =
        0.6 * std::sin(2.0 * kPi * hours / 5.3 + phase[0]) + 0.4 * std::sin(2.0 * kPi * hours / 2.1 + phase[1]);
    if (s.cold)
        return 1.0 + 1.2 * coolingCycle(hours, phase[2]) + 0.8 * day + 0.4 * wander;
    switch (s.scenario) {
    case Scenario::Rest: return 20.0 + 1.5 * day + 0.3 * wander;      // indoors
    case Scenario::DropTest: return 22.0 + 0.5 * day + 0.2 * wander;  // a laboratory
    default: return 15.0 + 6.0 * day + 1.0 * wander;                  // a truck's load space
    }
}

int counts(double g, int countsPerG)
{
    const long c = std::lround(g * countsPerG);
    return static_cast<int>(std::clamp(c, -128L, 127L));  // the sensor's full scale
}

std::vector<RecordSample> pattern(const SampleSetup& s, int count)
{
    std::vector<RecordSample> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        RecordSample& r = out[static_cast<std::size_t>(i)];
        r.x = (i * 7) % 41 - 20;
        r.y = 15 - (i * 11) % 31;
        r.z = counts(1.0, s.countsPerG);
        r.tenths = s.cold ? -35 + i % 71 : 200 + (i / 10) % 10 * 10 + i % 10;
    }
    return out;
}

}  // namespace

std::optional<Scenario> scenarioFromName(std::string_view name)
{
    for (Scenario s : {Scenario::Transport, Scenario::Rest, Scenario::DropTest, Scenario::Pattern})
        if (scenarioName(s) == name)
            return s;
    return std::nullopt;
}

std::string_view scenarioName(Scenario scenario)
{
    switch (scenario) {
    case Scenario::Rest: return "rest";
    case Scenario::DropTest: return "drop-test";
    case Scenario::Pattern: return "pattern";
    default: return "transport";
    }
}

std::vector<RecordSample> recordSamples(const SampleSetup& setup, int count, std::int64_t firstMs)
{
    count = std::max(count, 0);
    SampleSetup s = setup;
    s.stepMs = std::max(s.stepMs, 1);
    if (s.scenario == Scenario::Pattern)
        return pattern(s, count);

    Motion motion(s, count);
    switch (s.scenario) {
    case Scenario::Rest: motion.lie(2.0); break;
    case Scenario::DropTest: dropTest(motion); break;
    default: transport(motion); break;
    }
    const std::vector<Vec> g = motion.finish();

    Random climate = stream(s, kClimate);
    const std::array<double, 3> phase{climate.uniform(0.0, 2.0 * kPi), climate.uniform(0.0, 2.0 * kPi),
                                      climate.uniform()};
    std::vector<RecordSample> out(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < out.size(); ++i) {
        RecordSample& r = out[i];
        r.x = counts(g[i].x, s.countsPerG);
        r.y = counts(g[i].y, s.countsPerG);
        r.z = counts(g[i].z, s.countsPerG);
        const std::int64_t ms = firstMs + static_cast<std::int64_t>(i) * s.stepMs;
        r.tenths = static_cast<int>(std::lround(temperature(s, ms, phase) * 10.0));
    }
    return out;
}

}  // namespace vlogger
