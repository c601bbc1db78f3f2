/*
 * Cycles one icon through the promoted games that the promotion manager hands out.
 * UpdateShowMessage asks for the next game, ChangeSprite puts it on screen and arms a timer, and
 * Update calls UpdateShowMessage again when the time is up. Enabling the icon also moves it on at
 * once. If no game was there yet, the icon-changed event starts the cycle; once a game is shown,
 * that event changes nothing.
 */
#include "ads/promotion/AdsPromotionIcon.h"

#include "ads/OpenStore.h"
#include "ads/promotion/BlingGif.h"
#include "ads/promotion/PromotionGameManager.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/Widgets.h"
#include "core/util/GameUtility.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace BrindleFramework::Services::Promotion {
namespace {
game::EventManager& Bus() { return game::EventDispatcher::GetInstance().GetEventManagerInstance(); }

void EnableIf(platform::Component* c, bool enabled) {
    if (c) c->SetEnabled(enabled);
}
} // namespace

void AdsPromotionIcon::Awake() {
    _iconImage = GetComponent<platform::Image>();
    if (platform::Transform* badge = transform().Find("Image_Ads"))
        _image_Ads = badge->gameObject().GetComponent<platform::Image>();
    _iconBtn = GetComponent<platform::Button>();
    _tween = GetComponent<platform::TweenAnimation>();
    // The parts start switched off and ChangeSprite turns them on once there is a game, so an
    // empty icon is neither seen nor tapped.
    game::SetShown(_image_Ads.get(), false);
    EnableIf(_tween.get(), false);
    EnableIf(_iconBtn.get(), false);
    EnableIf(_iconImage.get(), false);
    game::EventTriggerListener::OnClickAddListener(_iconBtn.get(), [this] { OnClickIconBtn(); });
}

void AdsPromotionIcon::OnEnable() {
    UpdateShowMessage();
    Bus().AddEventListener(game::EventStringEnum::OnCommonRecommentedIconChanged, this,
                           &AdsPromotionIcon::OnIconDownLoad);
}

void AdsPromotionIcon::OnDisable() {
    Bus().RemoveEventListener(game::EventStringEnum::OnCommonRecommentedIconChanged, this,
                              &AdsPromotionIcon::OnIconDownLoad);
}

void AdsPromotionIcon::Update() {
    if (_isStartTiming && engine().time().time >= _nextUpdateTime) {
        // Only ChangeSprite sets this again. When the manager has no next game, the current one
        // stays and the timer rests until the icon is next enabled.
        _isStartTiming = false;
        UpdateShowMessage();
    }
}

void AdsPromotionIcon::UpdateShowMessage() {
    game::PromotionGameManager* promotions = game::PromotionGameManager::GetInstance();
    if (!promotions) return;
    if (auto next = promotions->GetIconAdsMessageItem()) {
        _adsMessageItem = std::move(next);
        ChangeSprite();
    }
}

void AdsPromotionIcon::ChangeSprite() {
    if (!_adsMessageItem) return;
    if (_iconImage) {
        if (_adsMessageItem->commonGameIconTexture)
            _iconImage->sprite = game::GameUtility::TextureToSprite(*_adsMessageItem->commonGameIconTexture);
        _iconImage->SetEnabled(true);
    }
    game::SetShown(_image_Ads.get(), true);
    EnableIf(_iconBtn.get(), true);
    // With the default of 15, a game shown at 40 s is due for replacement at 55 s.
    _nextUpdateTime = static_cast<float>(engine().time().time) + _updateSpakeTime;
    _isStartTiming = true;
    if (_tween) {
        _tween->SetEnabled(true);
        // The same tween is replayed for each new game, so the icon is first set back to a small
        // scale.
        transform().SetLocalScale({0.3f, 0.3f, 0.3f});
        _tween->DORestart();
    }
    Invoke(
        [] {
            // Looked up when the delayed call runs, not when it is scheduled, so a sparkle
            // destroyed in between is not touched.
            if (game::BlingGif* sparkle = game::BlingGif::instance.get()) sparkle->BlingBling(true);
        },
        0.1f);
}

void AdsPromotionIcon::OnClickIconBtn() {
    if (_adsMessageItem) game::OpenStore::OpenProductPage(_adsMessageItem->commonGamePackageId, "Common");
}

void AdsPromotionIcon::OnIconDownLoad() {
    if (!_adsMessageItem) UpdateShowMessage();
}

} // namespace BrindleFramework::Services::Promotion
