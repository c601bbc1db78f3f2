#include "core/GameComponents.h"

#include "core/audio/AudioManager.h"
#include "core/audio/AudioVolumeRunTimeManager.h"
#include "core/audio/EnvironmentSoundEffect.h"
#include "core/boot/LoadingGame.h"
#include "core/boot/LoadingOnces.h"
#include "core/boot/Splash.h"
#include "core/config/Tips.h"
#include "core/ui/GameUIRoot.h"
#include "core/ui/UIAdaptation.h"
#include "core/ui/UIMainController.h"
#include "core/ui/UIStackButton.h"
#include "core/ui/UIWindowPanel.h"
#include "core/util/DelayDestroy.h"
#include "core/util/DoScaleAnimation.h"
#include "core/util/GameUtility.h"
#include "core/util/TextVerticalGradientTwoColor.h"
#include "menus/inventory/WeaponManager.h"
#include "menus/settings/QuitGame.h"
#include "menus/settings/SensivitySlider.h"
#include "menus/settings/Setting.h"
#include "mission/AIPlayer.h"
#include "mission/BombExplosion.h"
#include "mission/BombHealth.h"
#include "mission/BulletTrack.h"
#include "mission/C4Explosion.h"
#include "mission/C4Manage.h"
#include "mission/GameManager.h"
#include "mission/PlayerBulletScript.h"
#include "mission/RandomPlayerPosition.h"
#include "mission/ShootEffectScript.h"
#include "mission/hud/CrossHairHp.h"
#include "mission/hud/GamePlane.h"
#include "mission/hud/KillRewardItem.h"
#include "mission/hud/UIGameController.h"
#include "mission/input/ButtonIntoLookPad.h"
#include "mission/input/InputController.h"
#include "mission/input/KeyboardMouseInput.h"
#include "mission/input/LookController.h"
#include "mission/weapons/GrenadeNumDeal.h"
#include "mission/weapons/PickUpWeaponItem.h"
#include "mission/weapons/WeaponChooseInGame.h"
#include "mission/weapons/WeaponChooseItemInGame.h"
#include "mission/weapons/WeaponHandleControl.h"
#include "mission/weapons/ZoomReload.h"
#include "mission/zoom/WeaponZoom.h"
#include "mission/zoom/WeaponZoomBtn.h"
#include "mission/zoom/WeaponZoomSelected.h"
#include "platform/object/ComponentRegistry.h"

namespace game {

void RegisterGameComponents(platform::ComponentRegistry& registry) {
    registry.Register<LoadingOnces>("LoadingOnces");
    registry.Register<Splash>("Splash");
    registry.Register<LoadingGame>("LoadingGame");
    registry.Register<Tips>("Tips");
    registry.Register<GameUIRoot>("GameUIRoot");
    registry.Register<UIWindowPanel>("UIWindowPanel");
    registry.Register<UIMainController>("UIMainController");
    registry.Register<UIAdaptation>("UIAdaptation");
    registry.Register<UIStackButton>("UIStackButton");
    registry.Register<GameUtility>("GameUtility");
    registry.Register<DelayDestroy>("DelayDestroy");
    registry.Register<DestroyObj>("DestroyObj");
    registry.Register<DoScaleAnimation>("DoScaleAnimation");
    registry.Register<TextVerticalGradientTwoColor>("TextVerticalGradientTwoColor");
    registry.Register<UIGameController>("UIGameController");
    registry.Register<GamePlane>("GamePlane");
    registry.Register<CrossHairHp>("CrossHairHp");
    registry.Register<KillRewardItem>("KillRewardItem");
    registry.Register<ButtonIntoLookPad>("ButtonIntoLookPad");
    registry.Register<InputController>("InputController");
    registry.Register<KeyboardMouseInput>("KeyboardMouseInput");
    registry.Register<LookController>("LookController");
    registry.Register<GrenadeNumDeal>("GrenadeNumDeal");
    registry.Register<PickUpWeaponItem>("PickUpWeaponItem");
    registry.Register<WeaponChooseInGame>("WeaponChooseInGame");
    registry.Register<WeaponChooseItemInGame>("WeaponChooseItemInGame");
    registry.Register<WeaponHandleControl>("WeaponHandleControl");
    registry.Register<ZoomReload>("ZoomReload");
    registry.Register<WeaponZoom>("WeaponZoom");
    registry.Register<WeaponZoomBtn>("WeaponZoomBtn");
    registry.Register<WeaponZoomSelected>("WeaponZoomSelected");
    registry.Register<GameManager>("GameManager");
    registry.Register<RandomPlayerPosition>("RandomPlayerPosition");
    registry.Register<PlayerBulletScript>("PlayerBulletScript");
    registry.Register<BulletTrack>("BulletTrack");
    registry.Register<ShootEffectScript>("ShootEffectScript");
    registry.Register<AIPlayer>("AIPlayer");
    registry.Register<BombHealth>("BombHealth");
    registry.Register<BombExplosion>("BombExplosion");
    registry.Register<C4Manage>("C4Manage");
    registry.Register<C4Explosion>("C4Explosion");
    registry.Register<Setting>("Setting");
    registry.Register<SensivitySlider>("SensivitySlider");
    registry.Register<QuitGame>("QuitGame");
    registry.Register<AudioManager>("AudioManager");
    registry.Register<AudioVolumeRunTimeManager>("AudioVolumeRunTimeManager");
    registry.Register<EnvironmentSoundEffect>("EnvironmentSoundEffect");
    registry.Register<WeaponManager>("WeaponManager");
}

} // namespace game
