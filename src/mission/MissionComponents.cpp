#include "mission/MissionComponents.h"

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
#include "mission/input/ButtonIntoLookPad.h"
#include "mission/input/GamepadInput.h"
#include "mission/input/InputController.h"
#include "mission/input/KeyboardMouseInput.h"
#include "mission/input/LookController.h"
#include "mission/input/MouseLook.h"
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

void RegisterMissionComponents(platform::ComponentRegistry& registry) {
    registry.Register<GamePlane>("GamePlane");
    registry.Register<CrossHairHp>("CrossHairHp");
    registry.Register<KillRewardItem>("KillRewardItem");
    registry.Register<ButtonIntoLookPad>("ButtonIntoLookPad");
    registry.Register<GamepadInput>("GamepadInput");
    registry.Register<InputController>("InputController");
    registry.Register<KeyboardMouseInput>("KeyboardMouseInput");
    registry.Register<MouseLook>("MouseLook");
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
}

} // namespace game
