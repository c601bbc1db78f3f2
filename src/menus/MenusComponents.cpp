#include "menus/MenusComponents.h"

#include "menus/profile/ChangeHeadPlane.h"
#include "menus/profile/ChangeWeaponPlane.h"
#include "menus/profile/HeadIconItem.h"
#include "menus/profile/SelfProfile.h"
#include "menus/profile/WeaponItem_Profile.h"
#include "menus/settings/QuitGame.h"
#include "menus/settings/SensivitySlider.h"
#include "menus/settings/Setting.h"
#include "platform/object/ComponentRegistry.h"

namespace game {

void RegisterMenusComponents(platform::ComponentRegistry& registry) {
    registry.Register<Setting>("Setting");
    registry.Register<SensivitySlider>("SensivitySlider");
    registry.Register<QuitGame>("QuitGame");
    registry.Register<SelfProfile>("SelfProfile");
    registry.Register<ChangeHeadPlane>("ChangeHeadPlane");
    registry.Register<HeadIconItem>("HeadIconItem");
    registry.Register<ChangeWeaponPlane>("ChangeWeaponPlane");
    registry.Register<WeaponItem_Profile>("WeaponItem_Profile");
}

} // namespace game
