/*
 * Shows the levels of the chosen map, the tips for a locked one and a recommended game at the
 * side. Awake builds one toggle per level and collects the map buttons; both lists are reused for
 * every map. Shortly after enabling, the stored map is sent out as a selection event, which comes
 * back through the map button and the menu as OnChooseMap, where the toggles are set. Watching a
 * rewarded video unlocks the map and sends the same chain round again.
 */
#include "menus/mapchoose/MapLevelPlane.h"

#include <algorithm>
#include <cmath>

#include "ads/AdCoordinator.h"
#include "ads/OpenStore.h"
#include "ads/promotion/AdHighlyRecommented.h"
#include "ads/promotion/PromotionGameManager.h"
#include "core/boot/LoadingOnces.h"
#include "core/config/GameConfig.h"
#include "core/config/GameConst.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/resources/ResourceManager.h"
#include "core/save/ArchiveData.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/UIMainController.h"
#include "core/ui/Widgets.h"
#include "core/util/GameUtility.h"
#include "menus/mapchoose/MapChooseBtn.h"
#include "menus/mapchoose/MapLevelToggle.h"
#include "online/BackendManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace game {
namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
} // namespace

void MapLevelPlane::Load(platform::Fields& f) {
    f.Get("_recommentedImg", _recommentedImg);
    f.Get("_recommentedImgBtn", _recommentedImgBtn);
}

void MapLevelPlane::Awake() {
    instance = this;
    _eachMapLevel = GameConfig::eachMapLevelCount;
    // The tip widgets are searched below this object. If it is missing they stay unset, which is
    // why ShowLockTips tests each one.
    if (platform::Transform* t = GameUtility::FindDeepChild(transform(), "LevelLockedTips")) {
        _lockTipsPlane = &t->gameObject();
        _silderFillAmount = FindChild<platform::Image>(*t, "Image_SilderFillAmount");
        _starTxtFillAmountNum = FindChild<platform::Text>(*t, "Text_FillAmount");
        _watchBtn = FindChild<platform::Button>(*t, "Button_WatchAds");
    }
    _mapLevelGrid = FindChild<platform::GridLayoutGroup>(transform(), "MapLevelGrid");
    _levelToggleGroup = _mapLevelGrid ? _mapLevelGrid->GetComponent<platform::ToggleGroup>() : nullptr;
    _mapButtonGrid = FindChild<platform::GridLayoutGroup>(transform(), "MapGrid");
    _mapContent = FindChild<platform::RectTransform>(transform(), "MapLevelContent");
    _leftContent = FindChild<platform::RectTransform>(transform(), "LeftContent");
    _moreGameBtn = FindChild<platform::Button>(transform(), "Button_MoreGame");
    _levelTogglePrefab = ResourceManager::GetInstance().GetMapLevelToggle();

    EventTriggerListener::OnClickAddListener(_moreGameBtn.get(), [this] { OnclickMoreGameBtn(); });
    EventTriggerListener::OnClickAddListener(_watchBtn.get(), [this] { OnClickWatchBtn(); });
    EventTriggerListener::OnClickAddListener(_recommentedImgBtn.get(), [this] { OnClickOpenBtn(); });
    // The more-games window comes with its own screen; until its template exists the button
    // would open nothing.
    if (_moreGameBtn)
        _moreGameBtn->gameObject().SetActive(ResourceManager::GetInstance().GetWindowPrefab(UIType::MoreGame) !=
                                             nullptr);

    // Needs the level count, the template, the grid and the toggle group, so it comes after all of
    // those lookups.
    CreateLevelToggles();
    if (_mapButtonGrid) {
        platform::Transform& grid = _mapButtonGrid->transform();
        for (int i = 0; i < grid.childCount(); ++i) {
            // The list follows the order of the grid's children, and SetMapGridPosition relies on
            // that order to scroll to a map. Children without a MapChooseBtn are left out and take
            // no index.
            if (auto* btn = grid.GetChild(i)->gameObject().GetComponent<MapChooseBtn>()) _mapList.emplace_back(btn);
        }
    }
}

void MapLevelPlane::CreateLevelToggles() {
    if (!_levelTogglePrefab || !_mapLevelGrid) {
        platform::Log::Error("the level panel needs the toggle template Map/Toggle_Map and the grid MapLevelGrid");
        return;
    }
    platform::Transform& grid = _mapLevelGrid->transform();
    // Levels count from 1 and the list from 0, so level 5 is found at index 4 as long as every
    // clone has its MapLevelToggle.
    for (int i = 1; i <= _eachMapLevel; ++i) {
        platform::GameObject* go = engine().Instantiate(*_levelTogglePrefab);
        if (!go) continue;
        if (auto* toggle = go->GetComponent<MapLevelToggle>()) {
            _mapLevelList.emplace_back(toggle);
            toggle->SetMapLevelIndex(i);
            go->SetName("Level" + std::to_string(i));
            if (toggle->_mapToggle) toggle->_mapToggle->SetGroup(_levelToggleGroup.get());
        }
        platform::Transform& t = go->transform();
        // Read before the parent changes, so the template's own x and y are kept while z is
        // flattened and the scale reset.
        const platform::Vector3 local = t.localPosition();
        t.SetParent(&grid, false);
        t.SetLocalPosition({local.x, local.y, 0});
        t.SetLocalScale({1, 1, 1});
    }
}

void MapLevelPlane::OnEnable() {
    // Hidden until ShowAdHighlyRecommented has a game to put in it.
    if (_recommentedImg) _recommentedImg->gameObject().SetActive(false);
    Bus().AddEventListener(EventStringEnum::OnHighlyRecommentedDataDownload, this,
                           &MapLevelPlane::ShowLeftContentPromotion);
    // The selection event reaches only those map buttons that have added their listeners, which
    // they do in their own OnEnable; hence the short wait.
    Invoke(
        [this] {
            DealMiddleContent();
            ApplyStoredMapChoice();
        },
        0.02f);
    ShowLeftContentPromotion();
}

void MapLevelPlane::OnDisable() {
    Bus().RemoveEventListener(EventStringEnum::OnHighlyRecommentedDataDownload, this,
                              &MapLevelPlane::ShowLeftContentPromotion);
}

void MapLevelPlane::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void MapLevelPlane::ApplyStoredMapChoice() {
    const std::string chosen = ArchiveData::GetInstance().GetChooseMapName();
    // A choice that was already applied is not sent again, so reopening the panel keeps the
    // current toggles and scroll position.
    if (chosen == _oldChooseMapName) return;
    _oldChooseMapName = chosen;
    if (chosen.empty()) {
        // With no stored choice the first map is selected, and OnChooseMap then stores its name.
        if (!_mapList.empty() && _mapList.front())
            Bus().TriggerEvent(EventStringEnum::OnSelectedMapChanged, _mapList.front()->Mapname());
        return;
    }
    for (std::size_t i = 0; i < _mapList.size(); ++i) {
        if (!_mapList[i] || _mapList[i]->Mapname() != chosen) continue;
        Bus().TriggerEvent(EventStringEnum::OnSelectedMapChanged, chosen);
        // Brings the chosen button into view, since the column may be longer than the screen.
        SetMapGridPosition(static_cast<int>(i));
    }
}

void MapLevelPlane::OnChooseMap(const std::string& mapName, int mapBgiLevel, bool isLocked) {
    platform::Log::Info("choose map " + mapName);
    // Hidden first and shown again at the end for a locked map, so tips from the previous map
    // don't linger.
    if (_lockTipsPlane) _lockTipsPlane->SetActive(false);
    ArchiveData::GetInstance().SetChooseMapName(mapName);
    GameConst::GetInstance().currentMapName = mapName;

    const int count = static_cast<int>(_mapLevelList.size());
    // One past the last level stands for a finished map. With 40 toggles, a stored level of 41 or
    // more becomes 41.
    const int reached = std::min(ArchiveData::GetInstance().GetMapLevel(mapName), count + 1);
    // -1 means no level was asked for. After playing level 7, the next-level flag gives 8 and the
    // retry flag gives 7; if both are set, retry wins because it is tested last. Each flag is
    // cleared once read, so choosing another map later falls back to the reached level.
    int preselect = -1;
    if (LoadingOnces* once = LoadingOnces::Instance.get()) {
        if (once->isToNextLevel) {
            preselect = std::min(once->currentLevel + 1, count + 1);
            once->isToNextLevel = false;
        }
        if (once->isRetryCurrentLevel) {
            preselect = once->currentLevel;
            once->isRetryCurrentLevel = false;
        }
    }

    // Four rows of levels show at a time: the second half of the grid for a level past 20.
    const bool secondHalf = preselect > 20 || (preselect == -1 && reached > 20);
    if (_mapLevelGrid) {
        if (auto* rt = _mapLevelGrid->GetComponent<platform::RectTransform>())
            rt->SetAnchoredPosition({0, secondHalf ? 494.0f : 0.0f});
    }

    const int target = preselect == -1 ? reached : preselect;
    for (int i = 1; i <= count; ++i) {
        MapLevelToggle* toggle = _mapLevelList[static_cast<std::size_t>(i - 1)].get();
        if (!toggle) continue;
        // For a target of count + 1 no toggle matches, so this loop switches none on.
        if (i == target) toggle->isOn(true);
        toggle->SetMapNowLevel(reached, mapBgiLevel);
    }
    // The group lets all toggles be off until a choice is applied, so that nothing but this
    // choice sets the level; from now on one level stays on.
    if (_levelToggleGroup) _levelToggleGroup->allowSwitchOff = false;

    if (isLocked) ShowLockTips(mapBgiLevel);
}

// A map opens at half the levels of all the maps before it. With 40 levels per map, map 3 has 80
// before it and needs 40; a sum of 30 fills the bar to 0.75 and reads "30/40".
void MapLevelPlane::ShowLockTips(int mapIndex) {
    const int sum = GameConst::GetInstance().DownMapIndexUnlockLevelNum(mapIndex);
    const int levels = GameConfig::eachMapLevelCount * (mapIndex - 1);
    if (_lockTipsPlane) _lockTipsPlane->SetActive(true);
    // Map 1 has no maps before it, so levels is 0 and the division has to be skipped.
    if (_silderFillAmount && levels > 0) _silderFillAmount->SetFillAmount(static_cast<float>(sum) / (levels * 0.5f));
    if (_starTxtFillAmountNum) _starTxtFillAmountNum->text = std::to_string(sum) + "/" + std::to_string(levels / 2);
    if (_watchBtn) _watchBtn->gameObject().SetActive(IsRewardVideoLoaded());
}

// Takes the position in _mapList, counted from 0, and not the map number: index 0 gives -30 and
// index 2 gives 350.
void MapLevelPlane::SetMapGridPosition(int mapIndex) {
    if (!_mapButtonGrid) return;
    if (auto* rt = _mapButtonGrid->GetComponent<platform::RectTransform>())
        rt->SetAnchoredPosition({0, mapIndex * 190.0f - 30.0f});
}

// Spreads the spare width of a wide screen, half to the left column and half to the gap on the
// right. For example, with a screen of 1600, left 400, middle 900 and an offset of -100, a is 100:
// the left column grows to 500 and the middle moves to -200.
void MapLevelPlane::DealMiddleContent() {
    if (_isChangedWidth || screenWidth <= _initScreenWidth || !_leftContent || !_mapContent) return;
    // The sums start from the unstretched left width, so a second pass would work from the wrong
    // base.
    _isChangedWidth = true;
    const float left = _leftContent->rect().width;
    const float middle = _mapContent->rect().width;
    const float margin = std::fabs(middleLevelToRightPixelUnit);
    const float a = (screenWidth - left - middle - margin) * 0.5f;
    _leftContent->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Horizontal,
                                            screenWidth - middle - a - margin);
    _mapContent->SetAnchoredPosition({middleLevelToRightPixelUnit - a, 0});
}

void MapLevelPlane::ShowLeftContentPromotion() {
    Invoke([this] { ShowAdHighlyRecommented(); }, 0.1f);
}

void MapLevelPlane::ShowAdHighlyRecommented() {
    const PromotionGameManager* promotions = PromotionGameManager::GetInstance();
    if (!promotions) return;
    const auto games = promotions->HighlyPromotionGameInfoList();
    // Must return before the pick, because games[index] needs at least one entry.
    if (games.empty()) return;
    if (_recommentedImg) _recommentedImg->gameObject().SetActive(true);
    std::vector<int> weights;
    // Pushed in the order of the games, so the picked index fits both lists.
    for (const auto& game : games) weights.push_back(game.showWeight);
    const int index = ShownIndexOr0(GetShowIndex(weights), games.size());
    platform::Log::Info("last show ShowAdHighlyRecommented    " + std::to_string(index));
    UpdateRecommentedMessage(games[static_cast<std::size_t>(index)]);
}

void MapLevelPlane::UpdateRecommentedMessage(const HighlyPromotionGameInfo& game) {
    // Kept for OnClickOpenBtn, so that a click opens the store page of the game whose picture is
    // showing. Until the first promotion it is empty and the click does nothing.
    adhrm = game;
    if (_recommentedImg) _recommentedImg->texture = game.highlyGameIconTexture;
}

int MapLevelPlane::GetShowIndex(const std::vector<int>& showWeights) { return WeightedShowIndex(showWeights); }

void MapLevelPlane::OnClickOpenBtn() {
    if (!adhrm) return;
    platform::Log::Info(adhrm->highlyGamePackageId);
    OpenStore::OpenProductPage(adhrm->highlyGamePackageId);
}

void MapLevelPlane::OnclickMoreGameBtn() {
    if (UIMainController* menu = UIMainController::GetInstance()) menu->HttpPush(UIType::MoreGame);
}

void MapLevelPlane::OnClickWatchBtn() {
    // Remembered at the click, because the current map could change before the video ends and the
    // unlock must go to the map it was watched for.
    _buyMapName = GameConst::GetInstance().currentMapName;
    AdCoordinator* ads = AdCoordinator::GetInstance();
    if (!ads) return;
    platform::Ref<MapLevelPlane> self(this);
    ads->ShowRewardVideo([self](bool success) {
        if (success && self) self->UnlockMap();
    });
}

void MapLevelPlane::UnlockMap() {
    if (BackendManager* backend = BackendManager::GetInstance())
        backend->TriggerCustomEvent(std::string(Analytics::unlockMapLevelPlane) + "_" + _buyMapName);
    // Stored before the event goes out, since the map buttons answer it by checking their locks
    // again. The selected one then announces its map, and OnChooseMap hides the tips if it is now
    // open.
    ArchiveData::GetInstance().SetIsUnLockedNum(_buyMapName, 1);
    Bus().TriggerEvent(EventStringEnum::OnUnlockMapByMoney);
}

} // namespace game
