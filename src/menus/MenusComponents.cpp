#include "menus/MenusComponents.h"

#include "menus/settings/QuitGame.h"
#include "menus/settings/SensivitySlider.h"
#include "menus/settings/Setting.h"
#include "menus/shop/RotateModel.h"
#include "menus/shop/ShopPlane.h"
#include "platform/object/ComponentRegistry.h"

namespace game {

void RegisterMenusComponents(platform::ComponentRegistry& registry) {
    registry.Register<Setting>("Setting");
    registry.Register<SensivitySlider>("SensivitySlider");
    registry.Register<QuitGame>("QuitGame");
    registry.Register<ShopPlane>("ShopPlane");
    registry.Register<RotateModel>("RotateModel");
}

} // namespace game
