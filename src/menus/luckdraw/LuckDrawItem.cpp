/*
 * Draws one slot of the wheel as lit or unlit and plays the ending of a spin on the drawn slot.
 * LuckDraw calls SetIsSelected as the highlight moves; on the final step this also starts a timed
 * coroutine. When the blinking ends, the coroutine asks LuckDrawPlane to show the prize that was
 * granted when the spin began.
 */
#include "menus/luckdraw/LuckDrawItem.h"

#include "core/util/GameUtility.h"
#include "menus/luckdraw/LuckDrawPlane.h"
#include "platform/object/Fields.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"

namespace game {

void LuckDrawItem::Load(platform::Fields& f) {
    f.GetAtLeast("itemIndex", itemIndex, 0);
    f.GetAtLeast("drawWeight", drawWeight, 0);
    f.Get("_selectedColor", _selectedColor);
    f.Get("_normalColor", _normalColor);
    f.GetEnum("giftType", giftType, kSignInGiftTypeNames);
    f.GetAtLeast("rewardNum", rewardNum, 0);
    std::shared_ptr<const WeaponItem> weapon;
    f.GetResource("_rewardWeaponItem", weapon);
    // The records are shared with the inventory, which sets their `owned` flags.
    _rewardWeaponItem = std::const_pointer_cast<WeaponItem>(weapon);
}

void LuckDrawItem::Awake() {
    _normalBGImg = GetComponent<platform::Image>();
    _selectedImg = GameUtility::FindDeepChild<platform::Image>(transform(), "Image_SelectedFrame");
}

// Tests the weapon record alone, not giftType, so a slot without a record always stays in the
// draw.
bool LuckDrawItem::IsExcludedFromDraw() const { return _rewardWeaponItem && _rewardWeaponItem->owned; }

void LuckDrawItem::SetIsSelected(bool isSelected, bool isLuckDrawReslutChoose, bool isPlayAudio) {
    if (_selectedImg) _selectedImg->gameObject().SetActive(isSelected);
    if (_normalBGImg) _normalBGImg->color = isSelected ? _selectedColor : _normalColor;
    if (isPlayAudio && LuckDrawPlane::instance) LuckDrawPlane::instance->PlayLuckDrawAudioSources(false);
    _isLuckDrawReslutChoose = isLuckDrawReslutChoose;
    if (isLuckDrawReslutChoose) SetBlingBling();
}

void LuckDrawItem::SetBlingBling() {
    _blingBlingTimes = kBlingBlingTimes;
    // The slot is passed as a parameter because a coroutine keeps its parameters in its own frame,
    // while a capture would die with the temporary lambda.
    StartCoroutine([](LuckDrawItem* self) -> platform::Routine {
        while (true) {
            co_await platform::WaitForSeconds(kBlingBlingSeconds);
            --self->_blingBlingTimes;
            LuckDrawPlane* plane = LuckDrawPlane::instance.get();
            if (self->_blingBlingTimes == kBlingBlingTimes - 1 && plane) plane->PlayLuckDrawAudioSources(true);
            // The counter runs from 6: the wake-ups that leave 5, 4, 3, 2 and 1 flip the frame,
            // starting by hiding it, and the one that leaves 0, after about 1.2 s, opens the
            // panel. Without a frame image the count still runs, so the panel still comes.
            if (self->_blingBlingTimes >= 1) {
                if (self->_selectedImg) {
                    platform::GameObject& frame = self->_selectedImg->gameObject();
                    const bool wasShown = frame.activeSelf();
                    frame.SetActive(!wasShown);
                    if (self->_normalBGImg)
                        self->_normalBGImg->color = wasShown ? self->_selectedColor : self->_normalColor;
                }
                continue;
            }
            if (plane) plane->RecieveDayReward(self->giftType, self->rewardNum, true);
            // The last flip left the frame hidden, so the highlighted look is put back.
            if (self->_selectedImg) self->_selectedImg->gameObject().SetActive(true);
            if (self->_normalBGImg) self->_normalBGImg->color = self->_selectedColor;
            co_return;
        }
    }(this));
}

} // namespace game
