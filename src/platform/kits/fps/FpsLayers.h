#pragma once

namespace platform::FpsLayers {

// The layers the first-person kit gives a meaning to, and the masks it builds from them. A game
// is free to use other numbers: every mask below is only the default of a data field.
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kWater = 4;
inline constexpr int kBodyParts = 10; // a character's hit colliders
inline constexpr int kRagdoll = 22;
inline constexpr int kRemotePlayer = 23;
inline constexpr int kIgnoreBullets = 24;
inline constexpr int kEnemy = 25;
inline constexpr int kPickUps = 26;
inline constexpr int kTrigger = 27;
inline constexpr int kDebris = 29;      // shells and other small pieces nothing collides with
inline constexpr int kLocalPlayer = 30; // the first-person player's own colliders

constexpr int Bit(int layer) { return 1 << layer; }

// What the kit's shots, swings and crosshair rays stop at: everything but the layers one
// walks or shoots through.
inline constexpr int kShotMask = ~(Bit(kIgnoreRaycast) | Bit(kWater) | Bit(kRagdoll) | Bit(kRemotePlayer) |
                                   Bit(kEnemy) | Bit(kTrigger) | Bit(kDebris) | Bit(kLocalPlayer));
// What the player's body is stopped by: the world, not characters' hit colliders, pick-ups,
// debris or itself.
inline constexpr int kPlayerCollisionMask =
    ~(Bit(kIgnoreRaycast) | Bit(kBodyParts) | Bit(kBodyParts + 1) | Bit(kRagdoll) | Bit(kRemotePlayer) | Bit(kPickUps) |
      Bit(kTrigger) | Bit(kDebris) | Bit(kLocalPlayer));
// What the crosshair counts as an enemy.
inline constexpr int kEnemyMask = Bit(kBodyParts) | Bit(kEnemy);

} // namespace platform::FpsLayers
