#include "menus/MenusComponents.h"

#include "menus/coin/AssetCoin.h"
#include "menus/leaderboard/LeaderBoard.h"
#include "menus/leaderboard/LeaderBoardItem.h"
#include "menus/luckdraw/LuckDraw.h"
#include "menus/luckdraw/LuckDrawItem.h"
#include "menus/luckdraw/LuckDrawPlane.h"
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
#include "menus/result/Settlement.h"
#include "menus/result/TryWeaponPlane.h"
#include "menus/settings/ControlsPlane.h"
#include "menus/settings/MouseSettings.h"
#include "menus/settings/QuitGame.h"
#include "menus/settings/SensivitySlider.h"
#include "menus/settings/Setting.h"
#include "menus/shop/RotateModel.h"
#include "menus/shop/ShopPlane.h"
#include "menus/signin/SignInItem.h"
#include "menus/signin/SignInPlane.h"
#include "platform/object/ComponentRegistry.h"

namespace game {

void RegisterMenusComponents(platform::ComponentRegistry& registry) {
    // Settings and quit.
    registry.Register<Setting>("Setting");
    registry.Register<ControlsPlane>("ControlsPlane");
    registry.Register<SensivitySlider>("SensivitySlider");
    registry.Register<MouseSettings>("MouseSettings");
    registry.Register<QuitGame>("QuitGame");
    // The main menu, its map and level panel and the coin counter.
    registry.Register<MapChoosePlane>("MapChoosePlane");
    registry.Register<MapChooseBtn>("MapChooseBtn");
    registry.Register<ArrowColor>("ArrowColor");
    registry.Register<MapLevelPlane>("MapLevelPlane");
    registry.Register<MapLevelToggle>("MapLevelToggle");
    registry.Register<AssetCoin>("AssetCoin");
    // The profile.
    registry.Register<SelfProfile>("SelfProfile");
    registry.Register<ChangeHeadPlane>("ChangeHeadPlane");
    registry.Register<HeadIconItem>("HeadIconItem");
    registry.Register<ChangeWeaponPlane>("ChangeWeaponPlane");
    registry.Register<WeaponItem_Profile>("WeaponItem_Profile");
    // The shop and the 3D preview it shares with the reward panels.
    registry.Register<ShopPlane>("ShopPlane");
    registry.Register<RotateModel>("RotateModel");
    // The daily sign-in and the lucky draw.
    registry.Register<SignInPlane>("SignInPlane");
    registry.Register<SignInItem>("SignInItem");
    registry.Register<LuckDrawPlane>("LuckDrawPlane");
    registry.Register<LuckDraw>("LuckDraw");
    registry.Register<LuckDrawItem>("LuckDrawItem");
    // The mission's result.
    registry.Register<Settlement>("Settlement");
    registry.Register<TryWeaponPlane>("TryWeaponPlane");
    // The leaderboards.
    registry.Register<LeaderBoard>("LeaderBoard");
    registry.Register<LeaderBoardItem>("LeaderBoardItem");
}

} // namespace game
