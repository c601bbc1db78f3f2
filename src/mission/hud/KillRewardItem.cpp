#include "mission/hud/KillRewardItem.h"

#include <string>

#include "core/boot/LoadingOnces.h"
#include "core/util/GameUtility.h"
#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace game {

void KillRewardItem::Load(platform::Fields& f) { f.Get("doMoveTime", doMoveTime); }

void KillRewardItem::Awake() {
    if (!_killRewardTxt) _killRewardTxt = GameUtility::FindDeepChild<platform::Text>(transform(), "Text_KillRewardNum");
}

void KillRewardItem::InitInfo(int coins) {
    if (!_killRewardTxt) _killRewardTxt = GameUtility::FindDeepChild<platform::Text>(transform(), "Text_KillRewardNum");
    if (_killRewardTxt) _killRewardTxt->text = "+" + std::to_string(coins) + "Coins";
    gameObject().SetActive(true);
    float height = LoadingOnces::Instance ? LoadingOnces::Instance->screenHeight : 0;
    if (height <= 0) height = static_cast<float>(engine().Get<platform::Screen>().height());
    platform::DOLocalMoveY(transform(), height * 0.5f + 100, doMoveTime)
        .SetEase(platform::Ease::Linear)
        .OnComplete([this] { engine().Destroy(&gameObject()); });
}

} // namespace game
