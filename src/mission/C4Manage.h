#pragma once

#include <string>
#include <vector>

#include "mission/GameState.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Template.h"

namespace game {

// Plants timed charges on the highest levels (above 120): every minWaitTime to maxWaitTime
// seconds a charge appears at the plant point nearest to the player, until the mission ends.
//
// Data: "maxWaitTime" (20), "minWaitTime" (10), "c4PointTag" ("C4Point").
class C4Manage : public platform::Component {
public:
    static constexpr int kMinChargeLevel = 121; // the first level with charges

    std::vector<platform::Ref<platform::GameObject>> _listParent; // the plant points
    float maxWaitTime = 20;
    float minWaitTime = 10;
    std::string c4PointTag = "C4Point";
    platform::TemplateRef _c4ExplosionPrefab; // "Game/C4/C4"

    // Listener of "On_Game_State_Changed": the end of the mission stops the planting.
    void OnGameStateChanged(GameState state);
    // Plants one charge now at the point nearest to the player; returns it (nullptr when there
    // is no point or no charge template).
    platform::GameObject* PlantCharge();

    void Load(platform::Fields& fields) override;
    void Awake() override;     // finds the plant points and the charge template
    void OnEnable() override;  // starts planting on the levels that have charges; registers the listener
    void OnDisable() override; // removes it

private:
    platform::Routine Planting();
    platform::GameObject* NearestPointToPlayer() const;
};

} // namespace game
