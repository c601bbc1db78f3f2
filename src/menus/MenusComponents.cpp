#include "menus/MenusComponents.h"

#include "menus/coin/AssetCoin.h"
#include "menus/mapchoose/ArrowColor.h"
#include "menus/mapchoose/MapChooseBtn.h"
#include "menus/mapchoose/MapChoosePlane.h"
#include "menus/mapchoose/MapLevelPlane.h"
#include "menus/mapchoose/MapLevelToggle.h"
#include "menus/profile/ChangeHeadPlane.h"
#include "menus/profile/ChangeWeaponPlane.h"
#include "menus/profile/HeadIconItem.h"
#include "menus/profile/SelfProfile.h"
#include "menus/profile/WeaponItem_Profile.h"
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
    // The main menu, its map and level panel and the coin counter.
    registry.Register<MapChoosePlane>("MapChoosePlane");
    registry.Register<MapChooseBtn>("MapChooseBtn");
    registry.Register<ArrowColor>("ArrowColor");
    registry.Register<MapLevelPlane>("MapLevelPlane");
    registry.Register<MapLevelToggle>("MapLevelToggle");
    registry.Register<AssetCoin>("AssetCoin");
    registry.Register<SelfProfile>("SelfProfile");
    registry.Register<ChangeHeadPlane>("ChangeHeadPlane");
    registry.Register<HeadIconItem>("HeadIconItem");
    registry.Register<ChangeWeaponPlane>("ChangeWeaponPlane");
    registry.Register<WeaponItem_Profile>("WeaponItem_Profile");
    registry.Register<ShopPlane>("ShopPlane");
    registry.Register<RotateModel>("RotateModel");
}

} // namespace game
