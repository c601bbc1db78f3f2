#pragma once

#include <string>
#include <string_view>

#include "platform/kits/fps/Crosshair.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Camera;
class PlayerEventHub;
class Text;
} // namespace platform

namespace game {

// The health of the enemy under the crosshair, as "HP: 57%". The first-person kit's crosshair
// tells it which enemy collider is under the crosshair (as a listener below the crosshair, or
// through the crosshair's callbacks when it sits elsewhere); with none the label is hidden.
//
// Data: "nameLable" (object path of the text; default the text on its own object), "enemyMask"
// (layer mask, default layer 25 only), "AssistedTargetingRadius" (1).
class CrossHairHp : public platform::Component, public platform::ICrosshairListener {
public:
    static constexpr int kEnemyLayer = 25;

    platform::Ref<platform::Text> nameLable;
    int enemyMask = 1 << kEnemyLayer;
    float AssistedTargetingRadius = 1;
    platform::Ref<platform::Camera> m_PlayerCamera;
    platform::Ref<platform::PlayerEventHub> Player;
    bool m_Interacting = false;
    platform::Ref<platform::GameObject> m_CurrentTrackedEnemy; // the enemy collider's object, or none

    // Called by the crosshair's enemy check (nullptr: nothing under the crosshair).
    void SetTrackedEnemy(platform::GameObject* enemy) { m_CurrentTrackedEnemy = enemy; }
    void OnTrackedEnemyChanged(platform::Transform* enemy) override;
    // A percentage in "HP: {0:##}%" (or the label's own words for it, `format` with its "{0}"):
    // rounded, no decimals, and no digits at all for 0.
    static constexpr const char* kDefaultFormat = "HP: {0}%";
    static std::string FormatHp(float percent, std::string_view format = kDefaultFormat);

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    platform::Ref<platform::Crosshair> crosshair_; // the kit's crosshair this listens to
    unsigned long long crosshairHook_ = 0;
};

} // namespace game
