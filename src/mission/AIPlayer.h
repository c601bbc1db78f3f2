#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class AudioClip;
class AudioSource;
class BodyCollider;
} // namespace platform

namespace game {

// What the game adds to a soldier of the AI kit: its health for the level, damage from the
// player's shots and from explosions, hit reactions and the switch to ragdoll, and the death
// bookkeeping (kill and headshot counts, the coin pop-up, the weapon drop 4.95 s later). It also
// hides the soldier when the mission ends and applies the AI quality setting.
//
// It sits on the soldier's model (the object with the ragdoll); AI_Player is the object with the
// kit's health and aiming components (the soldier's root).
//
// Data: "AI_Player" (object path), "_grenadeHitbox" (path of the body part explosions hit),
// "usedWeaponName" ("AK47"), "_hurtClip", "_deathClip" (clips).
class AIPlayer : public platform::Component {
public:
    // The HUD's coin pop-up (GamePlane.ShowKillReward): set by the HUD while it lives; a dying
    // soldier calls it when set.
    static inline std::function<void(int coins)> onKillReward;

    // --- template
    platform::Ref<platform::GameObject> AI_Player;        // cleared when the soldier dies
    platform::Ref<platform::BodyCollider> _grenadeHitbox; // the body part explosions hit
    std::string usedWeaponName = "AK47";                  // dropped as a pick-up at death

    // --- state
    bool isAIDead = false;
    platform::Vector3 deathPosition; // where the soldier stood when its drop was made
    float _maxAIHp = 0;              // full health given at spawn
    float _enemyHealth = 10;         // current health (mirrors the kit's health component)
    bool isHeadShot = false;         // the killing shot hit the head

    // --- sounds
    platform::Ref<platform::AudioSource> _audioSource;
    std::shared_ptr<const platform::AudioClip> _hurtClip;
    std::shared_ptr<const platform::AudioClip> _deathClip;

    // --- the gathering window of scattered hits
    std::function<void()> shottedCallBack;      // pending hit reaction
    std::function<void()> shottedCallBack_Dead; // pending ragdoll switch
    bool isPlayingShotGun = false;              // a window is open

    static constexpr float kGatherWindow = 0.05f; // seconds hits are gathered into one reaction
    static constexpr float kDropDelay = 4.95f;    // seconds from death to the weapon drop

    // --- operations
    bool IsAIDead() const { return isAIDead; }
    // Setting true on a living soldier runs the death sequence once.
    void SetIsAIDead(bool value);
    void SetAIPlayerHp(float targetHp);
    // Damage through the kit's health; returns the health left.
    float ApplyDamage(float damage);
    // An explosion reached the soldier: 100 damage and a gathered reaction along direction × 15.
    void ApplyDamageGrenade(platform::Vector3 direction);
    // A hit reaction (isdead false) or the ragdoll (isdead true) on the given body parts;
    // gathered over kGatherWindow when isShotGun.
    void ApplyRigidoll(const std::vector<int>& parts, platform::Vector3 force, platform::BodyCollider* hitbox,
                       bool isdead, bool isShotGun);
    // Listener of "On_Game_End": hides the soldier.
    void OnGameEnd();

    // --- lifecycle
    void Load(platform::Fields& fields) override;
    void Awake() override;     // takes the audio source of its object
    void Start() override;     // applies the AI quality setting to the kit's aiming
    void OnEnable() override;  // registers OnGameEnd
    void OnDisable() override; // removes it; a pending gathered reaction is dropped

private:
    void DeathSequence();
    void DisableAnimator();
    void PlayClip(const std::shared_ptr<const platform::AudioClip>& clip);
    platform::Routine GatherWindow();
    platform::Routine DropWeaponAfter(float seconds);
};

} // namespace game
