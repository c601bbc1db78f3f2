/*
 * Drives one day card: it paints itself as collected, collectible or still to come, pulses, and
 * passes a click on to the sign-in window. Awake finds the widgets, and OnEnable fills the caption
 * and icon or starts the weapon cycle. InitReward supplies the day state that IsCollectibleNow
 * reads for both painting and clicks. A click does not repaint the card here, so InitReward must
 * be called again after collecting. OnDisable stops the pulse and clears its flag, so that it can
 * start afresh.
 */
#include "menus/signin/SignInItem.h"

#include <algorithm>
#include <array>

#include "core/boot/GameLanguage.h"
#include "core/boot/LoadingOnces.h"
#include "core/inventory/WeaponManager.h"
#include "core/resources/ResourceManager.h"
#include "core/ui/EventTriggerListener.h"
#include "core/util/GameUtility.h"
#include "menus/signin/SignInPlane.h"
#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/time/Routine.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {
namespace {
constexpr float kWeaponCycleSeconds = 0.3f;

// The n-th (1-based) character of a caption digit table; the number itself beyond the table.
template <size_t N>
std::string Numeral(const std::array<const char*, N>& table, int num) {
    return num >= 1 && num <= static_cast<int>(N) ? table[num - 1] : std::to_string(num);
}
} // namespace

void SignInItem::Load(platform::Fields& f) {
    f.Get("_noRecievedColor", _noRecievedColor);
    f.Get("_currentDayColor", _currentDayColor);
    f.Get("rewardNum", rewardNum);
    f.GetEnum("signInGiftType", signInGiftType, kSignInGiftTypeNames);
    f.GetAtLeast("rewardDay", rewardDay, 1);
    f.Get("isSpecialGunReward", isSpecialGunReward);
    f.Get("isNeedDoAnimation", isNeedDoAnimation);
    f.GetAbove("_doScaleDuration", _doScaleDuration, 0);
}

void SignInItem::Awake() {
    _rewardIconImg = GameUtility::FindDeepChild<platform::Image>(transform(), "Image_RewardImg");
    if (platform::Transform* t = GameUtility::FindDeepChild(transform(), "Image_AlreadyRecieved"))
        _alreadyRecievedImg = &t->gameObject();
    _todaySelectedFrame = GameUtility::FindDeepChild<platform::Image>(transform(), "Image_Selected");
    _signInBgImg = GetComponent<platform::Image>();
    _rewardNumTxt = GameUtility::FindDeepChild<platform::Text>(transform(), "Text_RewardNum");
    _rewardBtn = GetComponent<platform::Button>();
    _dayNumTxt = GameUtility::FindDeepChild<platform::Text>(transform(), "Text_DayNun");
    if (isSpecialGunReward) {
        _firstRewardShowImg = GameUtility::FindDeepChild<platform::RectTransform>(transform(), "GunItem");
        if (_firstRewardShowImg) {
            // The names Image_RewardImg and Text_RewardNum are also looked up on the whole card
            // above; starting at GunItem gives the ones inside it.
            _gunRewardImg =
                GameUtility::FindDeepChild<platform::Image>(_firstRewardShowImg->transform(), "Image_RewardImg");
            _gunRewardNameTxt =
                GameUtility::FindDeepChild<platform::Text>(_firstRewardShowImg->transform(), "Text_RewardNum");
        }
    }
    EventTriggerListener::OnClickAddListener(_rewardBtn.get(), [this] { OnClickRecievedBtn(); });
}

void SignInItem::OnEnable() {
    if (isNeedDoAnimation) DoAnimation();
    if (_dayNumTxt) _dayNumTxt->text = GetDayNumDifferent(rewardDay);
    if (isSpecialGunReward) {
        if (WeaponManager* manager = WeaponManager::Instance.get()) {
            // The inventory's own list, ordered for the card; the weapon grant walks it in this order.
            auto& list = manager->signInRewardWeaponList;
            std::stable_sort(list.begin(), list.end(),
                             [](const auto& a, const auto& b) { return a->signInRewardWakes < b->signInRewardWakes; });
            // A copy of the pointers, taken anew whenever the card is enabled; without a manager
            // the earlier copy is kept.
            _rewardWeaponItemList = list;
        }
        if (!_rewardWeaponItemList.empty()) {
            // The card is passed as an argument, not captured: the lambda is a temporary that is
            // gone after this statement, while a coroutine keeps its parameters in its own frame.
            // A captured pointer would be read from the destroyed lambda once the routine resumes.
            StartCoroutine([](SignInItem* self) -> platform::Routine {
                while (true) {
                    self->UpdateSpecialRewardPosition(self->_firstRewardShowImg.get());
                    co_await platform::WaitForSeconds(kWeaponCycleSeconds);
                }
            }(this));
        }
    } else if (_rewardIconImg) {
        _rewardIconImg->sprite = ResourceManager::GetInstance().GetSignInRewardIcon(signInGiftType);
        _rewardIconImg->SetNativeSize();
    }
}

void SignInItem::OnDisable() {
    // A pulse cut short by closing the window must not leave the card stuck mid-scale.
    platform::DOKill(transform());
    transform().SetLocalScale(platform::Vector3::one());
    // Otherwise just the last step of a pulse clears this; a killed pulse would leave it set and
    // DoAnimation would refuse to start again.
    _isPlayingDoAnimation = false;
}

void SignInItem::InitReward(int nexttRewardDay, bool isRecievedToday) {
    _nextRewardDay = nexttRewardDay;
    _isRecievedToday = isRecievedToday;
    // Needs both fields stored above. With next day 3 and nothing collected today, cards 1 and 2
    // are marked collected, card 3 is collectible and card 4 is neither; once today's is
    // collected, card 3 is marked too and no card is collectible.
    const bool collectibleNow = IsCollectibleNow();
    const bool collected = rewardDay < _nextRewardDay || (rewardDay == _nextRewardDay && _isRecievedToday);
    if (_alreadyRecievedImg) _alreadyRecievedImg->SetActive(collected);
    if (_todaySelectedFrame) _todaySelectedFrame->gameObject().SetActive(collectibleNow);
    // The weapon card's text is the weapon cycling there, not an amount.
    if (_rewardNumTxt && !isSpecialGunReward) _rewardNumTxt->text = std::to_string(rewardNum);
    if (_signInBgImg) _signInBgImg->color = collectibleNow ? _currentDayColor : _noRecievedColor;
    if (collectibleNow) DoAnimation();
}

bool SignInItem::IsCollectibleNow() const { return !_isRecievedToday && rewardDay == _nextRewardDay; }

void SignInItem::OnClickRecievedBtn() {
    // The button stays wired whatever the card's day, so clicks on other days are dropped here.
    if (!IsCollectibleNow()) return;
    if (SignInPlane* plane = SignInPlane::instance.get()) plane->RecieveDayReward(signInGiftType, rewardNum);
}

void SignInItem::DoAnimation() {
    if (_isPlayingDoAnimation) return;
    _isPlayingDoAnimation = true;
    platform::Transform& t = transform();
    const float d = _doScaleDuration;
    // Each step starts the next on completion: four steps of d seconds, 0.4 s at the default 0.1.
    // The flag stays up until the last one ends.
    platform::DOScale(t, 1.05f, d).SetEase(platform::Ease::Linear).OnComplete([this, &t, d] {
        platform::DOScale(t, 1.0f, d).SetEase(platform::Ease::Linear).OnComplete([this, &t, d] {
            platform::DOScale(t, 1.05f, d).SetEase(platform::Ease::Linear).OnComplete([this, &t, d] {
                platform::DOScale(t, 1.0f, d).SetEase(platform::Ease::Linear).OnComplete([this] {
                    _isPlayingDoAnimation = false;
                });
            });
        });
    });
}

void SignInItem::UpdateSpecialRewardPosition(platform::RectTransform* rt) {
    if (!rt || _rewardWeaponItemList.empty()) return;
    // shownIndex outlives a disable while the list is copied anew, so it may point past a shorter
    // list.
    if (shownIndex >= static_cast<int>(_rewardWeaponItemList.size())) shownIndex = 0;
    const WeaponItem& weapon = *_rewardWeaponItemList[shownIndex];
    if (_gunRewardImg) _gunRewardImg->sprite = weapon.WhiteGunSprite(engine().resources());
    if (_gunRewardNameTxt) _gunRewardNameTxt->text = weapon.TypeName();
    // Wraps: with three weapons, index 2 shows the last and the next call shows index 0.
    shownIndex = (shownIndex + 1) % static_cast<int>(_rewardWeaponItemList.size());
}

std::string SignInItem::GetDayNumDifferent(int num) { return GetDayNumDifferent(num, LoadingOnces::DisplayLanguage()); }

std::string SignInItem::GetDayNumDifferent(int num, GameLanguage language) {
    // The tables differ in length, so day 10 reads "第10天" in simplified and "第拾天" in traditional
    // characters.
    static constexpr std::array<const char*, 9> kSimplified = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    static constexpr std::array<const char*, 10> kTraditional = {"壹", "贰", "叁", "肆", "伍",
                                                                 "陆", "柒", "捌", "玖", "拾"};
    switch (language) {
    case GameLanguage::ChineseSimplified:
        return "第" + Numeral(kSimplified, num) + "天";
    case GameLanguage::ChineseTraditional:
        return "第" + Numeral(kTraditional, num) + "天";
    case GameLanguage::Japanese:
        return std::to_string(num) + "日目";
    case GameLanguage::Portuguese:
        return "DIA" + std::to_string(num);
    // English leaves the switch for the DAY caption below, as does a value without a case.
    case GameLanguage::English:
        break;
    }
    return "DAY" + std::to_string(num);
}

} // namespace game
