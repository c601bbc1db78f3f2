#include "menus/MenusComponents.h"

#include "menus/luckdraw/LuckDraw.h"
#include "menus/luckdraw/LuckDrawItem.h"
#include "menus/luckdraw/LuckDrawPlane.h"
#include "menus/settings/QuitGame.h"
#include "menus/settings/SensivitySlider.h"
#include "menus/settings/Setting.h"
#include "menus/shop/RotateModel.h"
#include "menus/signin/SignInItem.h"
#include "menus/signin/SignInPlane.h"
#include "platform/object/ComponentRegistry.h"

namespace game {

void RegisterMenusComponents(platform::ComponentRegistry& registry) {
    registry.Register<Setting>("Setting");
    registry.Register<SensivitySlider>("SensivitySlider");
    registry.Register<QuitGame>("QuitGame");
    // daily sign-in and lucky draw
    registry.Register<SignInPlane>("SignInPlane");
    registry.Register<SignInItem>("SignInItem");
    registry.Register<LuckDrawPlane>("LuckDrawPlane");
    registry.Register<LuckDraw>("LuckDraw");
    registry.Register<LuckDrawItem>("LuckDrawItem");
    // The reward panels' 3D preview (the shop's component; registering a type twice is harmless).
    registry.Register<RotateModel>("RotateModel");
}

} // namespace game
