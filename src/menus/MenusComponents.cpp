#include "menus/MenusComponents.h"

#include "menus/result/Settlement.h"
#include "menus/result/TryWeaponPlane.h"
#include "menus/settings/QuitGame.h"
#include "menus/settings/SensivitySlider.h"
#include "menus/settings/Setting.h"
#include "platform/object/ComponentRegistry.h"

namespace game {

void RegisterMenusComponents(platform::ComponentRegistry& registry) {
    registry.Register<Setting>("Setting");
    registry.Register<SensivitySlider>("SensivitySlider");
    registry.Register<QuitGame>("QuitGame");
    registry.Register<Settlement>("Settlement");
    registry.Register<TryWeaponPlane>("TryWeaponPlane");
}

} // namespace game
