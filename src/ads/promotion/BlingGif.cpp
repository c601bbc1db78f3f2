/*
 * Plays a list of sprites as a looping animation on the component's own image. Awake loads the
 * frames once and hides the image, BlingBling switches the animation on or off, and Update steps
 * through the frames by time. BlingBling is reached through the event while the component is
 * enabled, or directly through `instance`.
 */
#include "ads/promotion/BlingGif.h"

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/DataError.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/Image.h"

namespace game {
namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
} // namespace

void BlingGif::Awake() {
    instance = this;
    _blingImage = GetComponent<platform::Image>();
    auto& resources = engine().resources();
    // The store lists a folder in name order.
    for (const std::string& item : resources.List("BlingBling/", platform::Sprite::kExtensions)) {
        try {
            // A frame that loads as null or throws DataError is left out, so the list holds no
            // null entries and the loop is just shorter.
            if (auto sprite = resources.Load<platform::Sprite>(item)) _gifSpriteList.push_back(std::move(sprite));
        } catch (const platform::DataError& e) {
            platform::Log::Error(e.what());
        }
    }
    if (_blingImage) _blingImage->SetEnabled(false);
}

void BlingGif::OnEnable() {
    _isDisable = false;
    Bus().AddEventListener(EventStringEnum::OnPromotionAdsOn, this, &BlingGif::BlingBling);
}

void BlingGif::OnDisable() {
    Bus().RemoveEventListener(EventStringEnum::OnPromotionAdsOn, this, &BlingGif::BlingBling);
    _isDisable = true;
}

void BlingGif::OnDestroy() {
    // A sparkle that woke later may have taken over `instance`; destroying the older one must not
    // clear it.
    if (instance.get() == this) instance.reset();
}

void BlingGif::BlingBling(bool isLoadOk) {
    // Refusing to run without frames is what lets Update index the list and take the remainder by
    // its size.
    _isBlingBling = isLoadOk && !_gifSpriteList.empty();
    if (_blingImage) _blingImage->SetEnabled(_isBlingBling);
}

void BlingGif::Update() {
    if (!_isBlingBling || !_blingImage || engine().time().time < _nextChangeTime) return;
    _blingImage->sprite = _gifSpriteList[static_cast<std::size_t>(_gifIndex)];
    _nextChangeTime = static_cast<float>(engine().time().time) + _eachWaitingTime;
    // Three frames run 0, 1, 2, 0. Switching off keeps the index, so the loop later resumes where
    // it stopped.
    _gifIndex = (_gifIndex + 1) % static_cast<int>(_gifSpriteList.size());
}

} // namespace game
