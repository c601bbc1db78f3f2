#pragma once

#include <map>
#include <string>
#include <vector>

#include "mission/GameResult.h"
#include "mission/GameState.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Template.h"

namespace platform {
class ItemDefinition;
class Joystick;
class MobileInput;
class PlayerDamageHandler;
class PlayerEventHub;
class SpawnPool;
class TouchPad;
class WeaponHandler;
} // namespace platform

namespace game {

// The controller of one mission, one per mission scene, reached through `Instance`. It derives
// the enemy count, health and batch size from the level, spawns the soldiers in batches at the
// spawn points, counts kills and headshots, runs the mission clock, decides win or fail and, 2 s
// after the first result, hands over to the result screen. It is also the hub the other mission
// objects go through: the object pool (bullets, impact effects, pick-ups), the player's health,
// reload and look sensitivity.
//
// Hooks (set while the manager lives): every enemy shot of the soldier kit's guns and every
// projectile of the player's guns comes here through CreateShootBullet, the player's ejected
// shells through the pool, an emptied magazine through TryReload, and the player's grenades
// reach soldiers through AIPlayer.ApplyDamageGrenade and the player through DamagePlayerHealth.
//
// Data: "MaxPlayerHealth" (100), "enemiesSpwanPosition" (object paths; default: the objects
// tagged "Spawn").
class GameManager : public platform::Component {
public:
    static inline platform::Ref<GameManager> Instance;

    // --- scene objects found at creation
    platform::Ref<platform::TouchPad> _lookTouchPad;   // "LookPad"
    platform::Ref<platform::Joystick> _walkController; // "WalkController"
    platform::Ref<platform::SpawnPool> _spawnPool;     // the pool on "Spawn Pool"
    platform::Ref<platform::MobileInput> _playerInput; // the mobile input of "Player"
    // The player's weapon handler (the design's `_WeaponHandler`, which C++ reserves).
    platform::Ref<platform::WeaponHandler> _weaponHandler;
    platform::Ref<platform::PlayerEventHub> _playerEvents;      // values, activities, attempts
    platform::Ref<platform::PlayerDamageHandler> _playerDamage; // the player's health

    // --- weapon state (set by the scope)
    bool _isSniper = false;          // the current weapon is a scoped sniper weapon
    bool _isSniperZoom = false;      // the scope is zoomed in
    float _weaponReloadSleep = 0.8f; // seconds of each delay in the sniper reload sequence

    // --- counts
    int killEnemyNum = 0; // enemies killed in this mission
    int headshotNum = 0;  // of them, by a headshot

    // --- enemies
    std::vector<platform::TemplateRef> enemiesObjects;                          // the soldier templates
    std::vector<platform::Ref<platform::GameObject>> enemiesSpwanPosition;      // spawn points not yet used this cycle
    std::vector<platform::Ref<platform::GameObject>> enemiesSpwanPosition_Used; // used this cycle
    int _enemiesCount = 8;           // enemies of the mission (recomputed at start)
    int _enemyDeathCount = 0;        // dead so far
    int _enemyLiveCount = 0;         // spawned and alive
    int _alreadySpawnEnemyCount = 0; // spawned so far
    int _eachPerEnemy = 5;           // batch size: alive at once at most
    int level = 11;                  // the mission's level (recomputed at start)
    float enemyHealth = 5;           // health of each spawned enemy (recomputed at start)
    int _lastSpawnIndex = 0;         // next template (templates are used in turn)

    // --- state and clock
    GameState _currentGameState = GameState::Gaming;
    bool isGameEnd = false;                   // the end sequence has started (it runs once)
    GameResult _gameResult = GameResult::Win; // the last result set
    int _timeLeft = 600;                      // seconds left on the mission clock
    float _timeTicket = 0;                    // fraction of the current second
    int _totalGameTime = 600;                 // the mission length in seconds
    int MaxPlayerHealth = 100;                // the player's full health (the HUD's health bar)

    // --- properties
    bool IsSniper() const { return _isSniper; }
    void SetIsSniper(bool value) { _isSniper = value; }
    bool IsSniperZoom() const { return _isSniperZoom; }
    // Stores the flag; switching the zoom on also checks, 1 s later, whether the scoped weapon
    // is empty and should reload.
    void SetIsSniperZoom(bool value);
    int KillEnemyNum() const { return killEnemyNum; }
    void SetKillEnemyNum(int value) { killEnemyNum = value; }
    int HeadShotEnemyNum() const { return headshotNum; }
    void SetHeadShotEnemyNum(int value) { headshotNum = value; }
    int EnemyLiveCount() const { return _enemyLiveCount; }
    int EnemiesCount() const { return _enemiesCount; }
    int TotalGameTime() const { return _totalGameTime; }
    int GameTimeLeft() const { return _timeLeft; }
    void SetGameTimeLeft(int value) { _timeLeft = value; }

    // --- state
    GameState GetCurrentGameState() const { return _currentGameState; }
    // Stores the state and fires "On_Game_State_Changed" with it.
    void SetCurrentGameState(GameState state);
    // Stores the result; the first Win or Fail starts the end sequence (2 s later: the player's
    // controls stop, "On_Game_End" fires and the result window opens).
    void SetCurrentGameResult(GameResult result);

    // --- enemies
    // Level rules: enemy count, health and batch size.
    void EnemyCountDeal();
    // The soldier templates and the spawn points (checked: problems are logged naming the scene).
    void LoadAIRoleInstantiateInfos();
    // Tops the living enemies up to one batch.
    void SpawnEnemy();
    // A soldier died (it has already counted its kill).
    void OnEnemyDeath();

    // --- the pool
    // A bullet of `bulletTemplate` at the muzzle; when it carries the shot resolver, the shot is
    // resolved at the end of this frame. Returns the bullet (nullptr when it cannot be made).
    platform::GameObject* CreateShootBullet(const platform::Template& bulletTemplate, platform::Vector3 position,
                                            platform::Quaternion rotation);
    // An instance of the template from the scene's pool (instanced directly when the scene has none).
    platform::GameObject* SpawnFromPool(const platform::Template& prefab);
    // Returns an instance to the pool (destroys one the pool did not make).
    void DespawnToPool(platform::GameObject* instance);
    // The same through the mission's manager, or straight from the engine without a mission.
    static platform::GameObject* SpawnOrInstantiate(platform::Engine& engine, const platform::Template& prefab);
    static void DespawnOrDestroy(platform::GameObject& instance);
    // The pick-up a dead soldier drops, 0.7 above `position`; nothing after a win or when no
    // enemy is left alive or to come.
    void CreatePickUpWeaponItem(platform::Vector3 position, const std::string& weaponName);
    // Listener of "ON_PICK_UP_WEAPON_ITEM".
    void PickUpWeapon(platform::GameObject* pickUpObject, const std::string& weaponName, int weaponIndex);

    // --- the player
    // The "Player" object found at creation (nullptr when the scene has none or it has gone).
    platform::GameObject* player() const { return player_.get(); }
    int GetPlayerHealth() const;
    void DamagePlayerHealth(float damage);
    void PlayerRevival();
    // The player's weapon emptied its magazine.
    void TryReload();
    bool IsPlayerReloadWeapon() const;
    // Listener of "ON_SENSITIVITY_VALUE_CHANGED_EVENT".
    void OnSensitivityValueChanged(float value);
    void StopPlayerControl();

    // --- lifecycle
    void Load(platform::Fields& fields) override;
    void Awake() override;     // publishes Instance, finds the scene objects, hooks the soldiers' guns
    void OnEnable() override;  // resets the counts, registers the listeners, applies volume, sensitivity, field of view
    void OnDisable() override; // removes the listeners
    void Start() override;     // the mission starts: level rules, templates, first batch 2 s later
    void Update() override;    // while Gaming: the clock, then the win and fail tests
    void OnDestroy() override;

private:
    void GameTimeCounter();
    void CheckGameState();
    platform::Routine EndSequence();
    platform::Routine SpawnEnemyAfter(float seconds);
    platform::Routine PlayStartSoundAfter(float seconds);
    platform::Routine SniperReload();
    platform::Routine AutoReloadAfter(float seconds);
    platform::Routine ZoomReloadCheck();
    bool SpawnOneEnemy();
    void TryAutoReload();
    std::string SceneName() const;

    void HookPlayer();
    void UnhookPlayer();
    // The bullet a player's gun fires: its own projectile when that carries the shot resolver,
    // else the game's bullet of the wielded weapon ("Game/Bullet/" + its name) when there is one.
    const platform::Template& PlayerBulletFor(const platform::Template& projectile);
    // The kit item of the weapon record at `weaponIndex` of the weapon inventory, or nullptr.
    const platform::ItemDefinition* WeaponItemType(int weaponIndex) const;
    // Hands the mission's end to the result screen of the "Settlement" window.
    void SetSettlementGameEndValue(bool isWin, int timeLeft);

    platform::Ref<platform::GameObject> player_;
    bool spawnProblemLogged_ = false;
    std::map<std::string, bool, std::less<>> resolves_;                       // template path: carries the resolver
    std::map<std::string, platform::TemplateRef, std::less<>> weaponBullets_; // weapon name: its game bullet
};

} // namespace game
