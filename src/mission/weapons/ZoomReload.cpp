#include "mission/weapons/ZoomReload.h"

#include "mission/GameManager.h"

namespace game {

float ZoomReload::EmptyReloadDelay(bool isSniper, bool isSniperZoom) {
    if (!isSniper) return kReloadDelay;
    return isSniperZoom ? kSniperZoomReloadDelay : kSniperReloadDelay;
}

int ZoomReload::RemoveLoaded(const platform::ItemDefinition& weapon, int units) {
    if (LoadedCount(weapon) <= 0) {
        const GameManager* manager = GameManager::Instance.get();
        ScheduleAutoReload(EmptyReloadDelay(manager && manager->IsSniper(), manager && manager->IsSniperZoom()));
    }
    return Inventory::RemoveLoaded(weapon, units);
}

} // namespace game
