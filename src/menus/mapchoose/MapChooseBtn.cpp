/*
 * Turns a click on a map button into a chosen map in two event steps. The click broadcasts the
 * button's name, each listening button compares it with its own, and the one that matches
 * announces its map together with its lock state. An unlock event enters at the second step, so
 * the selected map is announced again with its new state.
 */
#include "menus/mapchoose/MapChooseBtn.h"

#include "core/config/GameConst.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/Widgets.h"
#include "core/util/GameUtility.h"
#include "platform/object/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game {
namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
} // namespace

const std::string& MapChooseBtn::Mapname() const { return gameObject().name(); }

void MapChooseBtn::Load(platform::Fields& f) {
    f.GetAtLeast("mapIndex", mapIndex, 1);
    f.Get("lockedImg", lockedImg);
}

void MapChooseBtn::Awake() {
    _mapNameImg = GameUtility::FindDeepChild<platform::Image>(transform(), "MapName");
    _selectedImg = GameUtility::FindDeepChild<platform::Image>(transform(), "Image_Selected");
    _mapbtn = GetComponent<platform::Button>();
    _mapName = gameObject().name();
    EventTriggerListener::OnClickAddListener(_mapbtn.get(), [this] { OnClickMapBtn(); });
}

void MapChooseBtn::OnEnable() {
    // CheckIsLocked takes no argument, matching the unlock event, which carries no map name; each
    // enabled button therefore rechecks its own map.
    Bus().AddEventListener(EventStringEnum::OnUnlockMapByMoney, this, &MapChooseBtn::CheckIsLocked);
    Bus().AddEventListener(EventStringEnum::OnSelectedMapChanged, this, &MapChooseBtn::OnSelectedMapChanged);
}

void MapChooseBtn::OnDisable() {
    Bus().RemoveEventListener(EventStringEnum::OnUnlockMapByMoney, this, &MapChooseBtn::CheckIsLocked);
    Bus().RemoveEventListener(EventStringEnum::OnSelectedMapChanged, this, &MapChooseBtn::OnSelectedMapChanged);
}

void MapChooseBtn::OnClickMapBtn() { Bus().TriggerEvent(EventStringEnum::OnSelectedMapChanged, _mapName); }

void MapChooseBtn::OnSelectedMapChanged(const std::string& mapName) {
    // Also runs on the buttons that lost the selection, which is how their highlight goes out.
    _isSelected = mapName == _mapName;
    SetShown(_selectedImg.get(), _isSelected);
    CheckIsLocked();
}

void MapChooseBtn::CheckIsLocked() {
    _isLocked = GameConst::GetInstance().CheckIsLocked(mapIndex);
    SetShown(_mapNameImg.get(), !_isLocked);
    SetShown(lockedImg.get(), _isLocked);
    // _isSelected has to be set before this point, or the newly picked button would stay silent
    // and the level panel would keep the old map.
    if (_isSelected) Bus().TriggerEvent(EventStringEnum::OnChooseMap, _mapName, mapIndex, _isLocked);
}

} // namespace game
