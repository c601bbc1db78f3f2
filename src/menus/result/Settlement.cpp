/*
 * Turns the figures of a finished mission into the result screen and its payout. OnEnable loads
 * the coin rates, prepares the weapon offer and starts two repeating checks that follow whether a
 * rewarded video is loaded; SetGameEndValue must come after it, because the reward is worked out
 * from those rates. From there the level is advanced, the texts are filled, the coins are credited
 * and counted up, and the scores are posted. A finished video comes back through a callback that
 * changes the reward, while the exit buttons set a flag and load the start scene.
 */
#include "menus/result/Settlement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdCoordinator.h"
#include "core/audio/AudioManager.h"
#include "core/boot/LoadingOnces.h"
#include "core/boot/LoadingScenesManager.h"
#include "core/config/GameConfig.h"
#include "core/config/GameConst.h"
#include "core/inventory/WeaponManager.h"
#include "core/save/ArchiveData.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/UIGameController.h"
#include "core/ui/Widgets.h"
#include "core/util/GameUtility.h"
#include "menus/result/TryWeaponPlane.h"
#include "online/BackendManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {
namespace {
constexpr float kChecksFirstAfter = 0.1f;
constexpr float kChecksEvery = 0.5f;
constexpr const char* kAdsPlace = "_Settlement";

// A layout without the text is accepted: the value is simply not shown.
void SetText(platform::Text* t, std::string_view value) {
    if (t) t->text = std::string(value);
}
void ReportUsage(const std::string& name) {
    if (BackendManager* backend = BackendManager::GetInstance()) backend->TriggerCustomEvent(name);
}
} // namespace

void Settlement::Awake() {
    instance = this;
    platform::Transform& root = transform();
    _txtReward = FindChild<platform::Text>(root, "Text_Reward");
    _gameTimeTxt = FindChild<platform::Text>(root, "Text_GameTime");
    _killNum = FindChild<platform::Text>(root, "Text_KillNum");
    _headShotsNum = FindChild<platform::Text>(root, "Text_HeadshotNum");
    _textPlayContinue = FindChild<platform::Text>(root, "Text_Continue");
    _textRestart = FindChild<platform::Text>(root, "Text_Restart");
    _title_Win = FindChild<platform::Text>(root, "Title_Win");
    _title_Lose = FindChild<platform::Text>(root, "Title_Lose");
    _buyBtn = FindChild<platform::Button>(root, "Button_Upgrade");
    _nextBtn = FindChild<platform::Button>(root, "Button_Next");
    _replayBtn = FindChild<platform::Button>(root, "Button_Replay");
    _leftBtn = FindChild<platform::Button>(root, "Button_Left");
    _btnDoubleReward = FindChild<platform::Button>(root, "Button_DoubleReward");
    tryWeaponPlane = FindChild<TryWeaponPlane>(root, "TryWeaponPlane");
    // Both titles start hidden, since SetGameEndValue only ever shows the one that applies and
    // hides neither.
    SetShown(_title_Win.get(), false);
    SetShown(_title_Lose.get(), false);

    EventTriggerListener::OnClickAddListener(_buyBtn.get(), [this] { OnClickBuyBtn(); });
    EventTriggerListener::OnClickAddListener(_nextBtn.get(), [this] { OnClickNextBtn(); });
    EventTriggerListener::OnClickAddListener(_replayBtn.get(), [this] { OnClickRetryBtn(); });
    EventTriggerListener::OnClickAddListener(_leftBtn.get(), [this] { OnClickLeftBtn(); });
    EventTriggerListener::OnClickAddListener(_btnDoubleReward.get(), [this] { OnDoubleClicked(); });
}

void Settlement::OnEnable() {
    const GameConst& config = GameConst::GetInstance();
    // Must be in place before SetGameEndValue, which hands both rates to Reward.
    _killPerEnemyReward = config.killPerEnemyReward;
    _headshotPerEnemyReward = config.headShotPerEnemyReward;
    // Back in the menus, the main menu asks for an interstitial.
    if (LoadingOnces::Instance) LoadingOnces::Instance->isShowAdsFromSettlement = true;
    isUploadNum = false;
    if (tryWeaponPlane) tryWeaponPlane->gameObject().SetActive(false);
    SetShown(_btnDoubleReward.get(), false);
    CheckIsHasCanTryWeapon();
    // Stops checks left from an earlier enabling, so that two timers never drive the same button
    // or panel.
    CancelInvoke(_rewardVideoCheck);
    CancelInvoke(_tryWeaponVideoCheck);
    _rewardVideoCheck = InvokeRepeating([this] { CheckRewardVideoState(); }, kChecksFirstAfter, kChecksEvery);
    _tryWeaponVideoCheck =
        InvokeRepeating([this] { CheckTryWeaponRewardVideoState(); }, kChecksFirstAfter, kChecksEvery);
}

void Settlement::OnDisable() {
    // Both checks switch widgets on and off, so they end with the window and OnEnable starts new
    // ones.
    CancelInvoke(_rewardVideoCheck);
    CancelInvoke(_tryWeaponVideoCheck);
    _rewardVideoCheck = _tryWeaponVideoCheck = {};
    dynamicMoneyDisplay = {}; // the object's routines stop with it
    _isDoubleReward = false;
    ShowBanner(false);
}

void Settlement::OnDestroy() {
    // A newer window may already have put itself here in its Awake; its entry must survive the
    // older one's destruction.
    if (instance.get() == this) instance.reset();
}

// --- the mission's end

void Settlement::SetGameEndValue(bool isSuccess, int gameTime, int killNum, int headShotNum) {
    DealMapLevel(isSuccess);
    if (AudioManager::instance)
        AudioManager::instance->PlayEffect(isSuccess ? SoundType::WinSound : SoundType::LoseSound);
    // Replay goes with a loss and next with a win. The left button is not touched, so it offers a
    // way out after both.
    SetShown(_replayBtn.get(), !isSuccess);
    SetShown(_nextBtn.get(), isSuccess);
    const GameLanguage language = LoadingOnces::DisplayLanguage();
    if (isSuccess) {
        SetShown(_title_Win.get(), true);
        SetText(_textPlayContinue.get(), NextLevelCaption(language));
    } else {
        SetShown(_title_Lose.get(), true);
        SetText(_textRestart.get(), ReplayCaption(language));
    }
    SetText(_gameTimeTxt.get(), GameUtility::SecondToMinute(gameTime));
    SetText(_killNum.get(), std::to_string(killNum));
    SetText(_headShotsNum.get(), std::to_string(headShotNum));

    // The base amount is kept in _reward because the double-coins video works from it later.
    _reward = Reward(killNum, headShotNum, _killPerEnemyReward, _headshotPerEnemyReward);
    SetReward(_reward);

    if (!isUploadNum) {
        if (BackendManager* backend = BackendManager::GetInstance()) {
            // A result without headshots posts no headshot score, while the kill count is posted
            // even when it is 0.
            if (headShotNum > 0) backend->UpdateCurrentGameLeaderboard(headShotNum, true);
            backend->UpdateCurrentGameLeaderboard(killNum, false);
        }
        // Set even when there is no back end, so a second call for the same result neither posts
        // again nor raises the data version twice.
        isUploadNum = true;
        ArchiveData::GetInstance().AddLocalDataVersion();
    }
    if (!_isShownBanner) {
        _isShownBanner = true;
        ShowBanner(true);
    }
    if (LoadingOnces* root = LoadingOnces::Instance.get()) {
        ++root->alreadyPlayTimes_AdHighly;
        ++root->InGamePlayTimes;
        // Every third finished mission of the run, until the player has rated.
        UIGameController* ui = UIGameController::GetInstance();
        if (ui && root->IsCanShowRatePlane()) ui->Push(UIType::RatePlane);
    }
}

// Pays each headshot at its own rate and only the remaining kills at the plain rate. With 10
// kills, 4 of them headshots, and rates of 150 and 300, that is 4 * 300 + 6 * 150 = 2100. With 2
// kills and 3 headshots the body kills stop at 0 instead of -1, leaving 3 * 300 = 900.
int Settlement::Reward(int kills, int headshots, int perKill, int perHeadshot) {
    // Every headshot is a kill: counts that say otherwise never make the reward take coins away.
    const int h = std::max(headshots, 0);
    const int bodyKills = std::max(kills - h, 0);
    return h * perHeadshot + bodyKills * perKill;
}

// Languages without a case of their own get the English caption. The views point at string
// literals, so they stay valid for as long as the program runs.
std::string_view Settlement::NextLevelCaption(GameLanguage language) {
    switch (language) {
    case GameLanguage::ChineseSimplified:
        return "下一关";
    case GameLanguage::ChineseTraditional:
        return "下一關";
    case GameLanguage::Japanese:
        return "次のステージ";
    case GameLanguage::Portuguese:
        return "Próximo nível";
    default:
        return "Next";
    }
}

std::string_view Settlement::ReplayCaption(GameLanguage language) {
    switch (language) {
    case GameLanguage::ChineseSimplified:
        return "重新开始";
    case GameLanguage::ChineseTraditional:
        return "重新開始";
    case GameLanguage::Japanese:
        return "新たに始める";
    case GameLanguage::Portuguese:
        return "Começar de novo";
    default:
        return "Replay";
    }
}

void Settlement::DealMapLevel(bool isSuccess) {
    GameConst& config = GameConst::GetInstance();
    // A win on level 7 gives 8 and a loss keeps 7; a win on the last level stays there because of
    // the cap.
    const int level = std::min(GameConfig::eachMapLevelCount, config.currentMapLevel + (isSuccess ? 1 : 0));
    config.currentMapLevel = level;
    ArchiveData& archive = ArchiveData::GetInstance();
    // Saved progress only goes up: with 9 stored for the map, winning level 4 makes 5 the current
    // level but leaves the 9 alone.
    if (archive.GetMapLevel(config.currentMapName) < level) archive.SetMapLevel(config.currentMapName, level);
}

// --- the coins

void Settlement::SetReward(int rw) {
    // A negative spend adds coins. It comes before the early return below, so the payment never
    // depends on the counter being able to run.
    ArchiveData::GetInstance().UseMoney(-rw, true);
    rewardCount = rw;
    // Two counters running at once would both write the text and currentReward. The stopped one
    // leaves currentReward at the last figure shown, and the new one goes on from there.
    if (dynamicMoneyDisplay) StopCoroutine(dynamicMoneyDisplay);
    dynamicMoneyDisplay = {};
    // Nothing to count, or a hidden window, which runs no routine.
    if (rewardCount == currentReward || !gameObject().activeInHierarchy()) return;
    dynamicMoneyDisplay = StartCoroutine(DynamicMoneyDisplay(rewardCount, currentReward, kCountUpFrames));
}

// Moves the shown figure by a fixed step each frame until it meets the target, keeping
// currentReward in line so that a later count can take over midway.
platform::Routine Settlement::DynamicMoneyDisplay(int to, int from, int frames) {
    if (!_txtReward) {
        dynamicMoneyDisplay = {};
        co_return;
    }
    // Rounding up keeps a rising count within the given frames: 0 to 2100 in 50 frames steps by 42
    // and takes all 50, while 0 to 460 gives 9.2, steps by 10 and takes 46.
    double step = std::ceil(static_cast<double>(to - from) / frames);
    // Counting down by less than a frame's worth rounds the step to 0: one a frame instead, so
    // the counter still arrives.
    if (step == 0) step = to > from ? 1 : -1;
    while (from != to) {
        // A remainder smaller than the step is taken in one go; adding the full step would jump
        // past the target and the loop would never meet it.
        if (std::abs(to - from) < std::abs(step)) {
            from = to;
        } else {
            from += static_cast<int>(step);
        }
        if (platform::Text* text = _txtReward.get()) text->text = std::to_string(from);
        currentReward = from;
        co_await platform::NextFrame();
    }
    dynamicMoneyDisplay = {};
}

// Repeats while the window is enabled, so the button appears when a video finishes loading and
// goes when none is left. Once the reward has been doubled, the next run hides the button and ends
// the check.
void Settlement::CheckRewardVideoState() {
    if (_isDoubleReward) {
        CancelInvoke(_rewardVideoCheck);
        _rewardVideoCheck = {};
        SetShown(_btnDoubleReward.get(), false);
        return;
    }
    SetShown(_btnDoubleReward.get(), IsRewardVideoLoaded());
}

void Settlement::OnDoubleClicked() {
    AdCoordinator* ads = AdCoordinator::GetInstance();
    // The button only follows the video's state every half second, so that state is asked again at
    // the click.
    if (!ads || !ads->IsRewardVideoLoaded()) return;
    ReportUsage(std::string(Analytics::watchRewardVideoAds) + kAdsPlace);
    // The video ends long after this call returns, and the window may be gone by then; the
    // callback therefore holds a Ref and tests it instead of using this directly.
    ads->ShowRewardVideo([self = platform::Ref<Settlement>(this)](bool success) {
        if (Settlement* window = self.get()) window->OnDoubleVideoEnded(success);
    });
}

void Settlement::OnDoubleVideoEnded(bool success) {
    // A video that did not succeed changes nothing, so the player can try again.
    if (!success) return;
    // Tells the next CheckRewardVideoState to withdraw the button.
    _isDoubleReward = true;
    ReportUsage(std::string(Analytics::watchVideoAdsSuccess) + kAdsPlace);
    _reward *= 2;
    SetReward(_reward);
}

// --- the try-weapon offer

void Settlement::CheckIsHasCanTryWeapon() {
    const WeaponManager* manager = WeaponManager::Instance.get();
    const std::vector<WeaponManager::WeaponRef> none;
    const auto& weapons = manager ? manager->weapons : none;
    const std::string grenadeName = manager ? manager->GrenadeName() : "Grenade";
    const std::string tried = ArchiveData::GetInstance().GetPlayerTryWeaponName();

    WeaponManager::WeaponRef grenade;
    std::vector<WeaponManager::WeaponRef> candidates;
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        const WeaponManager::WeaponRef& item = weapons[i];
        if (!item) continue;
        // The grenade is looked for in the whole list, including the first three entries, which
        // the next test leaves out.
        if (!grenade && item->TypeName() == grenadeName) grenade = item;
        // The first three entries are never offered as trial weapons, whatever their flags say.
        if (i >= 3 && !item->owned && item->isCanTryWeapon) candidates.push_back(item);
    }
    if (candidates.empty() && grenade) candidates.push_back(grenade);

    WeaponManager::WeaponRef offered;
    if (!candidates.empty()) {
        // The list size is passed as the upper end, so the index is valid only because Range
        // leaves that end out.
        offered = candidates[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(candidates.size())))];
    }
    WeaponManager::WeaponRef granted;
    for (const WeaponManager::WeaponRef& item : candidates) {
        // A saved trial weapon outranks the random pick: it is shown as granted, with no further
        // video asked for.
        if (item->TypeName() == tried) granted = item;
    }
    if (!tryWeaponPlane) return;
    if (granted) {
        tryWeaponPlane->SetTryWeaponIndex(granted, true);
    } else if (offered) {
        tryWeaponPlane->SetTryWeaponIndex(offered, false);
    }
    tryWeaponPlane->gameObject().SetActive(granted || offered);
}

void Settlement::CheckTryWeaponRewardVideoState() {
    // After the grant the panel has to stay up with its congratulations. Without this stop, the
    // next run would hide it as soon as no further video was loaded.
    if (hadGotTryWeapon) {
        CancelInvoke(_tryWeaponVideoCheck);
        _tryWeaponVideoCheck = {};
        return;
    }
    if (tryWeaponPlane) tryWeaponPlane->gameObject().SetActive(IsRewardVideoLoaded());
}

// --- banner and buttons

void Settlement::ShowBanner(bool isShow) {
    AdCoordinator* ads = AdCoordinator::GetInstance();
    if (!ads) return;
    if (isShow && ads->IsBanner_Rectangle_Ready()) {
        ads->ShowBanner_Banner();
    } else {
        ads->HideBanner_Banner();
    }
}

void Settlement::OnClickBuyBtn() {
    // The banner is taken down first so that it does not lie over the shop.
    if (AdCoordinator* ads = AdCoordinator::GetInstance()) ads->HideBanner_Banner();
    // The shop shows the current weapon whenever it opens; its back button returns here.
    if (UIGameController* ui = UIGameController::GetInstance()) ui->Push(UIType::ShopPlane);
}

void Settlement::OnClickNextBtn() {
    // Next, retry and left all load the same start scene. The flag is what tells them apart, so it
    // has to be set before the load.
    if (LoadingOnces::Instance) LoadingOnces::Instance->isToNextLevel = true;
    LoadingScenesManager::GetInstance().LoadStartScene();
}

void Settlement::OnClickRetryBtn() {
    if (LoadingOnces::Instance) LoadingOnces::Instance->isRetryCurrentLevel = true;
    LoadingScenesManager::GetInstance().LoadStartScene();
}

void Settlement::OnClickLeftBtn() { LoadingScenesManager::GetInstance().LoadStartScene(); }

} // namespace game
