#include "mission/C4Manage.h"

#include <limits>

#include "core/config/GameConst.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/resources/ResourceManager.h"
#include "mission/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"

namespace game {
namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
} // namespace

void C4Manage::Load(platform::Fields& f) {
    f.GetAtLeast("minWaitTime", minWaitTime, 0);
    f.GetAtLeast("maxWaitTime", maxWaitTime, minWaitTime, "minWaitTime");
    f.Get("c4PointTag", c4PointTag);
}

void C4Manage::Awake() {
    _listParent.clear();
    for (platform::GameObject* point : engine().FindGameObjectsWithTag(c4PointTag)) _listParent.emplace_back(point);
    _c4ExplosionPrefab = ResourceManager::GetInstance().GetC4Explosion();
}

void C4Manage::OnEnable() {
    if (!_listParent.empty() && GameConst::GetInstance().currentMapLevel >= kMinChargeLevel) StartCoroutine(Planting());
    Bus().AddEventListener(EventStringEnum::OnGameStateChanged, this, &C4Manage::OnGameStateChanged);
}

void C4Manage::OnDisable() {
    Bus().RemoveEventListener(EventStringEnum::OnGameStateChanged, this, &C4Manage::OnGameStateChanged);
}

void C4Manage::OnGameStateChanged(GameState state) {
    if (state == GameState::GameEnd) StopAllCoroutines();
}

platform::Routine C4Manage::Planting() {
    for (;;) {
        co_await platform::WaitForSeconds(engine().random().Range(minWaitTime, maxWaitTime));
        const GameManager* manager = GameManager::Instance.get();
        if (!manager || manager->GetCurrentGameState() != GameState::GameEnd) PlantCharge();
    }
}

platform::GameObject* C4Manage::PlantCharge() {
    if (!_c4ExplosionPrefab) {
        platform::Log::Error("no charge template \"Game/C4/C4\"; no charge is planted");
        return nullptr;
    }
    platform::GameObject* point = NearestPointToPlayer();
    if (!point) return nullptr;
    platform::GameObject* charge = engine().Instantiate(*_c4ExplosionPrefab, &point->transform());
    if (!charge) return nullptr;
    platform::Transform& t = charge->transform();
    t.SetLocalPosition(platform::Vector3::zero());
    t.SetLocalScale(platform::Vector3::one());
    t.SetLocalRotation(platform::Quaternion::identity());
    return charge;
}

platform::GameObject* C4Manage::NearestPointToPlayer() const {
    platform::GameObject* player = nullptr;
    if (const GameManager* manager = GameManager::Instance.get()) player = manager->player();
    if (!player) player = engine().FindWithTag("Player");
    platform::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : _listParent) {
        platform::GameObject* point = ref.get();
        if (!point) continue;
        if (!player) return point;
        const float d =
            platform::Vector3::Distance(point->transform().position(), player->transform().root().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = point;
        }
    }
    return best;
}

} // namespace game
