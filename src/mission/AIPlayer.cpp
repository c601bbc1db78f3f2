#include "mission/AIPlayer.h"

#include "core/config/GameConst.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/save/ArchiveData.h"
#include "mission/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/ai/SoldierAiming.h"
#include "platform/kits/ai/SoldierAnimation.h"
#include "platform/kits/ai/SoldierHealth.h"
#include "platform/kits/ai/SoldierParts.h"
#include "platform/kits/ragdoll/BodyCollider.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/object/Fields.h"

namespace game {
namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

constexpr float kGrenadeDamage = 100;
constexpr float kGrenadeForce = 15;

template <class T>
T* OnObjectOrBelow(platform::GameObject* object) {
    if (!object) return nullptr;
    if (T* t = object->GetComponent<T>()) return t;
    return object->GetComponentInChildren<T>(true);
}
} // namespace

void AIPlayer::Load(platform::Fields& f) {
    f.Get("AI_Player", AI_Player);
    f.Get("_grenadeHitbox", _grenadeHitbox);
    f.Get("usedWeaponName", usedWeaponName);
    f.GetResource("_hurtClip", _hurtClip);
    f.GetResource("_deathClip", _deathClip);
}

void AIPlayer::Awake() { _audioSource = GetComponent<platform::AudioSource>(); }

void AIPlayer::Start() {
    if (auto* aiming = OnObjectOrBelow<platform::SoldierAiming>(AI_Player.get())) {
        aiming->highQuality = ArchiveData::GetInstance().GetIsUseHighAIQuality();
    }
}

void AIPlayer::OnEnable() { Bus().AddEventListener(EventStringEnum::OnGameEnd, this, &AIPlayer::OnGameEnd); }

void AIPlayer::OnDisable() {
    Bus().RemoveEventListener(EventStringEnum::OnGameEnd, this, &AIPlayer::OnGameEnd);
    // Routines stop with the object; a window left open would swallow every later reaction.
    isPlayingShotGun = false;
    shottedCallBack = nullptr;
    shottedCallBack_Dead = nullptr;
}

void AIPlayer::SetAIPlayerHp(float targetHp) {
    _maxAIHp = targetHp;
    _enemyHealth = targetHp;
    if (auto* health = OnObjectOrBelow<platform::SoldierHealth>(AI_Player.get())) health->health = targetHp;
}

float AIPlayer::ApplyDamage(float damage) {
    if (AI_Player) {
        if (auto* health = OnObjectOrBelow<platform::SoldierHealth>(AI_Player.get())) {
            health->Damage(damage);
            _enemyHealth = health->health;
        }
    }
    if (_enemyHealth > 0 && _hurtClip) {
        if (platform::AudioSource* source = _audioSource.get(); source && !source->isPlaying()) PlayClip(_hurtClip);
    }
    return _enemyHealth;
}

void AIPlayer::ApplyDamageGrenade(platform::Vector3 direction) {
    const float remaining = ApplyDamage(kGrenadeDamage);
    SetIsAIDead(remaining < 1);
    platform::BodyCollider* hitbox = _grenadeHitbox.get();
    const std::vector<int> parts = hitbox ? std::vector<int>{hitbox->index} : std::vector<int>{};
    ApplyRigidoll(parts, direction * kGrenadeForce, hitbox, isAIDead, true);
}

void AIPlayer::ApplyRigidoll(const std::vector<int>& parts, platform::Vector3 force, platform::BodyCollider* hitbox,
                             bool isdead, bool isShotGun) {
    platform::Ref<platform::RagdollManager> ragdoll = hitbox ? hitbox->GetRagdollManager() : nullptr;
    if (!isShotGun) {
        if (platform::RagdollManager* r = ragdoll.get()) {
            if (isdead) {
                r->StartRagdoll(parts, force);
            } else {
                r->StartHitReaction(parts, force);
            }
        }
        return;
    }
    if (isdead) {
        platform::Ref<AIPlayer> self(this);
        shottedCallBack_Dead = [self, ragdoll, parts, force] {
            if (AIPlayer* s = self.get()) s->DisableAnimator();
            if (platform::RagdollManager* r = ragdoll.get()) r->StartRagdoll(parts, force);
        };
    } else {
        shottedCallBack = [ragdoll, parts, force] {
            if (platform::RagdollManager* r = ragdoll.get()) r->StartHitReaction(parts, force);
        };
    }
    if (isPlayingShotGun) return;
    isPlayingShotGun = true;
    StartCoroutine(GatherWindow());
}

platform::Routine AIPlayer::GatherWindow() {
    co_await platform::WaitForSeconds(kGatherWindow);
    // Taken out first: the reaction may start another window.
    std::function<void()> dead = std::move(shottedCallBack_Dead);
    std::function<void()> hit = std::move(shottedCallBack);
    shottedCallBack_Dead = nullptr;
    shottedCallBack = nullptr;
    isPlayingShotGun = false;
    if (dead) {
        dead();
    } else if (hit) {
        hit();
    }
}

void AIPlayer::SetIsAIDead(bool value) {
    if (!isAIDead && value) {
        isAIDead = true; // before the bookkeeping, so nothing it triggers can kill the soldier twice
        DeathSequence();
    }
    isAIDead = value;
}

void AIPlayer::DeathSequence() {
    if (_deathClip) PlayClip(_deathClip);
    DisableAnimator();
    GameManager* manager = GameManager::Instance.get();
    if (isHeadShot) {
        if (manager) manager->SetHeadShotEnemyNum(manager->HeadShotEnemyNum() + 1);
        Bus().TriggerEvent(EventStringEnum::OnHeadshotEnemy);
    }
    StartCoroutine(DropWeaponAfter(kDropDelay));
    if (manager) {
        manager->SetKillEnemyNum(manager->KillEnemyNum() + 1);
        manager->OnEnemyDeath();
    }
    if (onKillReward) {
        const GameConst& config = GameConst::GetInstance();
        onKillReward(isHeadShot ? config.headShotPerEnemyReward : config.killPerEnemyReward);
    }
    AI_Player.reset();
}

platform::Routine AIPlayer::DropWeaponAfter(float seconds) {
    co_await platform::WaitForSeconds(seconds);
    deathPosition = transform().position();
    if (GameManager* manager = GameManager::Instance.get())
        manager->CreatePickUpWeaponItem(deathPosition, usedWeaponName);
}

void AIPlayer::OnGameEnd() {
    if (platform::GameObject* ai = AI_Player.get()) ai->SetActive(false);
    gameObject().SetActive(false);
}

void AIPlayer::DisableAnimator() {
    platform::GameObject& root = platform::SoldierParts::Root(gameObject());
    for (auto* animation : root.GetComponentsInChildren<platform::SoldierAnimation>(true)) {
        if (animation->animator.get() == &gameObject() || !animation->animator) animation->SetEnabled(false);
    }
}

void AIPlayer::PlayClip(const std::shared_ptr<const platform::AudioClip>& clip) {
    platform::AudioSource* source = _audioSource.get();
    if (!source || !source->isActiveAndEnabled()) return;
    source->SetLoop(false);
    source->SetClip(clip);
    source->Play();
}

} // namespace game
