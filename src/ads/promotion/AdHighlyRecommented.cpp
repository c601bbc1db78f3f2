/*
 * Offers a popup of one promoted game, picked at random with heavier weights more likely.
 * CheckIsShowAdHighlyRecommented decides whether it is due, from a play count kept in LoadingOnces
 * and an interval held by BackendManager. ShowAdHighlyRecommented then draws a game and keeps a
 * copy in adhrm, which the click handler reads later. The draw has two halves, a random number and
 * a walk over the weights, so the walk can be run with a known number.
 */
#include "ads/promotion/AdHighlyRecommented.h"

#include <algorithm>
#include <limits>

#include "ads/OpenStore.h"
#include "ads/promotion/PromotionGameManager.h"
#include "core/boot/LoadingOnces.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/Widgets.h"
#include "online/BackendManager.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/time/Random.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"

namespace game {

int WeightedShowIndex(const std::vector<int>& weights) {
    long long total = 0;
    for (const int w : weights) total += w;
    if (total <= 0) return -1;
    // The sum is kept in 64 bits, then capped one below the largest int so that top + 1 still
    // fits.
    const int top = static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max() - 1));
    // Range leaves out its upper end, so the draw runs from 1 to top. It starts at 1 because a
    // draw of 0 would pick a leading game of weight 0.
    const int draw = platform::Engine::Current().random().Range(1, top + 1);
    platform::Log::Info("draw " + std::to_string(draw) + " of " + std::to_string(total));
    return PickByWeight(weights, draw);
}

int PickByWeight(const std::vector<int>& weights, long long draw) {
    long long running = 0;
    // Weights {2, 0, 3} give index 0 for draws 1 and 2 and index 2 for draws 3 to 5; the weight of
    // 0 is not picked. With ten weights of 1, draws 9 and 10 fall beyond the eight walked and give
    // -1.
    const std::size_t walked = std::min<std::size_t>(weights.size(), 8);
    for (std::size_t i = 0; i < walked; ++i) {
        running += weights[i];
        if (running >= draw) return static_cast<int>(i);
    }
    return -1;
}

int AdHighlyRecommented::GetShowIndex(const std::vector<HighlyPromotionGameInfo>& infoList) {
    std::vector<int> weights;
    for (const auto& info : infoList) weights.push_back(info.showWeight);
    return WeightedShowIndex(weights);
}

void AdHighlyRecommented::Awake() {
    _recommentedSonTrans = FindChildObject(transform(), "RecommentedSonTrans");
    if (_recommentedSonTrans) {
        platform::Transform& root = _recommentedSonTrans->transform();
        _animationLayerTrans = FindChildObject(root, "AnimationLayerTrans");
        _recommentedImg = FindChild<platform::RawImage>(root, "Image_App");
        if (_recommentedImg) _selfAppBtn = _recommentedImg->GetComponent<platform::Button>();
    }
    _closeBtn = FindChild<platform::Button>(transform(), "Button_Close");
    _recommentedBgBtn = FindChild<platform::Button>(transform(), "Button_Bg");
    _openBtn = FindChild<platform::Button>(transform(), "Button_DownLoad");
    EventTriggerListener::OnClickAddListener(_closeBtn.get(), [this] { HideAdHighlyRecommented(); });
    EventTriggerListener::OnClickAddListener(_openBtn.get(), [this] { OnClickOpenBtn(); });
    EventTriggerListener::OnClickAddListener(_selfAppBtn.get(), [this] { OnClickOpenBtn(); });
}

void AdHighlyRecommented::Update() {
    if (!engine().Get<platform::Input>().GetKeyDown("space")) return;
    // A blank typed into a text input is no request for the popup.
    platform::GameObject* selected = engine().Get<platform::EventSystem>().currentSelectedGameObject();
    const platform::InputField* field = selected ? selected->GetComponent<platform::InputField>() : nullptr;
    if (field && field->isFocused()) return;
    CheckIsShowAdHighlyRecommented(true);
}

// The pulse repeats without end, so it has to be killed when the component stops.
void AdHighlyRecommented::OnDisable() { _animationTweener.Kill(); }

void AdHighlyRecommented::CheckIsShowAdHighlyRecommented(bool isNoCheckPlayTimes) {
    PromotionGameManager* promotions = PromotionGameManager::GetInstance();
    const std::size_t offerable = promotions ? promotions->HighlyPromotionGameInfoList().size() : 0;
    platform::Log::Info("highly recommended games offerable: " + std::to_string(offerable));
    // Leaves before the play count is touched, so a popup that is due stays due until there is a
    // game to offer.
    if (offerable == 0) return;
    LoadingOnces* once = LoadingOnces::Instance.get();
    const BackendManager* backend = BackendManager::GetInstance();
    const int interval = backend ? backend->showInterval : 1;
    // Only a due popup resets the count; one forced by the flag before that leaves it as it is.
    // With an interval of 3 and no flag, counts 0 to 2 hide the popup, and 3 shows it and starts
    // again from 0.
    if (once && once->alreadyPlayTimes_AdHighly >= interval) {
        once->alreadyPlayTimes_AdHighly = 0;
        ShowAdHighlyRecommented();
    } else if (isNoCheckPlayTimes) {
        ShowAdHighlyRecommented();
    } else {
        HideAdHighlyRecommented();
    }
}

void AdHighlyRecommented::ShowAdHighlyRecommented() {
    PromotionGameManager* promotions = PromotionGameManager::GetInstance();
    if (!promotions) return;
    const auto games = promotions->HighlyPromotionGameInfoList();
    if (games.empty()) return;
    // A draw of -1 falls back to the first game, so a list whose weights are all 0 still shows
    // one.
    const int index = ShownIndexOr0(GetShowIndex(games), games.size());
    SetShown(_recommentedSonTrans.get(), true);
    adhrm = games[static_cast<std::size_t>(index)];
    platform::Log::Info("last show ShowAdHighlyRecommented    " + std::to_string(index));
    if (_recommentedImg) _recommentedImg->texture = adhrm->highlyGameIconTexture;
    _animationTweener.Kill();
    if (_animationLayerTrans) {
        platform::Transform& pulse = _animationLayerTrans->transform();
        // A pulse killed halfway leaves its scale behind; reset to 1, the new one swings between 1
        // and 0.97, half a second each way.
        pulse.SetLocalScale({1, 1, 1});
        _animationTweener = platform::DOScale(pulse, 0.97f, 0.5f)
                                .SetEase(platform::Ease::Linear)
                                .SetLoops(-1, platform::LoopType::Yoyo);
    }
}

void AdHighlyRecommented::HideAdHighlyRecommented() {
    _animationTweener.Kill();
    SetShown(_recommentedSonTrans.get(), false);
}

void AdHighlyRecommented::OnClickOpenBtn() {
    HideAdHighlyRecommented();
    // Hiding does not clear adhrm, so the game is still known here. "Highly" becomes the campaign
    // medium, which tells these visits from the icon's "Common".
    if (adhrm) OpenStore::OpenProductPage(adhrm->highlyGamePackageId, "Highly");
}

} // namespace game
