#pragma once

#include "core/ui/UIBaseWindow.h"

namespace platform {
class Button;
class Image;
class InputField;
class Text;
} // namespace platform

namespace game {

class ChangeHeadPlane;
class ChangeWeaponPlane;

// The player's profile: head icon, back-end identifier, coins, the player's own leaderboard
// figures and the display name, which is handed to the back-end session when the window is
// closed or covered, if it is acceptable. Inside lie the info panel, the head picker and the
// weapons panel.
class SelfProfile : public UIBaseWindow {
public:
    static inline platform::Ref<SelfProfile> instance;

    // --- widgets, found by child name on creation
    platform::Ref<platform::Image> _selfHeadImg;             // "Image_SelfHead"
    platform::Ref<platform::Button> _changeHeadImgBtn;       // "Button_ChangeSelfHead"
    platform::Ref<platform::InputField> _nameInputField;     // "InputField_SelfNameInputField"
    platform::Ref<platform::Button> _closeBtn;               // "Button_Close"
    platform::Ref<platform::Text> _selfCoinNumTxt;           // "Text_SelfCoinNum"
    platform::Ref<platform::Text> _globalHeadShotRankTxt;    // "Text_GlobalHeadShotRank"
    platform::Ref<platform::Text> _globalKillNumTxt;         // "Text_GlobalKillNum"
    platform::Ref<platform::Text> _globalHeadShotTxt;        // "Text_GlobalHeadShotNum"
    platform::Ref<platform::Text> _inputFieldContentTip;     // "Text_InputTips", laid over the name
    platform::Ref<platform::Image> _inputFieldContentImgTip; // "Image_Tips", the blinking hint
    platform::Ref<platform::Text> _lengthTipsTxt;            // "Text_LengthTips", "length/limit"
    platform::Ref<platform::Text> _wrongTips;                // "Text_WrongTips"
    platform::Ref<platform::Text> _idTxt;                    // "Text_ID"
    platform::Ref<platform::GameObject> _selfInfoPlane;      // "SelfInfoPlane"
    platform::Ref<ChangeHeadPlane> _changeHeadPlane;         // "ChangeHeadPlane"
    platform::Ref<ChangeWeaponPlane> _changeWeaponPlane;     // "ChangeWeaponPlane"
    platform::Ref<platform::Button> _showWeaponsBtn;         // "Button_Weapons" on the info panel
    // --- state
    bool isForced = false; // the name field had the focus since the window was last opened

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Window hooks: closing the window or covering it confirms the name.
    void OnWindowEnable() override;
    void OnWindwoDisable() override;
    void OnWindowExit() override;

    // Fills the window afresh: info panel shown, the hint blinking until the name field's focus.
    void OnPlaneEnable();
    void UpdateSelfInfo();
    void OnValueChanged(const std::string& text);
    // The name has fewer than 3 characters or more than the field takes.
    bool IsWrongInput() const;
    void SureNameInput();
    // `num` in decimal when 1 or more, else "---".
    static void SetTxtContent(platform::Text* text, int num);
    void ShingTipsImg();
    void OnClickChangeHeadBtn();
    void OnClickShowWeaponsBtn();
    void OnClickCloseBtn();
    void ShowSelfInfoPlane();

private:
    void FitTipToField();
    platform::InvokeId blinkInvoke_ = 0; // the pending blink, 0 when none
};

} // namespace game
