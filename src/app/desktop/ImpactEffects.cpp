/*
 * Maps a surface tag to a fixed look, keeps recent impacts in a ring and computes burst pieces on
 * demand. An impact stores a pointer to its look, so a look given to the pool must outlive the
 * entry; the constants below last as long as the program. Burst pieces are not stored: the same
 * impact, index and age give the same piece again, so frames may be skipped or redrawn freely.
 */
#include "app/desktop/ImpactEffects.h"

#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

using platform::Color;
using platform::Vector3;

const SurfaceLook kWood{{0.13f, 0.08f, 0.04f, 0.92f}, 0.07f, ImpactBurst::Dust, {0.55f, 0.42f, 0.27f, 0.55f}};
const SurfaceLook kIron{{0.08f, 0.08f, 0.09f, 0.92f}, 0.05f, ImpactBurst::Sparks, {1.0f, 0.78f, 0.35f, 1.0f}};
const SurfaceLook kIce{{0.93f, 0.97f, 1.0f, 0.85f}, 0.09f, ImpactBurst::Chips, {0.92f, 0.97f, 1.0f, 0.7f}};
const SurfaceLook kGround{{0.12f, 0.11f, 0.10f, 0.8f}, 0.08f, ImpactBurst::Dust, {0.62f, 0.57f, 0.49f, 0.5f}};

// A number from 0 to 1 made from the impact's seed and a piece's index and property.
float Hash01(std::uint32_t seed, int index, int property) {
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(index) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(property) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

// Two unit vectors across the surface.
void Across(Vector3 n, Vector3& a, Vector3& b) {
    // A helper nearly parallel to n would give a cross product close to zero, with no usable
    // direction, so floors and ceilings use X instead of Y.
    const Vector3 helper = std::fabs(n.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
    a = Vector3::Cross(helper, n).normalized();
    b = Vector3::Cross(n, a);
}

} // namespace

const SurfaceLook& SurfaceLookFor(std::string_view tag) {
    if (tag == "Wood") return kWood;
    if (tag == "Iron") return kIron;
    if (tag == "IceWall") return kIce;
    return kGround;
}

void ImpactPool::Add(Vector3 position, Vector3 normal, const SurfaceLook& look, double now) {
    // Once the ring is full, next_ is the oldest entry's slot, so this write replaces it. made_
    // also runs on through Clear(), which keeps seeds changing.
    impacts_[next_] = {position, normal, now, &look, ++made_};
    next_ = (next_ + 1) % kCapacity;
    count_ = std::min(count_ + 1, kCapacity);
}

// Lowering count_ is enough to drop the oldest, since operator[] counts back from next_: with
// next_ 5 and count_ 3 the oldest is slot 2, then slot 3. Stopping at the first visible mark
// relies on impacts being added in time order.
void ImpactPool::Expire(double now) {
    // The oldest come first: drop them while they are gone.
    while (count_ > 0 && MarkAlpha(static_cast<float>(now - (*this)[0].bornAt)) <= 0) --count_;
}

float ImpactPool::MarkAlpha(float age) {
    if (age < 0) return 1;
    if (age <= kHoldSeconds) return 1;
    // At age 4 this gives 1 − (4 − 3) / 2 = 0.5, and from age 5 on it gives 0, which is what
    // Expire() looks for.
    return std::clamp(1 - (age - kHoldSeconds) / kFadeSeconds, 0.0f, 1.0f);
}

float BurstLifetime(ImpactBurst burst) {
    switch (burst) {
    case ImpactBurst::Sparks:
        return 0.3f;
    case ImpactBurst::Chips:
        return 0.6f;
    case ImpactBurst::Dust:
        break;
    }
    return 0.9f;
}

bool BurstPieceAt(const Impact& impact, int index, float age, BurstPiece& out) {
    if (!impact.look || index < 0 || index >= kBurstPieces) return false;
    const ImpactBurst burst = impact.look->burst;
    // Each piece lives a little less than the burst, so they do not all go at once.
    const float lifetime = BurstLifetime(burst) * (0.6f + 0.4f * Hash01(impact.seed, index, 0));
    if (age < 0 || age >= lifetime) return false;
    const float t = age / lifetime;
    Vector3 a, b;
    Across(impact.normal, a, b);
    // Each trait hashes its own property number (0 lifetime, 1 angle, 2 spread, 3 speed, 4 size);
    // reusing one would tie two traits together.
    const float angle = 6.2831853f * Hash01(impact.seed, index, 1);
    const float spread = burst == ImpactBurst::Sparks ? 0.9f : 0.6f;
    const Vector3 side = (a * std::cos(angle) + b * std::sin(angle)) * (spread * Hash01(impact.seed, index, 2));
    // The sideways part is shorter than the normal, so pieces always leave the surface: sparks
    // within about 42° of the normal, the others within about 31°.
    const Vector3 direction = (impact.normal + side).normalized();
    Color c = impact.look->burstColor;
    if (burst == ImpactBurst::Sparks) {
        // Fast and falling; bright while they fly.
        const float speed = 4 + 4 * Hash01(impact.seed, index, 3);
        const Vector3 v0 = direction * speed;
        const Vector3 gravity{0, -9.8f, 0};
        out.position = impact.position + v0 * age + gravity * (0.5f * age * age);
        out.velocity = v0 + gravity * age;
        out.size = 0.012f;
        c.a *= 1 - t * t;
    } else {
        // Slow, slowing down as the puff spreads and thins.
        const float speed = (burst == ImpactBurst::Chips ? 1.4f : 0.8f) * (0.5f + Hash01(impact.seed, index, 3));
        // This is the integral over time of the velocity below, speed × (1 − t), so position and
        // velocity agree. A piece at 0.8 m/s that lives 0.8 s comes to rest after 0.32 m.
        const float travelled = speed * lifetime * (1 - (1 - t) * (1 - t)) * 0.5f;
        const float fall = burst == ImpactBurst::Chips ? 2.5f * age * age : -0.15f * age; // dust drifts up
        out.position = impact.position + direction * travelled + Vector3{0, -fall, 0};
        out.velocity = direction * speed * (1 - t);
        const float grown = burst == ImpactBurst::Chips ? 0.04f : 0.08f + 0.30f * std::sqrt(t);
        out.size = grown * (0.7f + 0.6f * Hash01(impact.seed, index, 4));
        c.a *= (1 - t) * (1 - t);
    }
    out.color = c;
    return true;
}

} // namespace desktop
