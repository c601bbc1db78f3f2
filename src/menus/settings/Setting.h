#pragma once

#include <array>
#include <functional>
#include <memory>

#include "core/config/GraphicsQuality.h"
#include "core/ui/UIBaseWindow.h"

namespace platform {
class Button;
class Image;
class Sprite;
class Text;
} // namespace platform

namespace game {

// The settings window: music, sound, crosshair and enemy AI quality switches, the graphics
// quality (a button a level, the chosen one lit), and per scene
// either reload and back to the menu (in a mission) or more games and leave (in the menus).
class Setting : public UIBaseWindow {
public:
    // Set by the mission's HUD while it lives: repaints its crosshair after the switch changed.
    static inline std::function<void()> onCrossHairChanged;

    platform::Ref<platform::Button> _btnClose;
    platform::Ref<platform::Button> _btnReloadGame;
    platform::Ref<platform::Button> _btnMainInterFace;
    platform::Ref<platform::Button> _musicToggle;
    platform::Ref<platform::Button> _soundToggle;
    platform::Ref<platform::Button> _moreGameBtn;
    platform::Ref<platform::Button> _leaveGameBtn;
    platform::Ref<platform::GameObject> _isOnToggleMark_Music;
    platform::Ref<platform::Image> _toggleBottom_Music;
    platform::Ref<platform::GameObject> _isOnToggleMark_Sound;
    platform::Ref<platform::Image> _toggleBottom_Sound;
    platform::Ref<platform::Button> _crossHairToggle;              // "Button_CrossHair"
    platform::Ref<platform::GameObject> _isOnToggleMark_CrossHair; // "Checkmark_CrossHair"
    platform::Ref<platform::Image> _toggleBottom_CrossHair;
    platform::Ref<platform::Button> _aiQualityToggle;              // "Button_AIQuality"
    platform::Ref<platform::GameObject> _isOnToggleMark_AIQuality; // "Checkmark_AIQuality"
    platform::Ref<platform::Image> _toggleBottom_AIQuality;
    // "Button_QualityLow", "Button_QualityMedium", "Button_QualityHigh".
    std::array<platform::Ref<platform::Button>, 3> _qualityButtons;
    platform::Ref<platform::Text> _versionTxt;
    platform::Ref<platform::Button> _controlsBtn; // "Button_Controls": the key and button bindings
    bool _isMusicOn = true;
    bool _isSoundOn = true;
    bool _isCrossHairOn = false;
    bool _isHighAIQuality = false;
    std::shared_ptr<const platform::Sprite> _onBgSprite;
    std::shared_ptr<const platform::Sprite> _offBgSprite;

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;

    void UpdateButtonToggle(bool isOn, platform::GameObject* targetMark, platform::Image* targetBottomBg);
    void OnClickMusicToggleBtn();
    void OnClickSoundToggleBtn();
    void OnMusicToggleChanged(bool isOn);
    void OnSoundToggleChanged(bool isOn);
    // The HUD's crosshair and its assisted targeting ("IsNeedCrossHair").
    void OnCrossHairToggleChanged(bool isOn);
    // The enemies' AI quality ("HighAIQuality"); soldiers read it when they come.
    void OnAIQualityToggleChanged(bool isOn);
    // Stores the level; the front end draws by it from the next frame.
    void OnGraphicsQualityChanged(GraphicsQuality quality);
    void ShowGraphicsQuality(GraphicsQuality quality);
    void OnclickMoreGameBtn();
    void OnClickCloseBtn();
    // Opens the controls window over this one.
    void OnClickControlsBtn();
    void OnClickLeaveGame();
    void OnClickMainInterFaceBtn();
    void OnClickReloadBtn();
};

} // namespace game
