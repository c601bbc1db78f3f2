#include "app/host/GameComponents.h"

#include "ads/AdsComponents.h"
#include "core/CoreComponents.h"
#include "menus/MenusComponents.h"
#include "mission/MissionComponents.h"
#include "online/OnlineComponents.h"
#include "platform/kits/KitComponents.h"

namespace host {

void RegisterGameComponents(platform::ComponentRegistry& registry) {
    platform::RegisterKitComponents(registry);
    game::RegisterCoreComponents(registry);
    game::RegisterOnlineComponents(registry);
    game::RegisterAdsComponents(registry);
    game::RegisterMenusComponents(registry);
    game::RegisterMissionComponents(registry);
}

} // namespace host
