#pragma once

#include <string>

#include "core/inventory/SignInGiftType.h"
#include "platform/object/Object.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace platform

namespace game {

class RotateModel;

// The reward panel "RecieveReward" that the sign-in and the lucky draw share: it pops open
// (scale 0 to 1.3 in 0.3 s, then to 1 in 0.06 s) and cannot be closed before the pop is over.
// The window owning it wires "Button_CloseGift" to its own close handler.
class RecieveRewardPanel {
public:
    static constexpr float kGrowSeconds = 0.3f;
    static constexpr float kSettleSeconds = 0.06f;

    platform::Ref<platform::GameObject> _recievePlane;     // "RecieveReward"
    platform::Ref<platform::GameObject> _doAnimationTrans; // "DoAnimation": the part that pops
    platform::Ref<platform::GameObject> _recievedParticle; // "shanxian1": the shine shown once open
    platform::Ref<platform::Text> _recieveNumTxt;          // "Text_RecievedNum"
    platform::Ref<platform::Image> _recieveIconImg;        // "Image_CoinImg"
    platform::Ref<platform::Button> _closeRecievedBtn;     // "Button_CloseGift"
    platform::Ref<platform::GameObject> _closTipsTxt;      // "Text_Close" of the panel: the close hint
    platform::Ref<RotateModel> _modelRotateScript;         // "RotateModel": the 3D preview
    bool _isCanClosedRecievePlane = false;

    // Finds the panel's parts under the window.
    void Find(platform::Transform& window);
    void Hide();
    // Opens the panel: coins show the coin icon and "X<num>", grenades "X<num>" alone, a weapon
    // its name. Once open, the close hint and the shine show and coins sound.
    void Show(SignInGiftType giftType, int num, const std::string& name);
    // Hides the panel when it may close, then asks for an interstitial when the ad coordinator
    // has one ready. False (nothing done) while the panel is still opening.
    bool Close();
    // The 3D preview shows the named weapon ("Grenade" for grenades).
    void UpdateItemDisplay(const std::string& name);
};

} // namespace game
