#pragma once

#include <memory>
#include <string>

#include "mission/Ray.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Template.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
class AudioClip;
class AudioSource;
} // namespace platform

namespace game {

// The shot resolver of every bullet, the player's and the enemies': a pooled object placed at
// the muzzle by GameManager.CreateShootBullet, which calls DoTryHit. At the end of that frame
// (after the shooter's spread has turned it) one ray is cast along the bullet's forward and
// resolved: damage to the player, damage or death of a soldier with the headshot rule, a hit on
// an explosive barrel, or an impact effect and sound by the surface's tag. A tracer runs from
// the muzzle to the impact, and the bullet goes back to the pool after _lifeTime.
//
// Data: "isAWM", "isFromEnemy", "isShotGun" (false), "damage" (1), "damageSpace" (1), "Range"
// (100), "_lifeTime" (0.5), "_bulletTrack" (tracer template), "_woodClip", "_ironClip",
// "_wallClip" (clips), "_enemyBulletMask", "_playerBulletMask" (layer masks as numbers or "0x"
// hex text; the defaults below), "_woodTag", "_ironTag", "_iceWallTag", "_barrelTag".
class PlayerBulletScript : public platform::Component {
public:
    // Layers the class names.
    static constexpr int ColliderLayer = 10;         // the soldiers' body-part colliders
    static constexpr int ColliderInactiveLayer = 11; // body-part colliders switched off
    static constexpr int EnemyLayer = 25;            // the soldiers themselves
    // Every layer but 2, 4, 22, 23, 25, 27, 29 and 30 (the local player).
    static constexpr int kPlayerBulletMask = static_cast<int>(0x953fffebu);
    // Every layer but 2, 4, 10, 11, 24, 25, 26, 27 and 29: never the soldiers, but the player.
    static constexpr int kEnemyBulletMask = static_cast<int>(0xd0fff3ebu);
    static constexpr float kHeadDamage = 100;        // a head hit, whatever the weapon
    static constexpr float kMissTracerLength = 1000; // metres a missed shot's tracer runs toward
    static constexpr float kPlayerShake = 0.01f;     // camera shake of a hit on the player

    // --- sounds
    platform::Ref<platform::AudioSource> _audioSource;
    std::shared_ptr<const platform::AudioClip> _woodClip;
    std::shared_ptr<const platform::AudioClip> _ironClip;
    std::shared_ptr<const platform::AudioClip> _wallClip;

    // --- the shot
    bool isAWM = false; // the scoped sniper rifle's bullet: its creation fires "On_Weapon_Fired"
    int _enemyBulletMask = kEnemyBulletMask;
    int _playerBulletMask = kPlayerBulletMask;
    bool isFromEnemy = false;
    std::string _woodTag = "Wood";
    std::string _ironTag = "Iron";
    std::string _iceWallTag = "IceWall";
    std::string _barrelTag = "Barrel";
    float damage = 1;       // base damage of one bullet
    bool isShotGun = false; // one pellet of a scattering weapon: hit reactions are gathered
    int damageSpace = 1;    // the weapon's damage factor

    // --- impact effects (from the resource catalogue at creation)
    platform::TemplateRef _bulletHitWoodEffect;
    platform::TemplateRef _bulletHitIronEffect;
    platform::TemplateRef _bulletHitBloodEffect;
    platform::TemplateRef _bulletHitGroundEffect;

    // --- the last ray
    Ray m_Ray;
    platform::RaycastHit m_Hit;
    platform::Transform* m_Transform = nullptr; // the bullet's own transform, set by DoTryHit
    int LayerMask = ~(1 << 2);                  // the mask of the last ray
    float Range = 100;                          // ray length
    float _lifeTime = 0.5f;                     // seconds until the bullet returns to the pool
    platform::TemplateRef _bulletTrack;         // tracer template, or none
    platform::Vector3 _startPosition;
    platform::Vector3 _endPositon;

    // --- operations
    // Starts this use of the bullet: the return to the pool after _lifeTime, and the ray at the
    // end of the frame.
    void DoTryHit();
    // Casts the ray now; on a hit resolves it (TrySpawnFX), else draws the tracer into the distance.
    void TryHit();
    // Resolves the hit in m_Hit.
    void TrySpawnFX();

    void Load(platform::Fields& fields) override;
    void Awake() override; // takes its audio source and the impact effects

private:
    void ReturnToPool(unsigned use);
    platform::Routine HitAtEndOfFrame();
    void DrawTracer();
    void HitBodyPart(platform::GameObject& part);
    void HitSurface(platform::GameObject& surface);
    // With `surfaceTag`, the effect's impact mark (drawing only) is told what was struck.
    void SpawnObj(const platform::TemplateRef& effect, bool faceSurface, const std::string* surfaceTag = nullptr);
    void PlayClip(const std::shared_ptr<const platform::AudioClip>& clip);

    unsigned uses_ = 0; // uses of this pooled bullet so far
};

} // namespace game
