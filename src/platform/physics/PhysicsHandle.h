#pragma once

#include <cstdint>
#include <limits>

namespace platform {

// A handle to something a physics world owns: the slot it lives in and a serial number that is
// never reused, so a handle to a removed object is recognised as stale even when its slot holds a
// newer one. Serials grow in creation order, which is what ties are broken by.
template <class Tag>
struct PhysicsHandle {
    static constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();

    std::uint32_t slot = kNoSlot; // index in the owner's table
    std::uint32_t serial = 0;     // 0 only for the null handle

    constexpr bool isNull() const { return serial == 0; }
    constexpr explicit operator bool() const { return serial != 0; }
    constexpr bool operator==(const PhysicsHandle&) const = default;
};

struct ColliderTag;
struct BodyTag;
struct JointTag;

using ColliderId = PhysicsHandle<ColliderTag>;
using BodyId = PhysicsHandle<BodyTag>;
using JointId = PhysicsHandle<JointTag>;

} // namespace platform
