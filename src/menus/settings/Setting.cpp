/*
 * Runs the settings window, which serves both the menus and a mission. Awake finds the widgets and
 * hooks the clicks; OnEnable decides which buttons the current scene needs and loads the stored
 * state into the switches. A click then passes the opposite of the cached flag to a change
 * handler, which updates the flag, stores it, tells whoever depends on it and repaints the switch.
 * Music and sound live in PlayerPrefs, crosshair and AI quality in ArchiveData, and the graphics
 * level has its own load and save functions. Navigation goes to whichever UI controller exists.
 */
#include "menus/settings/Setting.h"

#include <string>

#include "core/audio/AudioManager.h"
#include "core/boot/LoadingOnces.h"
#include "core/boot/LoadingScenesManager.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/resources/ResourceManager.h"
#include "core/save/ArchiveData.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/UIGameController.h"
#include "core/ui/UIMainController.h"
#include "core/ui/Widgets.h"
#include "core/util/GameUtility.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/resources/Sprite.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {
namespace {
// Passes a missing button on as a missing image, so the painting code has a single null check to
// make.
platform::Image* ImageOf(platform::Button* button) {
    return button ? button->GetComponent<platform::Image>() : nullptr;
}
} // namespace

void Setting::Load(platform::Fields& f) {
    f.GetResource("_onBgSprite", _onBgSprite);
    f.GetResource("_offBgSprite", _offBgSprite);
}

void Setting::Awake() {
    _btnClose = FindChild<platform::Button>(transform(), "Button_Close");
    _btnReloadGame = FindChild<platform::Button>(transform(), "Button_Reload");
    _btnMainInterFace = FindChild<platform::Button>(transform(), "Button_BackMainIn");
    _musicToggle = FindChild<platform::Button>(transform(), "Button_Music");
    _soundToggle = FindChild<platform::Button>(transform(), "Button_Sound");
    _moreGameBtn = FindChild<platform::Button>(transform(), "Button_MoreGame");
    _leaveGameBtn = FindChild<platform::Button>(transform(), "Button_QuitGame");
    _isOnToggleMark_Music = FindChildObject(transform(), "Checkmark_Music");
    _toggleBottom_Music = ImageOf(_musicToggle.get());
    _isOnToggleMark_Sound = FindChildObject(transform(), "Checkmark_Sound");
    _toggleBottom_Sound = ImageOf(_soundToggle.get());
    _crossHairToggle = FindChild<platform::Button>(transform(), "Button_CrossHair");
    _isOnToggleMark_CrossHair = FindChildObject(transform(), "Checkmark_CrossHair");
    _toggleBottom_CrossHair = ImageOf(_crossHairToggle.get());
    _aiQualityToggle = FindChild<platform::Button>(transform(), "Button_AIQuality");
    _isOnToggleMark_AIQuality = FindChildObject(transform(), "Checkmark_AIQuality");
    _toggleBottom_AIQuality = ImageOf(_aiQualityToggle.get());
    _versionTxt = FindChild<platform::Text>(transform(), "Text_Version");
    _controlsBtn = FindChild<platform::Button>(transform(), "Button_Controls");
    // The loop relies on the quality levels being numbered 0 to 2, in step with the array. The
    // widget's name is built from the level's own name, so renaming a level in NameOf also changes
    // which button is looked for.
    for (int i = 0; i < 3; ++i) {
        const auto level = static_cast<GraphicsQuality>(i);
        _qualityButtons[i] = FindChild<platform::Button>(transform(), "Button_Quality" + std::string(NameOf(level)));
        // The level is captured by value, so each button keeps its own and not the last one of the
        // loop.
        EventTriggerListener::OnClickAddListener(_qualityButtons[i].get(),
                                                 [this, level] { OnGraphicsQualityChanged(level); });
    }

    EventTriggerListener::OnClickAddListener(_btnClose.get(), [this] { OnClickCloseBtn(); });
    EventTriggerListener::OnClickAddListener(_btnReloadGame.get(), [this] { OnClickReloadBtn(); });
    EventTriggerListener::OnClickAddListener(_btnMainInterFace.get(), [this] { OnClickMainInterFaceBtn(); });
    EventTriggerListener::OnClickAddListener(_musicToggle.get(), [this] { OnClickMusicToggleBtn(); });
    EventTriggerListener::OnClickAddListener(_soundToggle.get(), [this] { OnClickSoundToggleBtn(); });
    // The flag is read when the click comes, so the handler gets the opposite of the state shown
    // then.
    EventTriggerListener::OnClickAddListener(_crossHairToggle.get(),
                                             [this] { OnCrossHairToggleChanged(!_isCrossHairOn); });
    EventTriggerListener::OnClickAddListener(_aiQualityToggle.get(),
                                             [this] { OnAIQualityToggleChanged(!_isHighAIQuality); });
    EventTriggerListener::OnClickAddListener(_moreGameBtn.get(), [this] { OnclickMoreGameBtn(); });
    EventTriggerListener::OnClickAddListener(_leaveGameBtn.get(), [this] { OnClickLeaveGame(); });
    EventTriggerListener::OnClickAddListener(_controlsBtn.get(), [this] { OnClickControlsBtn(); });
}

void Setting::OnEnable() {
    // A mission is recognised by its UI controller being present; the four buttons below follow
    // from this one test.
    const bool inGame = UIGameController::GetInstance() != nullptr;
    SetShown(_btnReloadGame.get(), inGame);
    SetShown(_btnMainInterFace.get(), inGame);
    // More games only where its window can open (its template comes with the promotions).
    SetShown(_moreGameBtn.get(), !inGame && ResourceManager::GetInstance().GetWindowPrefab(UIType::MoreGame));
    SetShown(_leaveGameBtn.get(), !inGame);
    if (_versionTxt) _versionTxt->text = engine().Get<platform::Application>().version;
    // A key that was never stored counts as on. Only the value 1 means on, so any other number
    // reads as off.
    _isMusicOn = platform::PlayerPrefs::GetInt("IsMusicOn", 1) == 1;
    _isSoundOn = platform::PlayerPrefs::GetInt("IsSoundOn", 1) == 1;
    UpdateButtonToggle(_isMusicOn, _isOnToggleMark_Music.get(), _toggleBottom_Music.get());
    UpdateButtonToggle(_isSoundOn, _isOnToggleMark_Sound.get(), _toggleBottom_Sound.get());
    const ArchiveData& archive = ArchiveData::GetInstance();
    _isCrossHairOn = archive.GetIsNeedCrossHair();
    _isHighAIQuality = archive.GetIsUseHighAIQuality();
    UpdateButtonToggle(_isCrossHairOn, _isOnToggleMark_CrossHair.get(), _toggleBottom_CrossHair.get());
    UpdateButtonToggle(_isHighAIQuality, _isOnToggleMark_AIQuality.get(), _toggleBottom_AIQuality.get());
    // Only lights the matching button; nothing is saved by opening the window.
    ShowGraphicsQuality(LoadGraphicsQuality(engine().Get<platform::Application>().qualityLevel));
}

// Shows a switch's state with the mark's position and the background's sprite: on puts the mark at
// x -26, off at x 26. The two parts are handled apart, so a switch lacking one still shows the
// other.
void Setting::UpdateButtonToggle(bool isOn, platform::GameObject* targetMark, platform::Image* targetBottomBg) {
    if (targetMark) {
        if (auto* rect = targetMark->GetComponent<platform::RectTransform>()) {
            rect->SetAnchoredPosition({isOn ? -26.0f : 26.0f, 0});
        }
    }
    if (targetBottomBg) targetBottomBg->sprite = isOn ? _onBgSprite : _offBgSprite;
}

void Setting::OnClickMusicToggleBtn() { OnMusicToggleChanged(!_isMusicOn); }
void Setting::OnClickSoundToggleBtn() { OnSoundToggleChanged(!_isSoundOn); }

// The preference and the audio manager are updated before the event goes out, so a listener that
// reads either one finds the new state. Without an audio manager the choice is still stored and
// announced.
void Setting::OnMusicToggleChanged(bool isOn) {
    _isMusicOn = isOn;
    platform::PlayerPrefs::SetInt("IsMusicOn", isOn ? 1 : 0);
    if (AudioManager::instance) AudioManager::instance->SetIsMusicVolumeOn(isOn);
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnVolumeChanged);
    UpdateButtonToggle(_isMusicOn, _isOnToggleMark_Music.get(), _toggleBottom_Music.get());
}

// Follows the same order as the music switch, with its own key, and raises the same event, so
// listeners can't tell from the event which of the two changed.
void Setting::OnSoundToggleChanged(bool isOn) {
    _isSoundOn = isOn;
    platform::PlayerPrefs::SetInt("IsSoundOn", isOn ? 1 : 0);
    if (AudioManager::instance) AudioManager::instance->SetIsSoundVolumeOn(isOn);
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnVolumeChanged);
    UpdateButtonToggle(_isSoundOn, _isOnToggleMark_Sound.get(), _toggleBottom_Sound.get());
}

void Setting::OnCrossHairToggleChanged(bool isOn) {
    _isCrossHairOn = isOn;
    ArchiveData::GetInstance().SetIsNeedCrossHair(isOn ? 1 : 0);
    // Called after the archive has the new value, so a repaint that reads it there is up to date.
    // The check is needed because calling an empty std::function throws, and no HUD has set it in
    // the menus.
    if (onCrossHairChanged) onCrossHairChanged();
    UpdateButtonToggle(_isCrossHairOn, _isOnToggleMark_CrossHair.get(), _toggleBottom_CrossHair.get());
}

void Setting::OnAIQualityToggleChanged(bool isOn) {
    _isHighAIQuality = isOn;
    ArchiveData::GetInstance().SetIsUseHighAIQuality(isOn ? 1 : 0);
    UpdateButtonToggle(_isHighAIQuality, _isOnToggleMark_AIQuality.get(), _toggleBottom_AIQuality.get());
}

void Setting::OnGraphicsQualityChanged(GraphicsQuality quality) {
    SaveGraphicsQuality(quality);
    ShowGraphicsQuality(quality);
}

// Repaints all three buttons, so the one lit before goes dark without being remembered: for a
// level numbered 1, the second button gets the on sprite and the first and third the off sprite.
void Setting::ShowGraphicsQuality(GraphicsQuality quality) {
    for (int i = 0; i < 3; ++i) {
        if (platform::Image* image = ImageOf(_qualityButtons[i].get())) {
            image->sprite = i == static_cast<int>(quality) ? _onBgSprite : _offBgSprite;
        }
    }
}

void Setting::OnclickMoreGameBtn() {
    // The menu's controller is asked first, so it wins if both exist. In the menus the window goes
    // through HttpPush, the call that also opens the quit confirmation, while a mission has it on
    // its ordinary stack.
    if (UIMainController* menu = UIMainController::GetInstance()) {
        menu->HttpPush(UIType::MoreGame);
    } else if (UIGameController* g = UIGameController::GetInstance()) {
        g->Push(UIType::MoreGame);
    }
}

// Pop names no window, so this relies on the settings window being the top one of its stack.
void Setting::OnClickCloseBtn() {
    if (UIMainController* menu = UIMainController::GetInstance()) {
        menu->Pop();
    } else if (UIGameController* g = UIGameController::GetInstance()) {
        g->Pop();
    }
}

void Setting::OnClickControlsBtn() {
    if (UIMainController* menu = UIMainController::GetInstance()) {
        // This one uses the ordinary Push in the menus too, matching the Pop that closes the
        // settings, so the controls window lies above this one.
        menu->Push(UIType::ControlsPlane);
    } else if (UIGameController* g = UIGameController::GetInstance()) {
        g->Push(UIType::ControlsPlane);
    }
}

void Setting::OnClickLeaveGame() {
    UIMainController* menu = UIMainController::GetInstance();
    if (!menu) return;
    // The settings window is taken off before the confirmation opens on the pop-up stack. After
    // the pop only the local pointer is used, so nothing here depends on this window's members any
    // more.
    menu->Pop();
    menu->HttpPush(UIType::QuitGame);
}

void Setting::OnClickMainInterFaceBtn() {
    // The flag has to be set before the load is asked for, so that it is in place when the start
    // scene comes up. A missing LoadingOnces doesn't stop the return to the menu.
    if (LoadingOnces::Instance) LoadingOnces::Instance->isShowAdsFromSettlement = true;
    LoadingScenesManager::GetInstance().LoadStartScene();
}

void Setting::OnClickReloadBtn() { LoadingScenesManager::GetInstance().ReloadNowScene(); }

} // namespace game
