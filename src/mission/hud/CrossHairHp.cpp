#include "mission/hud/CrossHairHp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "mission/AIPlayer.h"
#include "mission/hud/HudFormat.h"
#include "platform/engine/Engine.h"
#include "platform/kits/ai/SoldierAnimation.h"
#include "platform/kits/ai/SoldierHealth.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/kits/ragdoll/BodyCollider.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace game {
namespace {
// The soldier's health for a collider under the crosshair: a body part leads through its
// ragdoll's soldier to that soldier's root; anything else carries the health itself.
platform::SoldierHealth* HealthOf(platform::GameObject& tracked) {
    if (const auto* part = tracked.GetComponent<platform::BodyCollider>()) {
        const platform::RagdollManager* ragdoll = part->GetRagdollManager();
        const AIPlayer* soldier = ragdoll ? ragdoll->GetComponent<AIPlayer>() : nullptr;
        platform::GameObject* root = soldier ? soldier->AI_Player.get() : nullptr;
        return root ? root->GetComponent<platform::SoldierHealth>() : nullptr;
    }
    return tracked.GetComponent<platform::SoldierHealth>();
}
// The game's side of a soldier: the AIPlayer on the model its animation drives.
const AIPlayer* SoldierOf(const platform::SoldierHealth& health) {
    const auto* animation = health.GetComponent<platform::SoldierAnimation>();
    const platform::GameObject* model = animation ? animation->animator.get() : nullptr;
    if (!model) model = &health.gameObject();
    if (const auto* soldier = model->GetComponent<AIPlayer>()) return soldier;
    return model->GetComponentInChildren<AIPlayer>(true);
}
} // namespace

void CrossHairHp::Load(platform::Fields& f) {
    f.Get("nameLable", nameLable);
    f.Get("enemyMask", enemyMask);
    f.Get("AssistedTargetingRadius", AssistedTargetingRadius);
}

void CrossHairHp::Awake() {
    if (!nameLable) nameLable = GetComponent<platform::Text>();
    if (nameLable) nameLable->SetEnabled(false);
}

void CrossHairHp::Start() {
    m_PlayerCamera = platform::Camera::main();
    if (platform::GameObject* player = engine().FindWithTag("Player")) {
        Player = player->GetComponentInChildren<platform::PlayerEventHub>(true);
    }
    // A crosshair above this one tells it directly; one elsewhere (on the player's camera) is
    // listened to.
    platform::Crosshair* crosshair = gameObject().GetComponentInParent<platform::Crosshair>();
    if (!crosshair) crosshair = engine().FindObjectOfType<platform::Crosshair>();
    if (crosshair && !gameObject().GetComponentInParent<platform::Crosshair>()) {
        crosshair_ = crosshair;
        crosshairHook_ =
            crosshair->onTrackedEnemyChanged.Add([self = platform::Ref<CrossHairHp>(this)](platform::Transform* e) {
                if (CrossHairHp* hp = self.get()) hp->OnTrackedEnemyChanged(e);
            });
        OnTrackedEnemyChanged(crosshair->trackedEnemy());
    }
}

void CrossHairHp::OnDestroy() {
    if (platform::Crosshair* crosshair = crosshair_.get()) crosshair->onTrackedEnemyChanged.Remove(crosshairHook_);
}

void CrossHairHp::OnTrackedEnemyChanged(platform::Transform* enemy) {
    m_CurrentTrackedEnemy = enemy ? &enemy->gameObject() : nullptr;
}

std::string CrossHairHp::FormatHp(float percent, std::string_view format) {
    const long rounded = std::lround(percent);
    return FillFormat(format, rounded == 0 ? std::string() : std::to_string(rounded));
}

void CrossHairHp::Update() {
    platform::Text* label = nameLable.get();
    platform::GameObject* tracked = m_CurrentTrackedEnemy.get();
    if (!label) return;
    if (!tracked) {
        label->SetEnabled(false);
        return;
    }
    label->SetEnabled(true);
    const platform::SoldierHealth* health = HealthOf(*tracked);
    if (!health) {
        label->text = "";
        return;
    }
    const AIPlayer* soldier = SoldierOf(*health);
    const float full = soldier ? soldier->_maxAIHp : 0;
    const float percent = full > 0 ? std::max(health->health / full * 100, 0.0f) : 0;
    label->text = FormatHp(percent, LocalizedFormat(*label, kDefaultFormat));
}

} // namespace game
