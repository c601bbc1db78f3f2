#include "mission/PlayerBulletScript.h"

#include <cstdint>
#include <sstream>
#include <vector>

#include "core/resources/ResourceManager.h"
#include "mission/AIPlayer.h"
#include "mission/BombHealth.h"
#include "mission/BulletTrack.h"
#include "mission/GameManager.h"
#include "mission/ShootEffectScript.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/kits/fps/CameraShake.h"
#include "platform/kits/fps/PlayerDamageHandler.h"
#include "platform/kits/ragdoll/BodyCollider.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ImpactMark.h"
#include "platform/render/RenderAccent.h"

namespace game {
namespace {

constexpr float kHitReactionForce = 1;
constexpr float kDeathForce = 10;
constexpr float kBarrelMinForce = 3;
constexpr float kBarrelMaxForce = 5;
constexpr float kEffectLifetime = 2;

// A layer mask from data: a number (signed or unsigned 32-bit) or "0x" hex text.
void ReadMask(platform::Fields& f, const char* key, int& out) {
    const nlohmann::json* v = f.Raw(key);
    if (!v) return;
    if (v->is_number_integer()) {
        const long long n = v->get<long long>();
        if (n < INT32_MIN || n > static_cast<long long>(UINT32_MAX)) f.Fail(key, "is not a 32-bit layer mask");
        out = static_cast<int>(static_cast<std::uint32_t>(n));
        return;
    }
    if (v->is_string()) {
        const std::string text = v->get<std::string>();
        try {
            std::size_t used = 0;
            const unsigned long n = std::stoul(text, &used, 0);
            if (used == text.size() && n <= UINT32_MAX) {
                out = static_cast<int>(static_cast<std::uint32_t>(n));
                return;
            }
        } catch (const std::exception&) {
        }
    }
    f.Fail(key, "expected a layer mask: a number or hex text such as \"0xd0fff3eb\"");
}

std::string FormatDamage(float damage) {
    std::ostringstream ss;
    ss << damage;
    return ss.str();
}

} // namespace

void PlayerBulletScript::Load(platform::Fields& f) {
    f.GetResource("_woodClip", _woodClip);
    f.GetResource("_ironClip", _ironClip);
    f.GetResource("_wallClip", _wallClip);
    f.Get("isAWM", isAWM);
    ReadMask(f, "_enemyBulletMask", _enemyBulletMask);
    ReadMask(f, "_playerBulletMask", _playerBulletMask);
    f.Get("isFromEnemy", isFromEnemy);
    f.Get("_woodTag", _woodTag);
    f.Get("_ironTag", _ironTag);
    f.Get("_iceWallTag", _iceWallTag);
    f.Get("_barrelTag", _barrelTag);
    f.GetAtLeast("damage", damage, 0);
    f.Get("isShotGun", isShotGun);
    f.GetAtLeast("damageSpace", damageSpace, 0);
    f.GetAbove("Range", Range, 0);
    f.GetAtLeast("_lifeTime", _lifeTime, 0);
    f.Get("_bulletTrack", _bulletTrack);
}

void PlayerBulletScript::Awake() {
    _audioSource = GetComponent<platform::AudioSource>();
    ResourceManager& resources = ResourceManager::GetInstance();
    _bulletHitWoodEffect = resources.WoodEffect();
    _bulletHitIronEffect = resources.IronEffect();
    _bulletHitBloodEffect = resources.BloodEffect();
    _bulletHitGroundEffect = resources.GroundEffect();
}

// --- one use of the bullet

void PlayerBulletScript::DoTryHit() {
    m_Transform = &transform();
    _startPosition = m_Transform->position();
    // The return is a delayed call, not a routine: it deactivates the bullet, which must not
    // happen from inside one of the bullet's own routines. It belongs to this use only.
    const unsigned use = ++uses_;
    Invoke([this, use] { ReturnToPool(use); }, _lifeTime);
    StartCoroutine(HitAtEndOfFrame());
}

void PlayerBulletScript::ReturnToPool(unsigned use) {
    if (use != uses_ || !gameObject().activeInHierarchy()) return;
    GameManager::DespawnOrDestroy(gameObject());
}

platform::Routine PlayerBulletScript::HitAtEndOfFrame() {
    co_await platform::WaitForEndOfFrame();
    TryHit();
}

void PlayerBulletScript::TryHit() {
    if (!m_Transform) m_Transform = &transform();
    m_Ray = {m_Transform->position(), m_Transform->forward()};
    LayerMask = isFromEnemy ? _enemyBulletMask : _playerBulletMask;
    if (platform::Physics::Raycast(engine(), m_Ray.origin, m_Ray.direction, m_Hit, Range, LayerMask) &&
        m_Hit.collider) {
        TrySpawnFX();
        return;
    }
    // A miss: the tracer runs into the distance, where the player looks for the player's own
    // shots; an enemy's missed shot keeps its own direction.
    platform::Vector3 away = m_Ray.direction;
    if (!isFromEnemy) {
        if (platform::GameObject* camera = engine().FindWithTag("MainCamera")) away = camera->transform().forward();
    }
    _endPositon = m_Ray.origin + away * kMissTracerLength;
    DrawTracer();
}

void PlayerBulletScript::TrySpawnFX() {
    _endPositon = m_Hit.point;
    DrawTracer();
    platform::GameObject& hitObject = m_Hit.collider->gameObject();
    platform::GameObject& root = hitObject.transform().root().gameObject();

    if (auto* player = root.GetComponent<platform::PlayerDamageHandler>()) {
        const float amount = damage * static_cast<float>(damageSpace);
        if (GameManager* manager = GameManager::Instance.get()) {
            manager->DamagePlayerHealth(amount);
        } else {
            player->Damage(amount);
        }
        if (auto* shake = root.GetComponentInChildren<platform::CameraShake>()) shake->Shake(kPlayerShake);
        return;
    }
    if (hitObject.GetComponent<platform::BodyCollider>()) {
        HitBodyPart(hitObject);
        return;
    }
    HitSurface(hitObject);
}

void PlayerBulletScript::HitBodyPart(platform::GameObject& partObject) {
    platform::BodyCollider& part = *partObject.GetComponent<platform::BodyCollider>();
    const float hitDamage =
        part.isHead() ? kHeadDamage : part.damageMultiplier * damage * static_cast<float>(damageSpace);
    platform::Log::Info(partObject.name() + "      " + FormatDamage(hitDamage));
    const std::vector<int> parts{part.index};

    platform::GameObject& root = partObject.transform().root().gameObject();
    AIPlayer* soldier = root.GetComponentInChildren<AIPlayer>(true);
    if (!soldier) {
        if (platform::RagdollManager* ragdoll = part.GetRagdollManager()) {
            soldier = ragdoll->gameObject().GetComponentInChildren<AIPlayer>(true);
        }
    }
    if (!soldier) {
        platform::Log::Error("body part " + partObject.path() + " belongs to no soldier (no AIPlayer under its root)");
        return;
    }
    if (soldier->IsAIDead()) return;

    const platform::Vector3 forward = m_Transform->forward();
    if (soldier->ApplyDamage(hitDamage) > 0 && !soldier->IsAIDead()) {
        soldier->ApplyRigidoll(parts, forward * kHitReactionForce, &part, false, isShotGun);
    } else {
        soldier->isHeadShot = part.isHead();
        soldier->SetIsAIDead(true);
        soldier->ApplyRigidoll(parts, forward * kDeathForce, &part, true, isShotGun);
    }
    if (_bulletHitBloodEffect) SpawnObj(_bulletHitBloodEffect, false);
    // Drawing only: the front end flashes the soldier it struck.
    if (auto* accent = soldier->gameObject().GetComponentInParent<platform::RenderAccent>()) accent->Flash();
}

void PlayerBulletScript::HitSurface(platform::GameObject& surface) {
    const std::string& tag = surface.tag();
    if (tag == _woodTag) {
        SpawnObj(_bulletHitWoodEffect, true, &tag);
        PlayClip(_woodClip);
    } else if (tag == _ironTag) {
        SpawnObj(_bulletHitIronEffect, true, &tag);
        PlayClip(_ironClip);
    } else if (tag == _iceWallTag) {
        SpawnObj(_bulletHitGroundEffect, true, &tag);
        PlayClip(_wallClip);
    } else if (tag == _barrelTag) {
        PlayClip(_ironClip);
        const platform::Vector3 force =
            m_Transform->forward() * engine().random().Range(kBarrelMinForce, kBarrelMaxForce);
        BombHealth* barrel = surface.GetComponent<BombHealth>();
        if (!barrel) barrel = surface.GetComponentInParent<BombHealth>();
        if (barrel) barrel->Damage(force, static_cast<int>(damage * static_cast<float>(damageSpace)));
    } else {
        SpawnObj(_bulletHitGroundEffect, true, &tag);
        PlayClip(_wallClip);
    }
}

// --- effects, tracer, sound

void PlayerBulletScript::SpawnObj(const platform::TemplateRef& effect, bool faceSurface,
                                  const std::string* surfaceTag) {
    if (!effect) return;
    platform::GameObject* fx = GameManager::SpawnOrInstantiate(engine(), *effect);
    if (!fx) return;
    platform::Transform& t = fx->transform();
    t.SetPosition(m_Hit.point);
    if (faceSurface) {
        t.LookAt(m_Hit.point - m_Hit.normal);
    } else {
        t.SetRotation(m_Transform->rotation());
    }
    if (auto* script = fx->GetComponent<ShootEffectScript>()) script->DesSpawn(kEffectLifetime);
    if (surfaceTag) {
        if (auto* mark = fx->GetComponent<platform::ImpactMark>()) mark->Strike(*surfaceTag);
    }
}

void PlayerBulletScript::DrawTracer() {
    if (!_bulletTrack) return;
    platform::GameObject* tracer = GameManager::SpawnOrInstantiate(engine(), *_bulletTrack);
    if (!tracer) return;
    if (auto* track = tracer->GetComponent<BulletTrack>()) {
        track->DoMove(_startPosition, _endPositon);
    } else {
        GameManager::DespawnOrDestroy(*tracer);
    }
}

void PlayerBulletScript::PlayClip(const std::shared_ptr<const platform::AudioClip>& clip) {
    if (!clip) return;
    if (platform::AudioSource* source = _audioSource.get(); source && source->isActiveAndEnabled())
        source->PlayOneShot(clip);
}

} // namespace game
