#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace desktop {

// What a shot leaves on a surface and throws off it, by the surface's tag. Free of GL, so that
// the table and the pool are tested on their own.
enum class ImpactBurst { Dust, Sparks, Chips };

struct SurfaceLook {
    platform::Color mark; // the mark's colour at its centre (its alpha: how dark it lies)
    float markSize;       // metres across
    ImpactBurst burst;    // what flies off
    platform::Color burstColor;
};

// The look for a surface tag: "Wood" splinters, "Iron" sparks, "IceWall" chips; anything else
// (ground, concrete, walls: untagged) is dust.
const SurfaceLook& SurfaceLookFor(std::string_view tag);

// One impact: where, which way the surface faces, when (engine seconds) and how it looks.
struct Impact {
    platform::Vector3 position;
    platform::Vector3 normal; // out of the surface, unit length
    double bornAt = 0;
    const SurfaceLook* look = nullptr;
    std::uint32_t seed = 0; // varies the burst's pieces from one impact to the next
};

// The marks of the last kCapacity impacts: a new one beyond that takes the oldest one's place.
// A mark shows fully for kHoldSeconds, then fades out over kFadeSeconds. Fixed storage: adding
// never allocates.
class ImpactPool {
public:
    static constexpr std::size_t kCapacity = 48;
    static constexpr float kHoldSeconds = 3.0f;
    static constexpr float kFadeSeconds = 2.0f;

    void Add(platform::Vector3 position, platform::Vector3 normal, const SurfaceLook& look, double now);
    // Forgets every mark that has faded out by `now`.
    void Expire(double now);
    void Clear() { count_ = next_ = 0; }

    std::size_t size() const { return count_; }
    // The marks, oldest first: i from 0 to size().
    const Impact& operator[](std::size_t i) const { return impacts_[(next_ + kCapacity - count_ + i) % kCapacity]; }

    // How much of a mark shows `age` seconds after it was made (1 to 0).
    static float MarkAlpha(float age);

private:
    std::array<Impact, kCapacity> impacts_{};
    std::size_t count_ = 0;
    std::size_t next_ = 0; // where the next one goes
    std::uint32_t made_ = 0;
};

// One piece of an impact's burst at `age` seconds: where it is, how large (metres), its colour
// and its velocity (which a spark is drawn along). Dust and chips puff out of the surface and
// settle; sparks fly fast and fall. Worked out from the impact alone, without state or the
// game's random source.
struct BurstPiece {
    platform::Vector3 position;
    platform::Vector3 velocity;
    float size = 0;
    platform::Color color;
};
constexpr int kBurstPieces = 6;
float BurstLifetime(ImpactBurst burst);
// Whether piece `index` (0 to kBurstPieces − 1) shows at `age`; if so `out` is set.
bool BurstPieceAt(const Impact& impact, int index, float age, BurstPiece& out);

} // namespace desktop
