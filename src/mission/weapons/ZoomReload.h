#pragma once

#include "platform/kits/fps/Inventory.h"

namespace game {

// The player's inventory with the game's reload timing: each time ammunition is taken from a
// magazine that is already empty (the trigger pulled on nothing), the kit's auto-reload is tried
// after 0.3 s for an ordinary weapon, 1.3 s for a sniper weapon and 2.3 s for a sniper weapon
// looking through its scope (the mission manager's IsSniper and IsSniperZoom). Then the units
// are taken as the kit takes them, which asks the mission manager to reload when the magazine
// reaches 0.
//
// Data: the kit inventory's.
class ZoomReload : public platform::Inventory {
public:
    static constexpr float kReloadDelay = 0.3f;
    static constexpr float kSniperReloadDelay = 1.3f;
    static constexpr float kSniperZoomReloadDelay = 2.3f;

    // The wait before the auto-reload for an empty magazine, by the current weapon's kind.
    static float EmptyReloadDelay(bool isSniper, bool isSniperZoom);

    int RemoveLoaded(const platform::ItemDefinition& weapon, int units) override;
};

} // namespace game
