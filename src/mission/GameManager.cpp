#include "mission/GameManager.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/boot/LoadingOnces.h"
#include "core/config/GameConst.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/inventory/WeaponManager.h"
#include "core/resources/ResourceManager.h"
#include "core/save/ArchiveData.h"
#include "core/ui/UIBaseWindow.h"
#include "core/ui/UIGameController.h"
#include "core/ui/UIType.h"
#include "core/ui/UIWindowManager.h"
#include "menus/result/Settlement.h"
#include "mission/AIPlayer.h"
#include "mission/MissionTemplates.h"
#include "mission/PlayerBulletScript.h"
#include "platform/engine/Engine.h"
#include "platform/input/Joystick.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchPad.h"
#include "platform/kits/ai/SoldierBehaviour.h"
#include "platform/kits/ai/SoldierGun.h"
#include "platform/kits/fps/Inventory.h"
#include "platform/kits/fps/ItemDefinitions.h"
#include "platform/kits/fps/MobileInput.h"
#include "platform/kits/fps/PlayerDamageHandler.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/kits/fps/WeaponHandler.h"
#include "platform/kits/fps/Zoom.h"
#include "platform/kits/pool/SpawnPool.h"
#include "platform/log/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/object/DataError.h"
#include "platform/object/Fields.h"
#include "platform/store/PreferenceStore.h"

namespace game {
namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

const platform::Vector3 kPickUpLift{0, 0.7f, 0};
constexpr float kFirstBatchDelay = 2.0f;
constexpr float kStartSoundDelay = 0.3f;
constexpr float kEndSequenceDelay = 2.0f;
constexpr float kReloadDelay = 0.3f;
constexpr float kZoomReloadCheckDelay = 1.0f;
constexpr float kRevivalHealth = 100;
} // namespace

// --- lifecycle

void GameManager::Load(platform::Fields& f) {
    f.GetAbove("MaxPlayerHealth", MaxPlayerHealth, 0);
    f.Get("enemiesSpwanPosition", enemiesSpwanPosition);
}

void GameManager::Awake() {
    Instance = this;
    platform::Engine& e = engine();
    // The soldiers' ground is made while the scene loads, not in the frame the first ones come.
    e.Get<platform::NavMeshSurface>();
    if (platform::GameObject* pad = e.Find("LookPad")) _lookTouchPad = pad->GetComponent<platform::TouchPad>();
    if (platform::GameObject* stick = e.Find("WalkController"))
        _walkController = stick->GetComponent<platform::Joystick>();
    if (platform::GameObject* pool = e.Find("Spawn Pool")) _spawnPool = pool->GetComponent<platform::SpawnPool>();
    if (platform::GameObject* player = e.Find("Player")) {
        player_ = player;
        _playerInput = player->GetComponentInChildren<platform::MobileInput>(true);
        _weaponHandler = player->GetComponentInChildren<platform::WeaponHandler>(true);
        _playerEvents = player->GetComponentInChildren<platform::PlayerEventHub>(true);
        _playerDamage = player->GetComponentInChildren<platform::PlayerDamageHandler>(true);
    }
    if (!_spawnPool)
        platform::Log::Warning("scene \"" + SceneName() +
                               "\": no \"Spawn Pool\"; shots are made and destroyed one by one");
    if (!player_)
        platform::Log::Error("scene \"" + SceneName() + "\": no \"Player\" object; the mission has no player");
    HookPlayer();

    // Every enemy shot comes through the mission while it lives.
    platform::SoldierGun::SetShotHook(
        e, [](const platform::Template& bullet, platform::Vector3 p, platform::Quaternion q) {
            GameManager* gm = Instance.get();
            return gm ? gm->CreateShootBullet(bullet, p, q) : nullptr;
        });
}

void GameManager::OnDestroy() {
    if (Instance.get() != this) return;
    Instance.reset();
    platform::SoldierGun::SetShotHook(engine(), {});
    UnhookPlayer();
}

void GameManager::HookPlayer() {
    if (platform::WeaponHandler* handler = _weaponHandler.get()) {
        handler->projectileSpawner = [](const platform::Template& projectile, platform::Vector3 p,
                                        platform::Quaternion q) {
            GameManager* gm = Instance.get();
            return gm ? gm->CreateShootBullet(gm->PlayerBulletFor(projectile), p, q) : nullptr;
        };
        handler->spawnFromPool = [](const platform::Template& shell) {
            GameManager* gm = Instance.get();
            return gm ? gm->SpawnFromPool(shell) : nullptr;
        };
        handler->despawnToPool = [](platform::Transform& shell) {
            if (GameManager* gm = Instance.get()) gm->DespawnToPool(&shell.gameObject());
        };
    }
    if (platform::Inventory* inventory =
            player_ ? player_->GetComponentInChildren<platform::Inventory>(true) : nullptr) {
        platform::Ref<platform::Inventory> ref(inventory);
        inventory->onLoadedEmpty = [ref](const platform::ItemDefinition&) {
            if (GameManager* gm = Instance.get()) {
                gm->TryReload();
            } else if (platform::Inventory* inv = ref.get()) {
                inv->ScheduleAutoReload(inv->autoReloadDelay);
            }
        };
    }
}

void GameManager::UnhookPlayer() {
    if (platform::WeaponHandler* handler = _weaponHandler.get()) {
        handler->projectileSpawner = nullptr;
        handler->spawnFromPool = nullptr;
        handler->despawnToPool = nullptr;
    }
    if (platform::Inventory* inventory =
            player_ ? player_->GetComponentInChildren<platform::Inventory>(true) : nullptr) {
        inventory->onLoadedEmpty = nullptr;
    }
}

const platform::Template& GameManager::PlayerBulletFor(const platform::Template& projectile) {
    auto known = resolves_.find(projectile.path());
    if (known == resolves_.end()) {
        const bool resolves = !MissionTemplates::ComponentsOfType(engine(), projectile, "PlayerBulletScript").empty();
        known = resolves_.emplace(projectile.path(), resolves).first;
    }
    if (known->second) return projectile;
    const platform::PlayerEventHub* hub = _playerEvents.get();
    if (!hub || hub->currentWeaponName.Get().empty()) return projectile;
    const std::string& weapon = hub->currentWeaponName.Get();
    auto bullet = weaponBullets_.find(weapon);
    if (bullet == weaponBullets_.end()) {
        platform::TemplateRef t;
        try {
            t = engine().resources().Load<platform::Template>("Game/Bullet/" + weapon);
        } catch (const platform::DataError& e) {
            platform::Log::Error(e.what());
        }
        if (t && !MissionTemplates::BulletProblems(engine(), *t).empty()) t = nullptr;
        bullet = weaponBullets_.emplace(weapon, std::move(t)).first;
    }
    return bullet->second ? *bullet->second : projectile;
}

void GameManager::OnEnable() {
    killEnemyNum = 0;
    headshotNum = 0;
    Bus().AddEventListener(EventStringEnum::OnPickUpWeaponItem, this, &GameManager::PickUpWeapon);
    Bus().AddEventListener(EventStringEnum::OnSensitivityValueChanged, this, &GameManager::OnSensitivityValueChanged);
    Bus().TriggerEvent(EventStringEnum::OnVolumeChanged);
    Bus().TriggerEvent<float>(EventStringEnum::OnSensitivityValueChanged,
                              ArchiveData::GetInstance().GetSensivityValue());
    // The player's field of view; the scope narrows from it.
    if (platform::GameObject* p = player_.get()) {
        if (auto* zoom = p->GetComponentInChildren<platform::Zoom>()) {
            zoom->SetBaseFieldOfView(ArchiveData::GetInstance().GetFieldOfView());
        }
    }
}

void GameManager::OnDisable() {
    Bus().RemoveEventListener(EventStringEnum::OnPickUpWeaponItem, this, &GameManager::PickUpWeapon);
    Bus().RemoveEventListener(EventStringEnum::OnSensitivityValueChanged, this,
                              &GameManager::OnSensitivityValueChanged);
}

void GameManager::Start() {
    if (platform::PlayerEventHub* hub = _playerEvents.get()) hub->firstPerson.Set(true);
    auto& controls = engine().Get<platform::TouchControls>();
    controls.SetTrackOutside("LookPad", true);
    controls.SetTrackOutside("Attack", true);
    EnemyCountDeal();
    LoadAIRoleInstantiateInfos();
    engine().time().timeScale = 1;
    StartCoroutine(SpawnEnemyAfter(kFirstBatchDelay));
    StartCoroutine(PlayStartSoundAfter(kStartSoundDelay));
}

platform::Routine GameManager::SpawnEnemyAfter(float seconds) {
    co_await platform::WaitForSeconds(seconds);
    SpawnEnemy();
}

platform::Routine GameManager::PlayStartSoundAfter(float seconds) {
    co_await platform::WaitForSeconds(seconds);
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlayEffect(SoundType::Let_Us_Go);
}

void GameManager::Update() {
    if (_currentGameState != GameState::Gaming) return;
    GameTimeCounter();
    CheckGameState();
}

std::string GameManager::SceneName() const {
    const platform::Scene* scene = gameObject().scene();
    return scene ? scene->name() : engine().scenes().activeSceneName();
}

// --- level rules and spawning

void GameManager::EnemyCountDeal() {
    const GameConst& config = GameConst::GetInstance();
    level = config.currentMapLevel;
    if (LoadingOnces* root = LoadingOnces::Instance.get()) root->currentLevel = level;
    const int candidate = level == 1 ? 2 : level + 2;
    _enemiesCount = std::min(candidate, config.enemyMaxCount);
    enemyHealth = static_cast<float>((level / 10) * 8 + (level % 10) * 2 + 4);
    const bool isLowEnemyNum = platform::PlayerPrefs::GetInt("IsLowEnemyNum", 0) == 1;
    if (level < 10) {
        _eachPerEnemy = 3;
        _enemiesCount = std::min(_enemiesCount, 12);
    } else if (isLowEnemyNum) {
        _eachPerEnemy = 3;
    }
}

void GameManager::LoadAIRoleInstantiateInfos() {
    const std::string scene = SceneName();
    enemiesObjects.clear();
    for (platform::TemplateRef& t : ResourceManager::GetInstance().GetEnemyObjects()) {
        const std::vector<std::string> problems = MissionTemplates::SoldierProblems(engine(), *t);
        if (problems.empty()) {
            enemiesObjects.push_back(std::move(t));
            continue;
        }
        for (const std::string& p : problems) {
            platform::Log::Error("scene \"" + scene + "\": soldier template \"" + t->path() + "\" left out: " + p);
        }
    }
    if (enemiesObjects.empty()) {
        platform::Log::Error("scene \"" + scene +
                             "\": no usable soldier template under \"Game/Enemy/\"; no enemy will appear");
    }
    std::erase_if(enemiesSpwanPosition, [](const platform::Ref<platform::GameObject>& p) { return !p; });
    if (enemiesSpwanPosition.empty()) {
        for (platform::GameObject* spawn : engine().FindGameObjectsWithTag("Spawn"))
            enemiesSpwanPosition.emplace_back(spawn);
    }
    if (enemiesSpwanPosition.empty()) {
        platform::Log::Error("scene \"" + scene +
                             "\": no spawn point (no object tagged \"Spawn\"); no enemy will appear");
    }
}

void GameManager::SpawnEnemy() {
    const int n = std::min(_eachPerEnemy - _enemyLiveCount, _enemiesCount - _alreadySpawnEnemyCount);
    if (n <= 0) return;
    int spawned = 0;
    for (int i = 0; i < n; ++i) {
        if (SpawnOneEnemy()) ++spawned;
    }
    // Only the soldiers that appeared count, so a mission whose templates or spawn points fail
    // never waits on enemies that do not exist.
    _enemyLiveCount += spawned;
    _alreadySpawnEnemyCount += spawned;
}

bool GameManager::SpawnOneEnemy() {
    auto gone = [](const platform::Ref<platform::GameObject>& p) { return !p; };
    std::erase_if(enemiesSpwanPosition, gone);
    std::erase_if(enemiesSpwanPosition_Used, gone);
    if (enemiesSpwanPosition.empty()) {
        enemiesSpwanPosition = std::move(enemiesSpwanPosition_Used);
        enemiesSpwanPosition_Used.clear();
    }
    if (enemiesSpwanPosition.empty() || enemiesObjects.empty()) {
        if (!spawnProblemLogged_) {
            platform::Log::Error("scene \"" + SceneName() + "\": cannot spawn an enemy: " +
                                 (enemiesObjects.empty() ? "no soldier template" : "no spawn point"));
            spawnProblemLogged_ = true;
        }
        return false;
    }
    const int pick = engine().random().Range(0, static_cast<int>(enemiesSpwanPosition.size()));
    const platform::Ref<platform::GameObject> point = enemiesSpwanPosition[pick];
    enemiesSpwanPosition.erase(enemiesSpwanPosition.begin() + pick);
    if (std::find(enemiesSpwanPosition_Used.begin(), enemiesSpwanPosition_Used.end(), point) ==
        enemiesSpwanPosition_Used.end()) {
        enemiesSpwanPosition_Used.push_back(point);
    }

    if (_lastSpawnIndex >= static_cast<int>(enemiesObjects.size())) _lastSpawnIndex = 0;
    const platform::Template& tmpl = *enemiesObjects[_lastSpawnIndex];
    ++_lastSpawnIndex;
    platform::GameObject* enemy = engine().Instantiate(tmpl);
    if (!enemy) {
        platform::Log::Error("scene \"" + SceneName() + "\": soldier template \"" + tmpl.path() +
                             "\" could not be instanced");
        return false;
    }
    enemy->transform().SetPosition(point->transform().position());
    if (AIPlayer* soldier = enemy->GetComponentInChildren<AIPlayer>(true)) soldier->SetAIPlayerHp(enemyHealth);
    const bool wander = engine().random().Range(0, 10) % 2 == 0;
    if (auto* behaviour = enemy->GetComponentInChildren<platform::SoldierBehaviour>(true); behaviour && wander) {
        behaviour->idleBehaviour = platform::IdleBehaviour::Wander;
    }
    enemy->SetActive(true);
    if (auto* agent = enemy->GetComponentInChildren<platform::NavMeshAgent>(true)) agent->SetEnabled(true);
    return true;
}

void GameManager::OnEnemyDeath() {
    ++_enemyDeathCount;
    --_enemyLiveCount;
    if (_enemyLiveCount < _eachPerEnemy && _alreadySpawnEnemyCount < _enemiesCount) SpawnEnemy();
}

// --- clock, win and fail

void GameManager::GameTimeCounter() {
    if (_timeLeft <= 0) {
        SetCurrentGameState(GameState::GameEnd);
        SetCurrentGameResult(GameResult::Fail);
        return;
    }
    _timeTicket += engine().time().deltaTime;
    if (_timeTicket >= 1) {
        _timeTicket -= 1;
        --_timeLeft;
    }
}

void GameManager::CheckGameState() {
    if (_enemyDeathCount >= _alreadySpawnEnemyCount && _alreadySpawnEnemyCount >= _enemiesCount) {
        platform::Log::Info("Success!");
        SetCurrentGameState(GameState::GameEnd);
        SetCurrentGameResult(GameResult::Win);
        return;
    }
    if (platform::PlayerEventHub* hub = _playerEvents.get(); hub && hub->dead.isActive()) {
        SetCurrentGameState(GameState::GameEnd);
        SetCurrentGameResult(GameResult::Fail);
    }
}

void GameManager::SetCurrentGameState(GameState state) {
    _currentGameState = state;
    Bus().TriggerEvent<GameState>(EventStringEnum::OnGameStateChanged, state);
}

void GameManager::SetCurrentGameResult(GameResult result) {
    _gameResult = result;
    if ((result != GameResult::Win && result != GameResult::Fail) || isGameEnd) return;
    isGameEnd = true;
    StartCoroutine(EndSequence());
}

platform::Routine GameManager::EndSequence() {
    co_await platform::WaitForSeconds(kEndSequenceDelay);
    StopPlayerControl();
    Bus().TriggerEvent(EventStringEnum::OnGameEnd);
    if (UIGameController* ui = UIGameController::GetInstance()) ui->Push(UIType::Settlement);
    SetSettlementGameEndValue(_gameResult == GameResult::Win, _timeLeft);
}

// --- the pool

platform::GameObject* GameManager::SpawnFromPool(const platform::Template& prefab) {
    if (platform::SpawnPool* pool = _spawnPool.get()) return pool->Spawn(prefab);
    return engine().Instantiate(prefab);
}

void GameManager::DespawnToPool(platform::GameObject* instance) {
    if (!instance) return;
    if (platform::SpawnPool* pool = _spawnPool.get(); pool && pool->IsSpawned(instance)) {
        pool->Despawn(instance);
        return;
    }
    engine().Destroy(instance);
}

platform::GameObject* GameManager::SpawnOrInstantiate(platform::Engine& engine, const platform::Template& prefab) {
    if (GameManager* manager = Instance.get()) return manager->SpawnFromPool(prefab);
    return engine.Instantiate(prefab);
}

void GameManager::DespawnOrDestroy(platform::GameObject& instance) {
    if (GameManager* manager = Instance.get()) {
        manager->DespawnToPool(&instance);
    } else {
        instance.engine().Destroy(&instance);
    }
}

platform::GameObject* GameManager::CreateShootBullet(const platform::Template& bulletTemplate,
                                                     platform::Vector3 position, platform::Quaternion rotation) {
    platform::GameObject* bullet = SpawnFromPool(bulletTemplate);
    if (!bullet) return nullptr;
    bullet->transform().SetPositionAndRotation(position, rotation);
    if (auto* resolver = bullet->GetComponent<PlayerBulletScript>()) {
        if (resolver->isAWM) Bus().TriggerEvent(EventStringEnum::OnWeaponFired);
        resolver->DoTryHit();
    }
    return bullet;
}

void GameManager::CreatePickUpWeaponItem(platform::Vector3 position, const std::string& weaponName) {
    if (_currentGameState == GameState::GameEnd && _gameResult == GameResult::Win) return;
    if (_enemiesCount - _enemyDeathCount <= 0) return;
    platform::TemplateRef prefab = ResourceManager::GetInstance().GetPickUpWeaponItem(weaponName);
    if (!prefab) {
        platform::Log::Error("no pick-up template \"Game/PickUpWeapons/" + weaponName + "\"");
        return;
    }
    platform::GameObject* item = SpawnFromPool(*prefab);
    if (!item) return;
    item->transform().SetLocalScale(platform::Vector3::one());
    item->transform().SetPositionAndRotation(position + kPickUpLift, platform::Quaternion::identity());
}

void GameManager::PickUpWeapon(platform::GameObject* pickUpObject, const std::string& weaponName, int weaponIndex) {
    if (const platform::ItemDefinition* type = WeaponItemType(weaponIndex)) {
        if (platform::PlayerEventHub* hub = _playerEvents.get()) {
            hub->AddItem(type, 1);
            hub->WieldByName(weaponName);
        }
    }
    DespawnToPool(pickUpObject);
}

// --- the player

int GameManager::GetPlayerHealth() const {
    const platform::PlayerEventHub* hub = _playerEvents.get();
    return hub ? static_cast<int>(hub->health.Get()) : 0;
}

void GameManager::DamagePlayerHealth(float damage) {
    if (platform::PlayerDamageHandler* handler = _playerDamage.get()) handler->Damage(damage);
}

void GameManager::PlayerRevival() {
    if (platform::PlayerDamageHandler* handler = _playerDamage.get()) handler->SetCurrentHealth(kRevivalHealth);
}

bool GameManager::IsPlayerReloadWeapon() const {
    const platform::PlayerEventHub* hub = _playerEvents.get();
    return hub && hub->reload.isActive();
}

void GameManager::TryAutoReload() {
    if (platform::PlayerEventHub* hub = _playerEvents.get()) hub->AutoReload();
}

void GameManager::TryReload() {
    if (_isSniper) {
        StartCoroutine(SniperReload());
    } else {
        StartCoroutine(AutoReloadAfter(kReloadDelay));
    }
}

platform::Routine GameManager::SniperReload() {
    co_await platform::WaitForSeconds(_weaponReloadSleep);
    if (!_isSniper) co_return;
    if (platform::PlayerEventHub* hub = _playerEvents.get(); hub && _isSniperZoom) hub->zoom.TryStop();
    co_await platform::WaitForSeconds(_weaponReloadSleep);
    if (_isSniper) TryAutoReload();
}

platform::Routine GameManager::AutoReloadAfter(float seconds) {
    co_await platform::WaitForSeconds(seconds);
    TryAutoReload();
}

void GameManager::SetIsSniperZoom(bool value) {
    _isSniperZoom = value;
    if (value) StartCoroutine(ZoomReloadCheck());
}

platform::Routine GameManager::ZoomReloadCheck() {
    co_await platform::WaitForSeconds(kZoomReloadCheckDelay);
    if (!_isSniper || !player_) co_return;
    platform::PlayerEventHub* hub = _playerEvents.get();
    if (!hub || hub->dead.isActive()) co_return;
    if (hub->currentWeaponAmmoCount.Get() <= 0) hub->AutoReload();
}

void GameManager::OnSensitivityValueChanged(float value) {
    platform::Log::Info("look sensitivity " + std::to_string(value));
    if (platform::MobileInput* input = _playerInput.get()) input->lookSensitivity = {value, value};
}

void GameManager::StopPlayerControl() {
    if (platform::MobileInput* input = _playerInput.get()) input->SetGameplayInput(false);
    if (platform::PlayerEventHub* hub = _playerEvents.get()) hub->attack.ForceStop();
    auto& controls = engine().Get<platform::TouchControls>();
    controls.SetActivated("LookPad", false);
    controls.SetActivated("Attack", false);
}

const platform::ItemDefinition* GameManager::WeaponItemType(int weaponIndex) const {
    const WeaponManager* inventory = WeaponManager::Instance.get();
    if (!inventory || weaponIndex < 0 || weaponIndex >= static_cast<int>(inventory->weapons.size())) return nullptr;
    const auto& record = inventory->weapons[weaponIndex];
    if (!record) return nullptr;
    try {
        return engine().Get<platform::ItemDefinitions>().Find(record->TypeName());
    } catch (const platform::DataError& e) {
        platform::Log::Error(e.what());
        return nullptr;
    }
}

// The result window was just pushed: it gets the mission's end with this mission's counts. The
// window list is read, not asked, so a window that could not be made is not reported twice.
void GameManager::SetSettlementGameEndValue(bool isWin, int timeLeft) {
    const auto& windows = UIWindowManager::GetInstance().allWindowDic;
    const auto it = windows.find(UIType::Settlement);
    UIBaseWindow* window = it != windows.end() ? it->second.get() : nullptr;
    if (auto* result = window ? window->GetComponent<Settlement>() : nullptr) {
        result->SetGameEndValue(isWin, timeLeft, KillEnemyNum(), HeadShotEnemyNum());
    }
}

} // namespace game
