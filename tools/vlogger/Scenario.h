// What the logger's sensors read while it records: the acceleration on its
// three axes and the temperature, record by record, in one of the situations
// a logger is used in.
//
//   transport  a shipment: handled at the dock, driven with road vibration,
//              parked, handled again at a depot, driven on, unloaded, then at
//              rest until it is read out; a few handling bumps and three drops
//   rest       lying still: gravity on Z with a little sensor noise
//   drop-test  a resting logger dropped again and again from a growing height
//   pattern    a fixed test pattern (X and Y counted up in steps, Z at 1 G,
//              temperatures counted up in tenths) for tests that pin values
//
// A record of a slow recording (seconds or minutes apart) is one sample of
// its moment, so a bump is one record and a drop two (the free fall, then the
// impact); in the millisecond modes each lasts as many records as its
// physical length takes. Where the physics sets a length the events keep it,
// unless the recording is too short to hold it. The events are placed over
// the recording's records, so every recording has a few whatever its pace.
//
// The same setup, count and time give the same samples: the generator is
// seeded, and nothing depends on the host's clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vlogger {

enum class Scenario { Transport, Rest, DropTest, Pattern };

std::optional<Scenario> scenarioFromName(std::string_view name);
std::string_view scenarioName(Scenario scenario);

struct SampleSetup {
    Scenario scenario = Scenario::Transport;
    std::uint32_t seed = 1;
    bool cold = false;    // a refrigerated load or a cold store, around 0 °C
    int countsPerG = 10;  // the model's counts per 1 G
    int stepMs = 600000;  // milliseconds between records
};

struct RecordSample {
    int x = 0, y = 0, z = 0;  // counts, within a signed byte: a reading beyond it stays at the limit
    int tenths = 0;           // the temperature in tenths of a degree
};

// The samples of `count` records, record i taken at firstMs + i * stepMs
// (milliseconds since 1970-01-01 00:00:00 on the logger's clock, which sets
// the hour of day the temperature follows).
std::vector<RecordSample> recordSamples(const SampleSetup& setup, int count, std::int64_t firstMs);

}  // namespace vlogger
