/*
 * Carries a spin from the button press to the slot where the highlight stops. The press spends the
 * free spin or a rewarded video, then StartLuckDraw picks the slot, has LuckDrawPlane grant the
 * prize and sets the phase flags. Update turns phase and speed into a distance per frame, and
 * Advance turns distance into single steps. The outcome is fixed before the first step, so the
 * animation only waits for the drawn slot to come round.
 */
#include "menus/luckdraw/LuckDraw.h"

#include <algorithm>

#include "ads/AdCoordinator.h"
#include "core/audio/AudioManager.h"
#include "core/save/ArchiveData.h"
#include "core/ui/EventTriggerListener.h"
#include "core/util/GameUtility.h"
#include "menus/luckdraw/LuckDrawItem.h"
#include "menus/luckdraw/LuckDrawPlane.h"
#include "online/BackendManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {
namespace {
constexpr const char* kLuckDrawEventSuffix = "_LuckDraw";

void ReportUsage(const std::string& name) {
    if (BackendManager* backend = BackendManager::GetInstance()) backend->TriggerCustomEvent(name);
}
} // namespace

// The bound of 0 matters to a spin: without acceleration the top speed could never be reached, and
// at a minimum speed of 0 the highlight would stand still short of the drawn slot.
void LuckDraw::Load(platform::Fields& f) {
    f.GetAtLeast("_maxContainMaxSpeedTime", _maxContainMaxSpeedTime, 0);
    f.GetAbove("_maxRotateSpeed", _maxRotateSpeed, 0);
    f.GetAbove("_minRotateSpeed", _minRotateSpeed, 0);
    f.GetAbove("_normalRoteSpeed", _normalRoteSpeed, 0);
    f.GetAbove("_addRotateSpeed", _addRotateSpeed, 0);
    f.GetAbove("_reduceRotateSpeed", _reduceRotateSpeed, 0);
}

void LuckDraw::Awake() {
    if (platform::Transform* t = GameUtility::FindDeepChild(transform(), "ItemParent")) _itemParent = &t->gameObject();
    _luckDrawStartBtn = GameUtility::FindDeepChild<platform::Button>(transform(), "Button_LuckDraw");
    if (_luckDrawStartBtn) {
        platform::Transform& btn = _luckDrawStartBtn->transform();
        _luckDrawBtnContentTxt = GameUtility::FindDeepChild<platform::Text>(btn, "Text_Content");
        if (platform::Transform* watch = GameUtility::FindDeepChild(btn, "Image_Watch"))
            _luckDrawBtnContentWatchImg = &watch->gameObject();
    }
    if (_itemParent) {
        for (LuckDrawItem* item : _itemParent->GetComponentsInChildren<LuckDrawItem>(true))
            _luckDrawItemList.emplace_back(item);
    }
    // A draw returns an itemIndex that is then used as a position in this list, so the order must
    // follow itemIndex, numbered 0, 1, 2 without gaps or repeats.
    std::stable_sort(_luckDrawItemList.begin(), _luckDrawItemList.end(),
                     [](const auto& a, const auto& b) { return a->itemIndex < b->itemIndex; });
    if (!_luckDrawItemList.empty()) _lastSelecteditem = _luckDrawItemList.front();
    EventTriggerListener::OnClickAddListener(_luckDrawStartBtn.get(), [this] { OnClickStartLuckDrawBtn(); });
}

void LuckDraw::OnEnable() { UpdateFreeLuckDrawBtnState(); }

void LuckDraw::OnClickStartLuckDrawBtn() {
    // The window stays locked until the reward panel shows, so presses are also refused during the
    // blinking, when IsSpinning is already false.
    if (LuckDrawPlane* plane = LuckDrawPlane::instance.get(); plane && !plane->IsCanChangedOrClosedLuckDrawPlane())
        return;
    if (LuckDrawPlane::IsCanFreeLuckDrawToday()) {
        // The day is stored first because UpdateFreeLuckDrawBtnState reads it back to swap the
        // caption for the video mark.
        SetFreeLuckDrawDay();
        StartLuckDraw();
        UpdateFreeLuckDrawBtnState();
        return;
    }
    if (IsRewardVideoLoaded()) {
        ReportUsage(std::string(Analytics::watchRewardVideoAds) + kLuckDrawEventSuffix);
        platform::Ref<LuckDraw> self = this;
        AdCoordinator::GetInstance()->ShowRewardVideo([self](bool rewarded) {
            // The video may end after the window has gone.
            if (!rewarded || !self) return;
            ReportUsage(std::string(Analytics::watchVideoAdsSuccess) + kLuckDrawEventSuffix);
            self->StartLuckDraw();
        });
        return;
    }
    GameUtility::CreateDoMoveTips("No Fill");
}

void LuckDraw::StartLuckDraw() {
    if (_luckDrawItemList.empty()) {
        platform::Log::Error("LuckDraw: the wheel has no prize slots under \"ItemParent\"");
        return;
    }
    LuckDrawPlane* plane = LuckDrawPlane::instance.get();
    if (plane) plane->_isCanChangeOrClosedLuckDrawPlane = false;
    _chooseLuckDrawItemIndex = GetLuckDrawItemIndex();
    if (_chooseLuckDrawItemIndex >= static_cast<int>(_luckDrawItemList.size())) {
        platform::Log::Error("LuckDraw: slot number " + std::to_string(_chooseLuckDrawItemIndex) +
                             " is beyond the ring's " + std::to_string(_luckDrawItemList.size()) +
                             " slots; the slot numbers must be 0, 1, 2 ...");
        _chooseLuckDrawItemIndex = 0;
    }
    // Must be set before the grant: for a weapon prize the window finds the weapon through this
    // field.
    _currentluckDrawItem = _luckDrawItemList[_chooseLuckDrawItemIndex];
    if (plane) plane->RecieveDayReward(_currentluckDrawItem->giftType, _currentluckDrawItem->rewardNum, false);

    _isNormalRotateSpeed = _isReduceRotateSpeed = _isMaxRotateSpeed = _isMinRotateSpeed = false;
    _isAddRotateSpeed = true;
    _middleRotateSpeed = _normalRoteSpeed;
    // Update moves this deadline on while the speed still rises, so the value set here counts only
    // when the starting speed is already at the top speed or above.
    _middleContainMaxSpeedTime = engine().time().time + _maxContainMaxSpeedTime;
    if (AudioManager::instance) AudioManager::instance->JustMuteGamingMusic(true);
}

void LuckDraw::SetNormalRotateState() {
    _isAddRotateSpeed = _isReduceRotateSpeed = _isMaxRotateSpeed = _isMinRotateSpeed = false;
    _isNormalRotateSpeed = true;
    _middleRotateSpeed = _normalRoteSpeed;
}

void LuckDraw::SetFreeLuckDrawDay() {
    ArchiveData::GetInstance().SetLastFreeLuckDrawDay(GameUtility::GetNowTime().Day());
}

// Recounted for each draw, because a weapon won earlier is now owned and its weight drops out.
int LuckDraw::GetTotalLuckDrawWeight() {
    _totalLuckDrawWeight = 0;
    for (const auto& item : _luckDrawItemList) {
        if (item && !item->IsExcludedFromDraw()) _totalLuckDrawWeight += item->drawWeight;
    }
    return _totalLuckDrawWeight;
}

// Walks a running sum of the weights until it passes r. Weights 5, 3 and 2 give a total of 10; r =
// 6 is not below 5 but is below 8, so the second slot wins. The loop must skip the same slots as
// GetTotalLuckDrawWeight, or sum and total would disagree.
int LuckDraw::GetLuckDrawItemIndex() {
    const int total = GetTotalLuckDrawWeight();
    const int r = engine().random().Range(0, total);
    int middleWeight = 0;
    for (const auto& item : _luckDrawItemList) {
        if (!item || item->IsExcludedFromDraw()) continue;
        middleWeight += item->drawWeight;
        if (r < middleWeight) {
            if (item->itemIndex == -1) break;
            return item->itemIndex;
        }
    }
    platform::Log::Error("choose Index = -1 : middleWeight " + std::to_string(middleWeight));
    return 0;
}

void LuckDraw::AddCurrentIndex() {
    ++_currentSelectedIndex;
    if (_currentSelectedIndex >= static_cast<int>(_luckDrawItemList.size())) _currentSelectedIndex = 0;
}

void LuckDraw::UpdateSelectedItemState(bool isCurrentIndex, bool isPlayAudio) {
    if (_luckDrawItemList.empty()) return;
    // The old slot is cleared before the new one is lit, so a ring of one slot stays lit. Clearing
    // passes no audio, which leaves one tick per step.
    if (_lastSelecteditem) _lastSelecteditem->SetIsSelected(false, false, false);
    const platform::Ref<LuckDrawItem>& current = _luckDrawItemList[_currentSelectedIndex];
    if (current) current->SetIsSelected(true, isCurrentIndex, isPlayAudio);
    _lastSelecteditem = current;
}

void LuckDraw::UpdateFreeLuckDrawBtnState() {
    const bool free = LuckDrawPlane::IsCanFreeLuckDrawToday();
    if (_luckDrawBtnContentTxt) _luckDrawBtnContentTxt->gameObject().SetActive(free);
    if (_luckDrawBtnContentWatchImg) _luckDrawBtnContentWatchImg->SetActive(!free);
}

// With the default settings the speed climbs from 1 to 5 in 4 s, holds for 3 s, falls back to 1 in
// 4 s and stays there until the drawn slot comes up. With no phase flag set, as after the stop,
// the highlight stands still.
void LuckDraw::Update() {
    const float dt = engine().time().deltaTime;
    const double now = engine().time().time;
    if (_isAddRotateSpeed) {
        const float distance = _middleRotateSpeed * dt;
        if (_middleRotateSpeed < _maxRotateSpeed) {
            _middleRotateSpeed = std::min(_middleRotateSpeed + _addRotateSpeed * dt, _maxRotateSpeed);
            _middleContainMaxSpeedTime = now + _maxContainMaxSpeedTime;
        } else {
            _isMaxRotateSpeed = true;
            if (now > _middleContainMaxSpeedTime) {
                _isAddRotateSpeed = false;
                _isReduceRotateSpeed = true;
            }
        }
        Advance(distance, true);
    } else if (_isReduceRotateSpeed) {
        const float distance = _middleRotateSpeed * dt;
        if (_middleRotateSpeed > _minRotateSpeed) {
            _middleRotateSpeed = std::max(_middleRotateSpeed - _reduceRotateSpeed * dt, _minRotateSpeed);
        } else {
            _isMinRotateSpeed = true;
        }
        Advance(distance, true);
    } else if (_isNormalRotateSpeed) {
        Advance(_normalRoteSpeed * dt, false);
    }
}

// A step is taken once the sum passes 1 and the excess is dropped, so a frame moves at most one
// slot and cannot jump over the drawn one. At 5 slots per second and 0.03 s frames each call adds
// 0.15; the seventh reaches 1.05 and steps.
void LuckDraw::Advance(float distance, bool isPlayAudio) {
    _middleSelectedIndex += distance;
    if (_middleSelectedIndex <= 1) return;
    _middleSelectedIndex = 0;
    AddCurrentIndex();
    const bool stops = _isReduceRotateSpeed && _isMinRotateSpeed && _currentSelectedIndex == _chooseLuckDrawItemIndex;
    // Ends the motion in Update; `stops` is worked out beforehand because it reads this flag.
    if (stops) _isReduceRotateSpeed = false;
    UpdateSelectedItemState(stops, isPlayAudio);
}

} // namespace game
