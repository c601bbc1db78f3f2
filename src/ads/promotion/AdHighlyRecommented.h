#pragma once

#include <optional>
#include <vector>

#include "ads/promotion/PromotionGameInfo.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/tween/Tween.h"

namespace platform {
class Button;
class RawImage;
} // namespace platform

namespace game {

// The map screen's full-screen popup of one highly recommended game, drawn by weight, with a
// gentle pulse and a button to its store page. It is offered once every "ShowInterval"
// finished missions, and once at the first opportunity of a run when the title data asks.
class AdHighlyRecommented : public platform::Component {
public:
    // --- widgets
    platform::Ref<platform::GameObject> _recommentedSonTrans; // "RecommentedSonTrans": shown and hidden
    platform::Ref<platform::GameObject> _animationLayerTrans; // "AnimationLayerTrans": the part that pulses
    platform::Ref<platform::RawImage> _recommentedImg;        // "Image_App": the game's picture
    platform::Ref<platform::Button> _closeBtn;                // "Button_Close"
    platform::Ref<platform::Button> _recommentedBgBtn;        // "Button_Bg": takes the touches behind
    platform::Ref<platform::Button> _openBtn;                 // "Button_DownLoad"
    platform::Ref<platform::Button> _selfAppBtn;              // the button on "Image_App"
    // --- state
    std::optional<HighlyPromotionGameInfo> adhrm; // the game shown
    platform::Tween _animationTweener;            // the running pulse

    void Awake() override;
    void Update() override; // the space key of a keyboard offers the popup
    void OnDisable() override;

    // Shows the popup when the missions since it was last offered reach the interval, or at
    // once with `isNoCheckPlayTimes`; otherwise hides it. Nothing happens with no game to offer.
    void CheckIsShowAdHighlyRecommented(bool isNoCheckPlayTimes);
    void ShowAdHighlyRecommented();
    void HideAdHighlyRecommented();
    // Hides the popup and opens the shown game's store page.
    void OnClickOpenBtn();
    // A draw by weight among the first 8 games; -1 when the draw falls beyond them or the weights
    // add up to nothing.
    static int GetShowIndex(const std::vector<HighlyPromotionGameInfo>& infoList);
};

// The index whose running sum of weights first reaches a uniform draw from 1 to the total,
// looking at the first 8 weights; -1 when none does (or the total is not positive).
int WeightedShowIndex(const std::vector<int>& weights);
// The same for a given draw.
int PickByWeight(const std::vector<int>& weights, long long draw);

// The index to show from a list of `count` games: `drawn` when it is one of them, else the first.
inline int ShownIndexOr0(int drawn, std::size_t count) {
    return drawn >= 0 && static_cast<std::size_t>(drawn) < count ? drawn : 0;
}

} // namespace game
