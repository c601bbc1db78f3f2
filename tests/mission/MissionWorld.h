#pragma once

// A small mission for the mission tests, in a data folder of its own: a pool, a player standing at
// the origin looking along +Z (the kit's event hub, damage handler, inventory, weapon handler and
// mobile input, a capsule on layer 30, a shaking camera), the look pad and fire button, the
// mission manager, a window root, spawn points, and soldier, bullet, effect and pick-up templates
// written by the test. The test soldiers have no brain and no gun, so nothing moves or
// fires unless a test makes it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/host/GameComponents.h"
#include "core/config/GameConst.h"
#include "core/resources/ResourceManager.h"
#include "mission/AIPlayer.h"
#include "mission/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/kits/fps/CameraShake.h"
#include "platform/kits/fps/PlayerDamageHandler.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/kits/pool/SpawnPool.h"
#include "platform/physics/Physics.h"
#include "platform/store/PreferenceStore.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"

namespace missiontest {

using nlohmann::json;
using platform::Vector3;

inline constexpr float kFrame = testing_support::kFrame;

// One body part on layer 10: a body collider over a box or sphere collider.
inline json Part(const std::string& name, const char* kind, float multiplier, json position, json collider,
                 json children = json::array()) {
    return {{"name", name},
            {"layer", 10},
            {"position", std::move(position)},
            {"components",
             {{{"type", "BodyCollider"}, {"bodyPart", kind}, {"damageMultiplier", multiplier}}, std::move(collider)}},
            {"children", std::move(children)}};
}

// A soldier without the kit's brain and gun: its root (layer 25) holds the kit's health, aiming
// and stand-in animation; its model holds the ragdoll and AIPlayer over a chest (multiplier 1),
// a head and an arm (multiplier 0.5). `tag` marks the template on its root.
inline json TestSoldier(const std::string& name, const json& aiPlayer = json::object()) {
    json ai = {
        {"type", "AIPlayer"}, {"AI_Player", ""}, {"_grenadeHitbox", "Model/Chest"}, {"usedWeaponName", "TestGun"}};
    for (const auto& [k, v] : aiPlayer.items()) ai[k] = v;
    const json box = {{"type", "BoxCollider"}, {"size", {0.4, 0.5, 0.3}}};
    const json head = {{"type", "SphereCollider"}, {"radius", 0.12}};
    const json arm = {{"type", "BoxCollider"}, {"size", {0.1, 0.4, 0.1}}};
    return {
        {"name", name},
        {"tag", name},
        {"layer", 25},
        {"components",
         {{{"type", "SoldierHealth"}, {"health", 10}},
          {{"type", "SoldierAiming"}},
          {{"type", "SoldierAnimation"}, {"animator", "Model"}}}},
        {"children",
         {{{"name", "Model"},
           {"components", {{{"type", "RagdollManager"}}, {{"type", "AudioSource"}, {"playOnAwake", false}}, ai}},
           {"children",
            {Part("Chest", "Chest", 1, {0, 1.2, 0}, box,
                  {Part("Head", "Head", 4, {0, 0.45, 0}, head), Part("Arm", "UpperArm", 0.5, {0.35, 0, 0}, arm)})}}}}}};
}

// A bullet template: the shot resolver with `fields`, and an audio source for its impact clips.
inline json Bullet(const std::string& name, const json& fields = json::object()) {
    json script = {{"type", "PlayerBulletScript"}};
    for (const auto& [k, v] : fields.items()) script[k] = v;
    return {{"name", name}, {"components", {script, {{"type", "AudioSource"}, {"playOnAwake", false}}}}};
}

class MissionWorld {
public:
    MissionWorld() {
        game::GameConst::ResetInstance();
        game::ResourceManager::ResetInstance();
        game::AIPlayer::onKillReward = nullptr;
        platform::PlayerPrefs::Install(&store);
        host::RegisterGameComponents(engine->registry());
        for (const char* effect : {"Effect_Blood", "Effect_Wood", "Effect_Iron", "Effect_Ground", "Effect_IceWall"}) {
            json components = {{{"type", "ShootEffectScript"}}};
            // Drawing only, as the shipped impact effects have it.
            if (std::string(effect) != "Effect_Blood") components.push_back({{"type", "ImpactMark"}});
            WriteTemplate(std::string("Game/Effect/") + effect, {{"name", effect}, {"components", components}});
        }
        WriteTemplate("Game/Effect/BulletTrack",
                      {{"name", "BulletTrack"}, {"components", {{{"type", "BulletTrack"}, {"moveSpeed", 100}}}}});
        WriteTemplate("Game/PickUpWeapons/TestGun",
                      {{"name", "TestGun"},
                       {"layer", 26},
                       {"components", {{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 1}}}}});
    }
    ~MissionWorld() {
        engine.reset();
        platform::PlayerPrefs::Install(nullptr);
        game::AIPlayer::onKillReward = nullptr;
        game::ResourceManager::ResetInstance();
        game::GameConst::ResetInstance();
    }
    MissionWorld(const MissionWorld&) = delete;
    MissionWorld& operator=(const MissionWorld&) = delete;

    void WriteTemplate(const std::string& path, const json& body) { data.WriteJson(path + ".json", body); }
    void WriteSoldier(const std::string& name, const json& aiPlayer = json::object()) {
        WriteTemplate("Game/Enemy/" + name, TestSoldier(name, aiPlayer));
    }

    // The mission objects: pool, player, manager, window root and the spawn points (tagged "Spawn"),
    // then `extra` objects.
    static json MissionObjects(const std::vector<Vector3>& spawns, const json& extra = json::array()) {
        json objects = json::array();
        objects.push_back({{"name", "Spawn Pool"}, {"components", {{{"type", "SpawnPool"}}}}});
        objects.push_back({{"name", "Player"},
                           {"tag", "Player"},
                           {"layer", 30},
                           {"components",
                            {{{"type", "CapsuleCollider"}, {"center", {0, 0.9, 0}}, {"radius", 0.35}, {"height", 1.8}},
                             {{"type", "PlayerEventHub"}},
                             {{"type", "PlayerDamageHandler"}},
                             {{"type", "Inventory"}},
                             {{"type", "WeaponHandler"}, {"weaponParent", "Player/PlayerCamera"}},
                             {{"type", "MobileInput"}, {"useKeyboard", false}}}},
                           {"children",
                            {{{"name", "PlayerCamera"},
                              {"tag", "MainCamera"},
                              {"position", {0, 1.6, 0}},
                              {"components", {{{"type", "Camera"}}, {{"type", "CameraShake"}}}}}}}});
        // The two touch controls the mission switches: the look pad and the fire button.
        const json rect = {{"type", "RectTransform"}, {"sizeDelta", {200, 200}}};
        const json image = {{"type", "Image"}};
        objects.push_back(
            {{"name", "Controls"},
             {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}, {{"type", "CanvasScaler"}}}},
             {"children",
              {{{"name", "LookPad"}, {"components", {rect, image, {{"type", "TouchPad"}}}}},
               {{"name", "Attack"}, {"components", {rect, image, {{"type", "TouchButton"}}}}}}}});
        objects.push_back({{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}});
        objects.push_back({{"name", "UIGame"},
                           {"components", {{{"type", "UIGameController"}}}},
                           {"children", {{{"name", "UIRootMain"}, {"components", {{{"type", "GameUIRoot"}}}}}}}});
        json points = json::array();
        for (size_t i = 0; i < spawns.size(); ++i) {
            points.push_back({{"name", "Spawn" + std::to_string(i + 1)},
                              {"tag", "Spawn"},
                              {"position", {spawns[i].x, spawns[i].y, spawns[i].z}}});
        }
        objects.push_back({{"name", "SpawnPoints"}, {"children", points}});
        for (const auto& o : extra) objects.push_back(o);
        return objects;
    }

    // Loads the mission for `level` (the scene is named "TestMission").
    bool Load(int level, const std::vector<Vector3>& spawns = {{-10, 0, 30}, {0, 0, 30}, {10, 0, 30}, {20, 0, 30}},
              const json& extra = json::array()) {
        game::GameConst::GetInstance().currentMapLevel = level;
        return LoadObjects(MissionObjects(spawns, extra));
    }
    bool LoadObjects(const json& objects) {
        return engine->scenes().LoadSceneFromData("TestMission", {{"objects", objects}}, "TestMission.json");
    }

    void Step(int frames = 1) { testing_support::StepFrames(*engine, frames); }
    void StepSeconds(double seconds) { testing_support::StepSeconds(*engine, seconds); }
    // Steps until `done` holds, at most `seconds`; whether it held.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const double end = engine->time().time + seconds;
        while (!done()) {
            if (engine->time().time >= end) return false;
            engine->Step(kFrame);
        }
        return true;
    }

    game::GameManager& manager() const { return *game::GameManager::Instance.get(); }
    platform::GameObject& player() const { return *engine->Find("Player"); }
    platform::PlayerEventHub& hub() const { return *player().GetComponent<platform::PlayerEventHub>(); }
    platform::PlayerDamageHandler& damage() const { return *player().GetComponent<platform::PlayerDamageHandler>(); }
    platform::CameraShake& shake() const { return *player().GetComponentInChildren<platform::CameraShake>(); }
    platform::SpawnPool& pool() const { return *engine->Find("Spawn Pool")->GetComponent<platform::SpawnPool>(); }
    platform::TemplateRef Template(const std::string& path) const {
        return engine->resources().Load<platform::Template>(path);
    }
    // The soldiers alive in the scene, in the order they appeared.
    std::vector<game::AIPlayer*> Soldiers(bool includeDead = false) const {
        std::vector<game::AIPlayer*> out;
        for (platform::Scene* s : engine->loadedScenes()) {
            for (platform::GameObject* r : s->roots()) {
                for (game::AIPlayer* a : r->GetComponentsInChildren<game::AIPlayer>()) {
                    if (includeDead || !a->IsAIDead()) out.push_back(a);
                }
            }
        }
        return out;
    }

    testing_support::TempFolder data;
    platform::PreferenceStore store{data.root() / "home" / "prefs.db"};
    std::unique_ptr<platform::Engine> engine =
        std::make_unique<platform::Engine>(platform::Engine::Options{data.root(), 1});
    testing_support::LogCatcher log;
};

} // namespace missiontest
