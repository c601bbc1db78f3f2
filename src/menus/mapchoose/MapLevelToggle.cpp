/*
 * Paints one level cell as reached or locked, and records its number in GameConst's
 * currentMapLevel when it is switched on. Awake looks up the widgets that the painting writes to,
 * so painting before it has no effect. The level number must be set before isOn or SetMapNowLevel,
 * because both read it.
 */
#include "menus/mapchoose/MapLevelToggle.h"

#include <string>

#include "core/config/GameConst.h"
#include "core/ui/EventTriggerListener.h"
#include "core/util/GameUtility.h"
#include "platform/object/Fields.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace game {

void MapLevelToggle::Load(platform::Fields& f) {
    f.Get("_unlockLevelTxtColor", _unlockLevelTxtColor);
    f.Get("_lockedLevelTxtColor", _lockedLevelTxtColor);
    f.GetResource("_lockedBgSprite", _lockedBgSprite);
    f.GetResource("_unlockedBgSprite", _unlockedBgSprite);
    f.GetResource("_lockedStarSprite", _lockedStarSprite);
    f.GetResource("_unlockedStarSprite", _unlockedStarSprite);
    f.Get("_starImageList", _starImageList);
}

void MapLevelToggle::Awake() {
    _mapToggle = GetComponent<platform::Toggle>();
    _toggleBg = GameUtility::FindDeepChild<platform::Image>(transform(), "Image_BG");
    _starImg = GameUtility::FindDeepChild<platform::Image>(transform(), "Image_Star");
    _mapLevel = GameUtility::FindDeepChild<platform::Text>(transform(), "Text_Level");
    EventTriggerListener::OnToggleValueChangedListener(_mapToggle.get(), [this](bool on) { OnToggleValueChanged(on); });
}

// The level is written here as well as in the toggle's listener, so it is recorded even when the
// toggle is missing. Passing false leaves currentMapLevel as it was.
void MapLevelToggle::isOn(bool value) {
    if (value) GameConst::GetInstance().currentMapLevel = _mapLevelIndex;
    if (_mapToggle) _mapToggle->SetIsOn(value);
}

// With nowMapIndex 5 and mapLevel 2, level 5 reads "2-5" and can be tapped, while level 6 reads
// "2-6", is greyed and takes no input.
void MapLevelToggle::SetMapNowLevel(int nowMapIndex, int mapLevel) {
    const bool reached = _mapLevelIndex <= nowMapIndex;
    if (_mapLevel) {
        _mapLevel->color = reached ? _unlockLevelTxtColor : _lockedLevelTxtColor;
        _mapLevel->text = std::to_string(mapLevel) + "-" + std::to_string(_mapLevelIndex);
    }
    if (_toggleBg) _toggleBg->sprite = reached ? _unlockedBgSprite : _lockedBgSprite;
    if (_starImg) _starImg->sprite = reached ? _unlockedStarSprite : _lockedStarSprite;
    if (_mapToggle) _mapToggle->interactable = reached;
}

// Switching off is ignored, so the toggle losing the selection cannot overwrite the level stored
// by the one gaining it.
void MapLevelToggle::OnToggleValueChanged(bool on) {
    if (on) GameConst::GetInstance().currentMapLevel = _mapLevelIndex;
}

} // namespace game
