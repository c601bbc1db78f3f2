/*
 * Drives the main menu and passes data between the map buttons, the level panel and the window
 * controller. Awake finds the children and wires the clicks, Start begins the polling for rewarded
 * videos, and OnEnable subscribes to events and picks up what the last level left in LoadingOnces.
 * A map announced by a button arrives in OnChooseMapEvent, which forwards it to the level panel
 * and remembers its index for the play button. Play opens the panel on the first press and loads
 * the scene on the next one, if the map is unlocked.
 */
#include "menus/mapchoose/MapChoosePlane.h"

#include <algorithm>

#include "ads/AdCoordinator.h"
#include "ads/promotion/AdHighlyRecommented.h"
#include "ads/promotion/PromotionGameManager.h"
#include "core/audio/AudioManager.h"
#include "core/boot/LoadingGame.h"
#include "core/boot/LoadingOnces.h"
#include "core/config/GameConfig.h"
#include "core/config/GameConst.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/resources/ResourceManager.h"
#include "core/save/ArchiveData.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/UIMainController.h"
#include "core/ui/UIWindowManager.h"
#include "core/ui/Widgets.h"
#include "core/util/GameUtility.h"
#include "menus/luckdraw/LuckDrawPlane.h"
#include "menus/mapchoose/MapLevelPlane.h"
#include "menus/profile/SelfProfile.h"
#include "menus/shop/ShopPlane.h"
#include "online/BackendManager.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"
#include "platform/input/Input.h"
#include "platform/object/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {
namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
} // namespace

std::string VideoRewardTip(int amount) {
    const std::string n = std::to_string(amount);
    switch (LoadingOnces::DisplayLanguage()) {
    case GameLanguage::ChineseSimplified:
        return "你获得 " + n + "金币";
    case GameLanguage::ChineseTraditional:
        return "你獲得 " + n + "金幣";
    case GameLanguage::Japanese:
        return n + "コインを獲得しました";
    case GameLanguage::Portuguese:
        return "Você ganhou " + n + " moedas";
    default:
        return "You got " + n + " coins";
    }
}

void MapChoosePlane::Load(platform::Fields& f) {
    f.Get("_mapBtn", _mapBtn);
    f.Get("_playBtn", _playBtn);
    f.Get("_shopBtn", _shopBtn);
    f.Get("_rankBtn", _rankBtn);
    f.Get("_settingBtn", _settingBtn);
    f.Get("_videoRewardBtn", _videoRewardBtn);
    f.Get("_lobbyBtn", _lobbyBtn);
    f.Get("bottomGrid", bottomGrid);
    f.Get("_topPlane", _topPlane);
    f.Get("_bottomPlane", _bottomPlane);
    f.Get("_selfHeadImg", _selfHeadImg);
    f.Get("_selfNameTxt", _selfNameTxt);
    f.Get("_selfInfoBtn", _selfInfoBtn);
    f.Get("_countryBg", _countryBg);
}

void MapChoosePlane::Awake() {
    Instance = this;
    _blurryImg = GameUtility::FindDeepChild<platform::Image>(transform(), "Image_LevelBG");
    ChangeBlurryImgState(false);
    SetShown(_videoRewardBtn.get(), false);
    _mapLevelScr = GameUtility::FindDeepChild<MapLevelPlane>(transform(), "MapLevelChoose");
    adHighlyRecommentedPlane = GameUtility::FindDeepChild<AdHighlyRecommented>(transform(), "AdHighlyRecommented");
    // Has to follow the lookup of _mapLevelScr, since hiding works through that reference.
    HideMapChoosePlane();
    _signInBtn = GameUtility::FindDeepChild<platform::Button>(transform(), "Button_SignIn");
    _luckDrawBtn = GameUtility::FindDeepChild<platform::Button>(transform(), "Button_LuckDraw");
    // The leaderboards come with their own screen; until its template exists the button would
    // open nothing.
    SetShown(_rankBtn.get(), ResourceManager::GetInstance().GetWindowPrefab(UIType::LeaderBoard) != nullptr);

    EventTriggerListener::OnClickAddListener(_playBtn.get(), [this] { OnClickPlayBtn(); });
    EventTriggerListener::OnClickAddListener(_mapBtn.get(), [this] { OnClickMapBtn(); });
    EventTriggerListener::OnClickAddListener(_shopBtn.get(), [this] { OnClickShopBtn(); });
    EventTriggerListener::OnClickAddListener(_rankBtn.get(), [this] { OnClickRankBtn(); });
    EventTriggerListener::OnClickAddListener(_lobbyBtn.get(), [this] { OnClickLobbyBtn(); });
    EventTriggerListener::OnClickAddListener(_settingBtn.get(), [this] { OnClickSettingBtn(); });
    EventTriggerListener::OnClickAddListener(_videoRewardBtn.get(), [this] { OnClickVideoRewardBtn(); });
    EventTriggerListener::OnClickAddListener(_selfInfoBtn.get(), [this] { OnClickSelfInfoBtn(); });
    EventTriggerListener::OnClickAddListener(_signInBtn.get(), [this] { OnClickSignInBtn(); });
    EventTriggerListener::OnClickAddListener(_luckDrawBtn.get(), [this] { OnClickLuckDrawBtn(); });
}

void MapChoosePlane::Start() {
    // Starts the polling chain. AdsCheck schedules its own next run, so calling it from a second
    // place would add a second chain.
    AdsCheck();
    InitSelfInfo();
}

void MapChoosePlane::OnDestroy() {
    // A newer menu may already have put itself into Instance, and destroying the older one must
    // not clear that.
    if (Instance.get() == this) Instance.reset();
}

void MapChoosePlane::Update() {
    LoadingOnces* once = LoadingOnces::Instance.get();
    // A width of 0 means that LoadingOnces has no screen size yet, so the test repeats every frame
    // until there is one and isInitWidth then ends it.
    if (!isInitWidth && once && once->screenWidth != 0) {
        isInitWidth = true;
        // Five cells fill the bottom bar: a screen width of 1080 gives cells 216 wide.
        if (bottomGrid) bottomGrid->cellSize.x = once->screenWidth / 5;
        // ShowMapChoosePlane and OnChooseMapEvent hand this value on to the level panel, which
        // lays itself out by it.
        GameConfig::realScreenWidth = once->screenWidth;
    }
    if (engine().Get<platform::Input>().GetBackKeyDown()) {
        UIMainController* menu = UIMainController::GetInstance();
        // The back key is ignored while a scene loads, so the quit window can't open on top of the
        // loading window.
        if (menu && menu->GetCurrentUIType() != UIType::Loading && !IsBackKeyHeldByLuckDraw()) ShowQuitPlane();
    }
}

bool MapChoosePlane::IsBackKeyHeldByLuckDraw() const {
    // The lucky draw keeps the back key while a draw spins.
    const LuckDrawPlane* draw = LuckDrawPlane::instance.get();
    // The draw window counts when it exists, is active in the scene and refuses to be closed; an
    // inactive one leaves the key to the menu.
    return draw && draw->gameObject().activeInHierarchy() && !draw->IsCanChangedOrClosedLuckDrawPlane();
}

void MapChoosePlane::OnEnable() {
    // StartMission hides the bottom bar, so it is brought back each time the menu is enabled.
    Invoke([this] { SetShown(_bottomPlane.get(), true); }, 0.01f);
    Invoke([this] { PlayMenuMusic(); }, 0.5f);
    Bus().AddEventListener(EventStringEnum::OnChooseMap, this, &MapChoosePlane::OnChooseMapEvent);
    Bus().AddEventListener(EventStringEnum::OnSelfInfoChanged, this, &MapChoosePlane::InitSelfInfo);
    // The promotion data usually arrives after the menu opened.
    Bus().AddEventListener(EventStringEnum::OnHighlyRecommentedDataDownload, this,
                           &MapChoosePlane::ShowHighRecommentedOnEnable);
    LoadingOnces* once = LoadingOnces::Instance.get();
    // These flags say the player comes from a level and wants the next one or the same again. They
    // are left set here because MapLevelPlane::OnChooseMap still needs them to preselect the
    // level, and it clears them.
    if (once && (once->isToNextLevel || once->isRetryCurrentLevel)) ShowMapChoosePlane();
    // After a settlement the popup has to wait for the interstitial, so that case is left to
    // AfterSettlementAds.
    if (once && once->isFirstAppShowHighRecommented && !once->isShowAdsFromSettlement) ShowHighRecommentedOnEnable();
    Invoke([this] { AfterSettlementAds(); }, 0.1f);
}

// Shows the interstitial owed after a level and then offers the recommended game. Without an ad
// coordinator the offer is made at once.
void MapChoosePlane::AfterSettlementAds() {
    LoadingOnces* once = LoadingOnces::Instance.get();
    if (!once || !once->isShowAdsFromSettlement) return;
    // Cleared before the ad starts, so that enabling the menu again doesn't show a second
    // interstitial for the same settlement.
    once->isShowAdsFromSettlement = false;
    // The ad may end after this window is destroyed. The callback holds a Ref and tests it, and it
    // looks LoadingOnces up again instead of keeping the pointer from above.
    platform::Ref<MapChoosePlane> self(this);
    const auto offer = [self] {
        LoadingOnces* root = LoadingOnces::Instance.get();
        if (!self || !root) return;
        // While the first popup of the run is still due, it takes the place of the ordinary one,
        // and ShowHighRecommentedOnEnable does its own checks.
        if (root->isFirstAppShowHighRecommented) {
            self->ShowHighRecommentedOnEnable();
            return;
        }
        const BackendManager* backend = BackendManager::GetInstance();
        if (self->adHighlyRecommentedPlane && backend && backend->isHighlyRecommentedDataAlreadyDownload)
            self->adHighlyRecommentedPlane->CheckIsShowAdHighlyRecommented(false);
    };
    if (AdCoordinator* ads = AdCoordinator::GetInstance()) {
        ads->ShowInterstitial(offer);
    } else {
        offer();
    }
}

// Called when the menu is enabled, when the promotion data arrives and after the settlement ad, in
// whatever order these happen. A call that finds something missing returns with the flag still
// set, so a later call can try again.
void MapChoosePlane::ShowHighRecommentedOnEnable() {
    LoadingOnces* once = LoadingOnces::Instance.get();
    const BackendManager* backend = BackendManager::GetInstance();
    const PromotionGameManager* promotions = PromotionGameManager::GetInstance();
    UIMainController* menu = UIMainController::GetInstance();
    if (!once || !once->isFirstAppShowHighRecommented || !backend || !backend->isHighlyRecommentedDataAlreadyDownload ||
        !promotions || promotions->HighlyPromotionGameInfoList().empty() || !menu ||
        menu->GetCurrentUIType() == UIType::Loading)
        return;
    // Spent before the delayed popup runs, so that a second caller within the delay doesn't queue
    // it twice.
    once->isFirstAppShowHighRecommented = false;
    Invoke(
        [this] {
            if (adHighlyRecommentedPlane) adHighlyRecommentedPlane->CheckIsShowAdHighlyRecommented(true);
        },
        0.01f);
}

// Mirrors the three subscriptions of OnEnable; a listener added there needs its removal here, or
// each new enabling would add it once more.
void MapChoosePlane::OnDisable() {
    Bus().RemoveEventListener(EventStringEnum::OnChooseMap, this, &MapChoosePlane::OnChooseMapEvent);
    Bus().RemoveEventListener(EventStringEnum::OnSelfInfoChanged, this, &MapChoosePlane::InitSelfInfo);
    Bus().RemoveEventListener(EventStringEnum::OnHighlyRecommentedDataDownload, this,
                              &MapChoosePlane::ShowHighRecommentedOnEnable);
}

void MapChoosePlane::OnWindowEnter() { PlayMenuMusic(); }

void MapChoosePlane::PlayMenuMusic() {
    if (AudioManager::instance) AudioManager::instance->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
}

// Reads the panel's own active flag, which stays true even when a parent object is inactive.
bool MapChoosePlane::IsPanelShown() const { return _mapLevelScr && _mapLevelScr->gameObject().activeSelf(); }

void MapChoosePlane::ShowMapChoosePlane() {
    // Open windows are cleared even when the panel is already showing, so the map button also
    // works as a way back to it.
    if (UIMainController* menu = UIMainController::GetInstance()) menu->Clear();
    if (!_mapLevelScr || IsPanelShown()) return;
    // Set before the panel is activated, because its OnEnable schedules the layout that reads this
    // width.
    _mapLevelScr->screenWidth = GameConfig::realScreenWidth;
    _mapLevelScr->gameObject().SetActive(true);
    ChangeBlurryImgState(true);
}

// Leaves the blurry image alone; a caller that wants the plain menu back turns it off too, as
// OnClickLobbyBtn does.
void MapChoosePlane::HideMapChoosePlane() { SetShown(_mapLevelScr.get(), false); }

void MapChoosePlane::ChangeBlurryImgState(bool isShow) { SetShown(_blurryImg.get(), isShow); }

// Reached through the event from the selected MapChooseBtn. It fires for a fresh choice and again
// after an unlock, so it must cope with a panel that is already open.
void MapChoosePlane::OnChooseMapEvent(const std::string& mapName, int mapIndex, bool isLocked) {
    if (!_mapLevelScr) return;
    _mapLevelScr->screenWidth = GameConfig::realScreenWidth;
    _mapLevelScr->gameObject().SetActive(true);
    _mapLevelScr->OnChooseMap(mapName, mapIndex, isLocked);
    // OnClickPlayBtn checks the lock of this index, so it has to follow each announced map.
    _currentMapIndex = mapIndex;
}

void MapChoosePlane::ShowQuitPlane() {
    UIMainController* menu = UIMainController::GetInstance();
    if (!menu) return;
    // The stack is emptied first, so pressing back repeatedly doesn't pile up quit windows.
    menu->HttpClear();
    menu->HttpPush(UIType::QuitGame);
}

// Runs at start and whenever the player's info changes. Without a backend the picture and name
// stay as they are, while the flag is still updated because its code comes from the local archive.
void MapChoosePlane::InitSelfInfo() {
    if (BackendManager* backend = BackendManager::GetInstance()) {
        if (_selfHeadImg)
            _selfHeadImg->sprite = ResourceManager::GetInstance().GetHeadSprite(backend->GetHeadIconIndex(false));
        if (_selfNameTxt) _selfNameTxt->text = backend->GetSelfDisPlayName();
    }
    const std::string code = ArchiveData::GetInstance().GetSelfCountryCode();
    const auto& codes = ResourceManager::GetInstance().GetCountryCodeList();
    // A country code missing from the list has no flag to show, so the image is hidden instead of
    // keeping the last one.
    const bool known = std::find(codes.begin(), codes.end(), code) != codes.end();
    SetShown(_countryBg.get(), known);
    if (known && _countryBg) _countryBg->sprite = ResourceManager::GetInstance().GetPlayerCountryImg(code);
}

void MapChoosePlane::AdsCheck() {
    // Rescheduling itself makes this a poll: the reward button follows the ad state within
    // kAdsCheckPeriod, two seconds.
    Invoke([this] { AdsCheck(); }, kAdsCheckPeriod);
    SetShown(_videoRewardBtn.get(), IsRewardVideoLoaded());
}

void MapChoosePlane::OnClickPlayBtn() {
    if (!IsPanelShown()) {
        ShowMapChoosePlane();
        return;
    }
    // On a locked map the press does nothing here; the panel is already showing the unlock tips.
    if (!GameConst::GetInstance().CheckIsLocked(_currentMapIndex)) StartMission();
}

void MapChoosePlane::StartMission() {
    SetShown(_topPlane.get(), false);
    SetShown(_bottomPlane.get(), false);
    UIMainController* menu = UIMainController::GetInstance();
    if (!menu) return;
    // The loading window is pushed before it is fetched and used. From then on Update sees
    // UIType::Loading as the current window and ignores the back key.
    menu->Push(UIType::Loading);
    auto* loading = dynamic_cast<LoadingGame*>(UIWindowManager::GetInstance().GetWindow(UIType::Loading));
    // The coroutine is started on this menu, not on the loading window. If the window is missing
    // or of another class, the cast gives null and no scene is loaded.
    if (loading) StartCoroutine(loading->LoadScene(GameConst::GetInstance().GetSceneName()));
}

void MapChoosePlane::OnClickMapBtn() { ShowMapChoosePlane(); }

void MapChoosePlane::OnClickShopBtn() {
    // The panel belongs to the menu and not to the window stack, so pushing the shop wouldn't hide
    // it.
    HideMapChoosePlane();
    UIMainController* menu = UIMainController::GetInstance();
    if (!menu) return;
    menu->Push(UIType::ShopPlane);
    if (auto* shop = dynamic_cast<ShopPlane*>(UIWindowManager::GetInstance().GetWindow(UIType::ShopPlane))) {
        // Refreshes the items once the shop is up, so that they match the current state.
        shop->UpdateItemDisplay();
    }
}

void MapChoosePlane::OnClickRankBtn() {
    HideMapChoosePlane();
    if (UIMainController* menu = UIMainController::GetInstance()) menu->Push(UIType::LeaderBoard);
}

void MapChoosePlane::OnClickSettingBtn() {
    UIMainController* menu = UIMainController::GetInstance();
    if (!menu) return;
    menu->HttpClear();
    menu->Push(UIType::Setting);
}

void MapChoosePlane::OnClickSelfInfoBtn() {
    UIMainController* menu = UIMainController::GetInstance();
    if (!menu) return;
    menu->Push(UIType::SelfProfile);
    if (auto* profile = dynamic_cast<SelfProfile*>(UIWindowManager::GetInstance().GetWindow(UIType::SelfProfile))) {
        profile->OnPlaneEnable();
    }
}

void MapChoosePlane::OnClickSignInBtn() {
    if (UIMainController* menu = UIMainController::GetInstance()) menu->HttpPush(UIType::SignInPlane);
}

void MapChoosePlane::OnClickLuckDrawBtn() {
    if (UIMainController* menu = UIMainController::GetInstance()) menu->HttpPush(UIType::LuckDrawPlane);
}

// Returns to the bare menu: blurry image off, panel hidden, windows cleared.
void MapChoosePlane::OnClickLobbyBtn() {
    ChangeBlurryImgState(false);
    HideMapChoosePlane();
    if (UIMainController* menu = UIMainController::GetInstance()) menu->Clear();
}

void MapChoosePlane::OnClickVideoRewardBtn() {
    AdCoordinator* ads = AdCoordinator::GetInstance();
    // The button's visibility can be up to two seconds old, so the ad is checked again at the
    // click.
    if (!ads || !ads->IsRewardVideoLoaded()) return;
    platform::Ref<MapChoosePlane> self(this);
    ads->ShowRewardVideo([self](bool success) {
        if (!self) return;
        if (!success) {
            // The button goes away after a failed video; the next AdsCheck shows it again if one
            // is loaded.
            SetShown(self->_videoRewardBtn.get(), false);
            return;
        }
        if (BackendManager* backend = BackendManager::GetInstance())
            backend->TriggerCustomEvent(std::string(Analytics::watchVideoAdsSuccess) + "_MainInterface");
        // UseMoney spends, so a negative amount pays in: a reward of 50 would be passed as -50.
        ArchiveData::GetInstance().UseMoney(-GameConfig::watchVideoRewardNum, true);
        GameUtility::CreateDoMoveTips(VideoRewardTip(GameConfig::watchVideoRewardNum));
    });
}

void MapChoosePlane::onClickRateBtn() {
    // The device service is a pointer that may be null, and then the click does nothing.
    if (platform::Device* device = engine().Get<platform::Services>().device)
        device->OpenURL(GameConfig::RateGameAndroidUrl);
}

} // namespace game
