#include "mission/BulletTrack.h"

#include "mission/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/render/TrailRenderer.h"

namespace game {

void BulletTrack::Load(platform::Fields& f) {
    f.GetAbove("moveSpeed", moveSpeed, 0);
    f.GetAtLeast("destryTime", destryTime, 0);
}

void BulletTrack::DoMove(platform::Vector3 start, platform::Vector3 end) {
    _startPositon = start;
    _endPosition = end;
    transform().SetLocalScale(platform::Vector3::one());
    transform().SetPosition(start);
    direction = (end - start).normalized();
    if (auto* trail = GetComponent<platform::TrailRenderer>()) {
        trail->Clear();
        trail->emitting = true;
        trail->SetEnabled(true);
    }
    isCanDoMove = true;
    // A delayed call for this use only: the tracer may have gone back and come out again.
    const unsigned use = ++uses_;
    Invoke([this, use] { ReturnToPool(use); }, destryTime);
}

void BulletTrack::ReturnToPool(unsigned use) {
    if (use != uses_ || !gameObject().activeInHierarchy()) return;
    isCanDoMove = false;
    GameManager::DespawnOrDestroy(gameObject());
}

void BulletTrack::Update() {
    if (!isCanDoMove) return;
    const platform::Vector3 now =
        platform::Vector3::MoveTowards(transform().position(), _endPosition, moveSpeed * engine().time().deltaTime);
    transform().SetPosition(now);
    if (platform::Vector3::Distance(now, _endPosition) < kArrivalDistance) {
        ReturnToPool(uses_);
    }
}

} // namespace game
