#include "mission/hud/KillRewardItem.h"

#include <algorithm>
#include <string>

#include "core/boot/LoadingOnces.h"
#include "core/util/GameUtility.h"
#include "mission/hud/HudFormat.h"
#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace game {

void KillRewardItem::Load(platform::Fields& f) {
    f.Get("doMoveTime", doMoveTime);
    f.Get("fadeFromHeight", fadeFromHeight);
    f.Get("fadeToHeight", fadeToHeight);
}

void KillRewardItem::Awake() {
    if (!_killRewardTxt) _killRewardTxt = GameUtility::FindDeepChild<platform::Text>(transform(), "Text_KillRewardNum");
}

void KillRewardItem::InitInfo(int coins) {
    if (!_killRewardTxt) _killRewardTxt = GameUtility::FindDeepChild<platform::Text>(transform(), "Text_KillRewardNum");
    // Shown first: the text's LocalizedText puts its bare format back when it is enabled.
    gameObject().SetActive(true);
    if (_killRewardTxt)
        _killRewardTxt->text = FillFormat(LocalizedFormat(*_killRewardTxt, kDefaultFormat), std::to_string(coins));
    LateUpdate();
    float height = LoadingOnces::Instance ? LoadingOnces::Instance->screenHeight : 0;
    if (height <= 0) height = static_cast<float>(engine().Get<platform::Screen>().height());
    platform::DOLocalMoveY(transform(), height * 0.5f + 100, doMoveTime)
        .SetEase(platform::Ease::Linear)
        .OnComplete([this] { engine().Destroy(&gameObject()); });
}

float KillRewardItem::AlphaAt(float height) const {
    if (fadeToHeight <= fadeFromHeight) return 1;
    return std::clamp((fadeToHeight - height) / (fadeToHeight - fadeFromHeight), 0.0f, 1.0f);
}

void KillRewardItem::LateUpdate() {
    if (auto* group = GetComponent<platform::CanvasGroup>()) group->alpha = AlphaAt(transform().localPosition().y);
}

} // namespace game
