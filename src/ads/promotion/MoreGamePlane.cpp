/*
 * Fills a grid with one row per promoted game and keeps the ad banner in step with it. OnEnable
 * either fills the grid at once or asks the promotion manager to load, and the icon-changed event
 * then runs UpdateMoreGameItems. Each run starts over from the manager's current list but reuses
 * the rows made earlier. Closing goes through whichever window controller exists.
 */
#include "ads/promotion/MoreGamePlane.h"

#include <algorithm>

#include "ads/AdCoordinator.h"
#include "ads/promotion/MoreGameItem.h"
#include "ads/promotion/PromotionGameManager.h"
#include "core/boot/LoadingOnces.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/UIGameController.h"
#include "core/ui/UIMainController.h"
#include "core/ui/Widgets.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace BrindleFramework::Services::Promotion {
namespace {
game::EventManager& Bus() { return game::EventDispatcher::GetInstance().GetEventManagerInstance(); }
} // namespace

void MoreGamePlane::Awake() {
    Insatance = this;
    _moreGameItemPrefab = game::FindChildObject(transform(), "MoreGameItem");
    // The template is part of the panel itself, so it is hidden to keep it from showing as a row
    // of its own.
    game::SetShown(_moreGameItemPrefab.get(), false);
    _loadingTips = game::FindChild<platform::Image>(transform(), "Image_Loading");
    _closeBtn = game::FindChild<platform::Button>(transform(), "Button_Close");
    if (platform::Transform* grid = transform().Find("Scrollect/viewPoint/AdsGridLayOut"))
        _layOut = grid->gameObject().GetComponent<platform::GridLayoutGroup>();
    bgLeft = game::FindChild<platform::Image>(transform(), "Image_BG_Left");
    bgRight = game::FindChild<platform::Image>(transform(), "Image_BG_Right");
    game::EventTriggerListener::OnClickAddListener(_closeBtn.get(), [this] { OnClickCloseBtn(); });
}

void MoreGamePlane::OnEnable() {
    // Listening starts before the load below, so an icon event raised during that call is not
    // missed.
    Bus().AddEventListener(game::EventStringEnum::OnCommonRecommentedIconChanged, this,
                           &MoreGamePlane::UpdateMoreGameItems);
    // Must come before the fill: UpdateMoreGameItems hides the loading image again. With no games
    // yet, it stays until the first icon event.
    game::SetShown(_loadingTips.get(), true);
    if (game::PromotionGameManager* promotions = game::PromotionGameManager::GetInstance()) {
        if (!promotions->CommonPromotionGameInfoList().empty()) {
            UpdateMoreGameItems();
        } else {
            // Its icon events fill the panel.
            promotions->LocalLoadJsonData();
        }
    }
    const game::LoadingOnces* once = game::LoadingOnces::Instance.get();
    // A width of 0 means there is no screen size to use, and the background halves keep the size
    // they have.
    if (once && once->screenWidth != 0) UpdateMoreGameBgSize(once->screenWidth, once->screenHeight);
}

void MoreGamePlane::OnDisable() {
    Bus().RemoveEventListener(game::EventStringEnum::OnCommonRecommentedIconChanged, this,
                              &MoreGamePlane::UpdateMoreGameItems);
}

void MoreGamePlane::OnDestroy() {
    // Clears the shared reference only while it still points here, so a panel that woke later
    // keeps it.
    if (Insatance.get() == this) Insatance.reset();
}

void MoreGamePlane::UpdateMoreGameItems() {
    game::SetShown(_loadingTips.get(), false);
    std::vector<game::CommonPromotionGameInfo> games;
    if (game::PromotionGameManager* promotions = game::PromotionGameManager::GetInstance())
        games = promotions->GetMoreGameIconListWithOutSelf();
    // Lowest weight first, and equal weights keep the manager's order. Only the local list is
    // sorted.
    std::ranges::stable_sort(games, {}, &game::CommonPromotionGameInfo::showWeight);
    // Rows are switched off and emptied before the early return below, so an empty list leaves no
    // old game on screen.
    for (const auto& row : _moreGameItemList) {
        if (!row) continue;
        row->gameObject().SetActive(false);
        row->Clear();
    }
    game::AdCoordinator* ads = game::AdCoordinator::GetInstance();
    if (games.empty()) {
        if (ads && ads->IsBannerLoaded()) ads->ShowBanner();
        return;
    }
    if (ads) ads->HideBanner();
    if (!_moreGameItemPrefab || !_layOut) return;
    for (std::size_t i = 0; i < games.size(); ++i) {
        // Rows are added only when the list outgrows them. After five games, a list of three fills
        // rows 0 to 2 and leaves 3 and 4 switched off for later use.
        if (i == _moreGameItemList.size()) {
            platform::GameObject* copy = engine().Instantiate(*_moreGameItemPrefab);
            MoreGameItem* row = copy ? copy->GetComponent<MoreGameItem>() : nullptr;
            if (!row) return;
            platform::Transform& t = copy->transform();
            t.SetParent(&_layOut->transform(), false);
            t.SetLocalScale({1, 1, 1});
            t.SetLocalPosition({0, 0, 0});
            _moreGameItemList.emplace_back(row);
        }
        MoreGameItem* row = _moreGameItemList[i].get();
        if (!row) continue;
        // Activated before it is filled: the row finds its widgets in Awake, and filling it
        // earlier would store the game but have no icon or name to write to.
        row->gameObject().SetActive(true);
        row->UpdateMoreGameItem(games[i]);
    }
}

void MoreGamePlane::UpdateMoreGameBgSize(float width, float height) {
    for (platform::Image* half : {bgLeft.get(), bgRight.get()}) {
        // The two halves meet in the middle: a 1080 by 1920 screen gives each 540 by 1920.
        if (platform::RectTransform* rect = half ? half->rectTransform() : nullptr)
            rect->SetSizeDelta({width * 0.5f, height});
    }
}

void MoreGamePlane::OnClickCloseBtn() {
    game::AdCoordinator* ads = game::AdCoordinator::GetInstance();
    // The menu controller is tried first, then the in-game one, and the banner is hidden before
    // either pops its window. With neither, the panel just switches itself off and leaves the
    // banner alone.
    if (game::UIMainController* menu = game::UIMainController::GetInstance()) {
        if (ads) ads->HideBanner();
        menu->HttpPop();
    } else if (game::UIGameController* inGame = game::UIGameController::GetInstance()) {
        if (ads) ads->HideBanner();
        inGame->Pop();
    } else {
        gameObject().SetActive(false);
    }
}

} // namespace BrindleFramework::Services::Promotion
