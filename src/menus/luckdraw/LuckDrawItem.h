#pragma once

#include <memory>

#include "core/inventory/SignInGiftType.h"
#include "core/inventory/WeaponItem.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Image;
}

namespace game {

// One prize slot of the wheel. Its prize and weight are scene data.
//
// Data: { "type": "LuckDrawItem", "itemIndex": 0, "drawWeight": 5, "giftType": "Coin",
//         "rewardNum": 100, "_rewardWeaponItem": "Data/AWM", "_selectedColor": "#...",
//         "_normalColor": "#..." }
class LuckDrawItem : public platform::Component {
public:
    static constexpr int kBlingBlingTimes = 6;
    static constexpr float kBlingBlingSeconds = 0.2f;

    platform::Ref<platform::Image> _normalBGImg;               // the slot's own image
    platform::Ref<platform::Image> _selectedImg;               // "Image_SelectedFrame": highlight
    int itemIndex = 0;                                         // position in the ring, from 0
    int drawWeight = 5;                                        // weight in the draw
    platform::Color _selectedColor = platform::Color::white(); // background when highlighted
    platform::Color _normalColor = platform::Color::white();   // background otherwise
    SignInGiftType giftType = SignInGiftType::Coin;            // prize kind
    int rewardNum = 0;                                         // coins or grenades
    std::shared_ptr<WeaponItem> _rewardWeaponItem;             // the weapon of a weapon prize
    bool _isLuckDrawReslutChoose = false;                      // the slot is the drawn prize
    int _blingBlingTimes = kBlingBlingTimes;                   // blinks left

    void Load(platform::Fields& fields) override;
    void Awake() override;

    // Whether the draw leaves this slot out: a weapon prize the player already owns.
    bool IsExcludedFromDraw() const;
    // Highlights the slot or not (the tick sounds with `isPlayAudio`); as the drawn prize it
    // blinks, then shows the reward panel.
    void SetIsSelected(bool isSelected, bool isLuckDrawReslutChoose, bool isPlayAudio);
    // Six flips 0.2 s apart (the win sound at the first), then the reward panel.
    void SetBlingBling();
};

} // namespace game
