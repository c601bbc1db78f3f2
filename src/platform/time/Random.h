#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The one seeded random source every draw of the engine and the game goes through, so a run can
// be replayed from its seed.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // An int from `minInclusive` to `maxExclusive` − 1; `minInclusive` when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float from `minInclusive` to `maxInclusive`.
    float Range(float minInclusive, float maxInclusive);
    // A float from 0 to 1.
    float value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

} // namespace platform
