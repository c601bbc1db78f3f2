#include "mission/hud/GamePlane.h"

#include <algorithm>
#include <cmath>

#include "ads/AdCoordinator.h"
#include "core/audio/AudioManager.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/save/ArchiveData.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/UIGameController.h"
#include "core/ui/Widgets.h"
#include "core/util/GameUtility.h"
#include "menus/settings/Setting.h"
#include "mission/AIPlayer.h"
#include "mission/GameManager.h"
#include "mission/hud/KillRewardItem.h"
#include "mission/weapons/WeaponChooseInGame.h"
#include "mission/weapons/WeaponHandleControl.h"
#include "platform/engine/Engine.h"
#include "platform/kits/fps/Crosshair.h"
#include "platform/kits/fps/PlayerDamageHandler.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {
namespace {
void SetDrawn(platform::Component* c, bool drawn) {
    if (c) c->SetEnabled(drawn);
}
EventManager& Events() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
} // namespace

// --- lifecycle

void GamePlane::Awake() {
    instance = this;
    platform::Transform& root = transform();
    _gameTimeTxt = FindChild<platform::Text>(root, "Text_Time");
    _enemyInfoTxt = FindChild<platform::Text>(root, "Text_EnemyInfo");
    _bulletInfoTxt = FindChild<platform::Text>(root, "Text_Bullet");
    _healtInfoTxt = FindChild<platform::Text>(root, "Text_Health");
    _weaponNameTxt = FindChild<platform::Text>(root, "Text_WeaponName");
    _hpSliderImg = FindChild<platform::Image>(root, "Image_HPSlider");
    _weaponIconImg = FindChild<platform::Image>(root, "Image_Weapon");
    _hurtImg = FindChild<platform::Image>(root, "Image_Hurt");
    _changeWeaponBtn = FindChild<platform::Button>(root, "Button_ChangeWeapon");
    _changeWeapon2Btn = FindChild<platform::Button>(root, "Button_ChangeWeapon2");
    _gamePauseBtn = FindChild<platform::Button>(root, "Button_Pause");
    _crossHairBtn = FindChild<platform::Button>(root, "Button_CrossHairBtn");
    _crossHairImg = FindChild<platform::Image>(root, "Image_CrossHair");
    if (platform::Button* crossHairSwitch = _crossHairBtn.get()) {
        crossHairOffMark_ = FindChildObject(crossHairSwitch->transform(), "Image_CrossHairOff");
    }
    _headshotAnimation = FindChild<platform::TweenAnimation>(root, "Image_Headshot");
    _revivalPlayPlane = FindChildObject(root, "RevivalPlane");
    if (platform::GameObject* panel = _revivalPlayPlane.get()) {
        _revivalPlayFillImg = FindChild<platform::Image>(panel->transform(), "Image_RevivalPlaying");
        _revivalBtn = FindChild<platform::Button>(panel->transform(), "Button_Revival");
    }
    _grenadeBtn = FindChild<platform::Button>(root, "Button_GrenadeBtn");
    if (platform::Button* grenade = _grenadeBtn.get()) {
        _grenadeNumTxt = FindChild<platform::Text>(grenade->transform(), "Text_GrenadeNum");
    }
    _weaponChooseInGame = FindChild<WeaponChooseInGame>(root, "WeaponChooseInGame");
    _killRewardItem = FindChild<KillRewardItem>(root, "KillReward");

    SetShown(_hurtImg.get(), false);
    SetShown(_headshotAnimation.get(), false);

    EventTriggerListener::OnClickAddListener(_changeWeaponBtn.get(), [this] { OnClickChangeWeapon(); });
    EventTriggerListener::OnClickAddListener(_changeWeapon2Btn.get(), [this] { OnClickChangeWeapon(); });
    EventTriggerListener::OnClickAddListener(_gamePauseBtn.get(), [this] { OnClickPause(); });
    EventTriggerListener::OnClickAddListener(_crossHairBtn.get(), [this] { OnClickCrossHair(); });
    EventTriggerListener::OnClickAddListener(_grenadeBtn.get(), [this] { OnClickGrenade(); });
    EventTriggerListener::OnClickAddListener(_revivalBtn.get(), [this] { OnClickRevival(); });

    AIPlayer::onKillReward = [self = platform::Ref<GamePlane>(this)](int coins) {
        if (GamePlane* plane = self.get()) plane->ShowKillReward(coins);
    };
}

void GamePlane::OnEnable() {
    if (platform::GameObject* panel = _revivalPlayPlane.get()) panel->SetActive(false);
    GrenadeNumUpdate();
    UpdateCrossHair();
    // The pause window's crosshair switch repaints the HUD at once.
    Setting::onCrossHairChanged = [self = platform::Ref<GamePlane>(this)] {
        if (GamePlane* plane = self.get()) plane->UpdateCrossHair();
    };
    Events().AddEventListener(EventStringEnum::OnHeadshotEnemy, this, &GamePlane::OnHeadshot);
    Events().AddEventListener(EventStringEnum::OnGrenadeNumChanged, this, &GamePlane::GrenadeNumUpdate);
}

void GamePlane::OnDisable() {
    Setting::onCrossHairChanged = nullptr;
    Events().RemoveEventListener(EventStringEnum::OnHeadshotEnemy, this, &GamePlane::OnHeadshot);
    Events().RemoveEventListener(EventStringEnum::OnGrenadeNumChanged, this, &GamePlane::GrenadeNumUpdate);
}

void GamePlane::Start() {
    HookPlayer();
    UpdateCrossHair(); // the player and its crosshair may have come after the window
}

void GamePlane::OnDestroy() {
    if (platform::PlayerDamageHandler* player = hookedPlayer_.get()) {
        player->onDamaged.Remove(damagedHook_);
        player->revivalDecision = nullptr;
    }
    UnhookPlayerValues();
    if (instance.get() == this) {
        instance.reset();
        AIPlayer::onKillReward = nullptr;
    }
}

void GamePlane::HookPlayer() {
    platform::PlayerDamageHandler* player = nullptr;
    if (GameManager* manager = GameManager::Instance.get()) player = manager->_playerDamage.get();
    if (!player) player = engine().FindObjectOfType<platform::PlayerDamageHandler>(true);
    if (!player) return;
    hookedPlayer_ = player;
    platform::Ref<GamePlane> self(this);
    damagedHook_ = player->onDamaged.Add([self, player = platform::Ref<platform::PlayerDamageHandler>(player)](float) {
        GamePlane* plane = self.get();
        const platform::PlayerDamageHandler* hurt = player.get();
        if (plane && hurt && hurt->currentHealth() > 0) plane->ShowHurtImage();
    });
    player->revivalDecision = [self](std::function<void(bool)> decide) {
        if (GamePlane* plane = self.get()) {
            plane->RevivalPlaying(std::move(decide));
        } else {
            decide(false);
        }
    };
    if (auto* hub = player->GetComponent<platform::PlayerEventHub>()) HookPlayerValues(*hub);
}

void GamePlane::HookPlayerValues(platform::PlayerEventHub& hub) {
    UnhookPlayerValues();
    hookedHub_ = &hub;
    auto refresh = [self = platform::Ref<GamePlane>(this)](const auto&) {
        if (GamePlane* plane = self.get()) plane->UpdateInfo();
    };
    healthHook_ = hub.health.onChanged.Add(refresh);
    ammoHook_ = hub.currentWeaponAmmoCount.onChanged.Add(refresh);
    clipHook_ = hub.currentWeaponClipCount.onChanged.Add(refresh);
}

void GamePlane::UnhookPlayerValues() {
    platform::PlayerEventHub* hub = hookedHub_.get();
    if (!hub) return;
    hub->health.onChanged.Remove(healthHook_);
    hub->currentWeaponAmmoCount.onChanged.Remove(ammoHook_);
    hub->currentWeaponClipCount.onChanged.Remove(clipHook_);
    hookedHub_.reset();
}

void GamePlane::Update() { UpdateHurtImage(); }

void GamePlane::LateUpdate() { UpdateInfo(); }

// --- per frame

// The texts are rebuilt only when what they show changes: most frames change nothing.
template <class T>
bool GamePlane::Changed(T& shown, const T& now) {
    if (shown == now) return false;
    shown = now;
    return true;
}

void GamePlane::UpdateInfo() {
    const GameManager* manager = GameManager::Instance.get();
    WeaponHandleControl* weapons = WeaponHandleControl::Instance.get();
    const int total = manager ? manager->_enemiesCount : 0;
    // The health follows the player after the mission ends too: the killing hit ends it.
    if (manager) UpdateHealth(*manager);
    const bool gaming = manager && manager->_currentGameState == GameState::Gaming && weapons;
    const int left = gaming ? std::max(0, total - manager->_enemyDeathCount) : 0;
    if (_enemyInfoTxt && Changed(shown_.enemies, {left, total}))
        _enemyInfoTxt->text = std::to_string(left) + " / " + std::to_string(total);
    if (!gaming) return;
    if (_gameTimeTxt && Changed(shown_.timeLeft, manager->_timeLeft))
        _gameTimeTxt->text = GameUtility::SecondToMinute(manager->_timeLeft);

    auto icon = weapons->GetWeaponItemSprite();
    const bool hasIcon = icon != nullptr;
    if (_weaponIconImg && _weaponIconImg->sprite != icon) _weaponIconImg->sprite = std::move(icon);
    SetDrawn(_weaponIconImg.get(), hasIcon);
    SetDrawn(_bulletInfoTxt.get(), hasIcon);
    SetDrawn(_weaponNameTxt.get(), hasIcon);
    if (_weaponNameTxt) {
        const std::string name = weapons->GetCurrentWeaponName();
        if (_weaponNameTxt->text != name) _weaponNameTxt->text = name;
    }
    if (_bulletInfoTxt &&
        Changed(shown_.bullets, {weapons->GetWeaponItemAmmoCount(), weapons->GetCurrentWeaponItemAmmoClipCount()})) {
        _bulletInfoTxt->text = "<size=26><color=yellow>" + std::to_string(shown_.bullets.first) + "</color></size>" +
                               "<size=22><color=ffffff>/" + std::to_string(shown_.bullets.second) + "</color></size>";
    }
}

void GamePlane::UpdateHealth(const GameManager& manager) {
    const int health = std::max(0, manager.GetPlayerHealth());
    if (!Changed(shown_.health, {health, manager.MaxPlayerHealth})) return;
    if (_healtInfoTxt) _healtInfoTxt->text = std::to_string(health);
    if (_hpSliderImg && manager.MaxPlayerHealth > 0) {
        _hpSliderImg->SetFillAmount(static_cast<float>(health) / static_cast<float>(manager.MaxPlayerHealth));
    }
}

void GamePlane::UpdateHurtImage() {
    if (!_isShowHurtImage) return;
    if (_middleHurtTime <= 0) {
        _isShowHurtImage = false;
        SetShown(_hurtImg.get(), false);
    }
    _middleHurtTime -= engine().time().deltaTime;
}

void GamePlane::ShowHurtImage() {
    SetShown(_hurtImg.get(), true);
    _isShowHurtImage = true;
    _middleHurtTime = _hurtShowTime;
}

// --- headshot banner and kill pop-ups

void GamePlane::OnHeadshot() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlayEffect(SoundType::Sound_HeadShoot);
    platform::TweenAnimation* banner = _headshotAnimation.get();
    if (!banner || banner->gameObject().activeSelf()) return;
    banner->gameObject().SetActive(true);
    banner->DORestart();
    headshotHide_ = Invoke(
        [this] {
            headshotHide_ = 0;
            SetShown(_headshotAnimation.get(), false);
        },
        banner->Duration() + kHeadshotHoldAfter);
}

void GamePlane::ShowKillReward(int coins) {
    KillRewardItem* item = _killRewardItem.get();
    if (!item) return;
    platform::Transform& original = item->transform();
    platform::GameObject* copy = engine().Instantiate(item->gameObject(), original.parent());
    if (!copy) return;
    copy->transform().SetLocalPosition(original.localPosition());
    copy->transform().SetLocalRotation(platform::Quaternion::identity());
    copy->transform().SetLocalScale({1, 1, 1});
    if (auto* reward = copy->GetComponent<KillRewardItem>()) reward->InitInfo(coins);
}

// --- revival offer

void GamePlane::RevivalPlaying(std::function<void(bool)> decide) {
    if (!decide) return;
    if (!IsRewardVideoLoaded()) {
        decide(false);
        return;
    }
    if (platform::GameObject* panel = _revivalPlayPlane.get()) panel->SetActive(true);
    // A decision still pending from an earlier offer would never be answered otherwise.
    if (_revivalCallBack) std::exchange(_revivalCallBack, nullptr)(false);
    _revivalCallBack = std::move(decide);
    _revivalSlideMiddleNum = _revivalSliderTime;
    revivalStepsLeft_ = static_cast<int>(std::lround(_revivalSliderTime / kRevivalStep));
    if (_revivalPlayFillImg) _revivalPlayFillImg->SetFillAmount(1);
    if (revivalInvoke_ != 0) CancelInvoke(revivalInvoke_);
    revivalInvoke_ = Invoke([this] { RevivalStep(); }, kRevivalStep);
}

void GamePlane::RevivalStep() {
    revivalInvoke_ = 0;
    // Counted in whole steps so that the offer lasts exactly its number of steps whatever the
    // rounding of the float countdown.
    --revivalStepsLeft_;
    _revivalSlideMiddleNum = static_cast<float>(revivalStepsLeft_) * kRevivalStep;
    if (_revivalPlayFillImg && _revivalSliderTime > 0) {
        _revivalPlayFillImg->SetFillAmount(1 - (_revivalSliderTime - _revivalSlideMiddleNum) / _revivalSliderTime);
    }
    if (revivalStepsLeft_ <= 0) {
        revivalStepsLeft_ = 0;
        EndRevival(false);
        return;
    }
    revivalInvoke_ = Invoke([this] { RevivalStep(); }, kRevivalStep);
}

void GamePlane::EndRevival(bool revived) {
    if (platform::GameObject* panel = _revivalPlayPlane.get()) panel->SetActive(false);
    if (auto decide = std::exchange(_revivalCallBack, nullptr)) decide(revived);
}

void GamePlane::OnClickRevival() {
    if (revivalInvoke_ != 0) CancelInvoke(revivalInvoke_);
    revivalInvoke_ = 0;
    revivalStepsLeft_ = 0;
    if (!_revivalCallBack) {
        if (platform::GameObject* panel = _revivalPlayPlane.get()) panel->SetActive(false);
        return;
    }
    if (!IsRewardVideoLoaded()) {
        EndRevival(false);
        return;
    }
    AdCoordinator::GetInstance()->ShowRewardVideo([self = platform::Ref<GamePlane>(this)](bool watched) {
        GamePlane* plane = self.get();
        if (!plane) return;
        if (watched) {
            platform::Log::Info("Event_Game_WatchAds_Revival_Success");
            if (GameManager* manager = GameManager::Instance.get()) manager->PlayerRevival();
        }
        plane->EndRevival(watched);
    });
}

// --- buttons

void GamePlane::OnClickChangeWeapon() {
    WeaponChooseInGame* choose = _weaponChooseInGame.get();
    if (!choose) return;
    choose->gameObject().SetActive(true);
    choose->UpdateWeaponListInfos();
}

void GamePlane::OnClickPause() {
    if (UIGameController* controller = UIGameController::GetInstance()) controller->Push(UIType::Setting);
}

void GamePlane::UpdateCrossHair() {
    const bool isNeed = ArchiveData::GetInstance().GetIsNeedCrossHair();
    SetShown(_crossHairImg.get(), isNeed);
    if (platform::GameObject* offMark = crossHairOffMark_.get()) offMark->SetActive(!isNeed);
    // The same setting switches the kit crosshair's assisted targeting.
    for (platform::Crosshair* crosshair : engine().FindObjectsOfType<platform::Crosshair>(true)) {
        crosshair->assistedTargeting = isNeed;
    }
}

void GamePlane::OnClickCrossHair() {
    ArchiveData& archive = ArchiveData::GetInstance();
    archive.SetIsNeedCrossHair(archive.GetIsNeedCrossHair() ? 0 : 1);
    UpdateCrossHair();
}

void GamePlane::GrenadeNumUpdate() {
    const int count = ArchiveData::GetInstance().GetGrenadeNum();
    if (platform::Text* number = _grenadeNumTxt.get()) {
        number->gameObject().SetActive(true);
        number->SetEnabled(count > 0);
        number->text = std::to_string(count);
    }
}

void GamePlane::OnClickGrenade() {
    if (ArchiveData::GetInstance().GetGrenadeNum() <= 0) return;
    if (WeaponHandleControl* weapons = WeaponHandleControl::Instance.get()) weapons->UseGrenadeWeaponItem();
}

} // namespace game
