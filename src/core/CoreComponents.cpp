#include "core/CoreComponents.h"

#include "core/audio/AudioManager.h"
#include "core/audio/AudioVolumeRunTimeManager.h"
#include "core/audio/EnvironmentSoundEffect.h"
#include "core/boot/LoadingGame.h"
#include "core/boot/LoadingOnces.h"
#include "core/boot/Splash.h"
#include "core/config/Tips.h"
#include "core/inventory/WeaponManager.h"
#include "core/ui/GameUIRoot.h"
#include "core/ui/UIAdaptation.h"
#include "core/ui/UIGameController.h"
#include "core/ui/UIMainController.h"
#include "core/ui/UIStackButton.h"
#include "core/ui/UIWindowPanel.h"
#include "core/util/DelayDestroy.h"
#include "core/util/DoScaleAnimation.h"
#include "core/util/GameUtility.h"
#include "core/util/TextVerticalGradientTwoColor.h"
#include "platform/object/ComponentRegistry.h"

namespace game {

void RegisterCoreComponents(platform::ComponentRegistry& registry) {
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
    registry.Register<AudioManager>("AudioManager");
    registry.Register<AudioVolumeRunTimeManager>("AudioVolumeRunTimeManager");
    registry.Register<EnvironmentSoundEffect>("EnvironmentSoundEffect");
    registry.Register<WeaponManager>("WeaponManager");
}

} // namespace game
