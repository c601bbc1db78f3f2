// The shipped mission content: every template under data/Game/ builds and carries what its role
// needs, the soldiers differ in look, movement and fire, and every mission scene loads and plays
// its first seconds without an error.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/host/GameHost.h"
#include "core/config/GameConst.h"
#include "core/inventory/WeaponItem.h"
#include "core/resources/ResourceManager.h"
#include "mission/AIPlayer.h"
#include "mission/GameManager.h"
#include "mission/MissionTemplates.h"
#include "mission/PlayerBulletScript.h"
#include "mission/weapons/PickUpWeaponItem.h"
#include "mission/weapons/WeaponHandleControl.h"
#include "platform/engine/Engine.h"
#include "platform/kits/ai/SoldierBehaviour.h"
#include "platform/kits/ai/SoldierGun.h"
#include "platform/kits/fps/ItemDefinition.h"
#include "platform/kits/fps/ItemDefinitions.h"
#include "platform/kits/fps/WeaponHandler.h"
#include "platform/object/Template.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"
#include "support/TestPaths.h"

using namespace game;
using nlohmann::json;

namespace {

// Each name here must have a template at "Game/Bullet/<name>", because the damage test loads one
// bullet per entry and stops at the first that is absent.
const std::vector<std::string> kRoster = {"Glock",   "Deagle", "AK47", "M4A1", "SCAR",
                                          "Shotgun", "M249",   "MG42", "AWM",  "Barrett"};
// Each entry becomes a test case of its own, and its text becomes the end of that case's name, so
// entries must be unique and limited to letters, digits and underscores.
const char* const kMissionScenes[] = {"Scene1", "Scene2", "Scene3", "Scene4", "MissionTest"};

// A host on the shipped data with a fresh home, and the error lines logged while it lives.
class Shipped {
public:
    // The two singletons outlive a single test, so they are reset before the host is built and
    // nothing carries over from an earlier one. The constructor does not boot the host: a test
    // calls Boot() itself, so that it can assert the result.
    explicit Shipped(std::string scene = "", int level = 1) {
        GameConst::ResetInstance();
        ResourceManager::ResetInstance();
        host::HostOptions options;
        options.home = home.root();
        options.language = "English";
        options.operatingSystem = "Linux";
        options.backend = "offline"; // no service threads logging into the catcher
        options.scene = std::move(scene);
        options.level = level;
        host = std::make_unique<host::GameHost>(options);
    }
    Shipped(const Shipped&) = delete;
    Shipped& operator=(const Shipped&) = delete;

    platform::Engine& engine() { return host->engine(); }
    // Takes a path relative to the data folder and without its extension, as TemplatesUnder
    // returns it. The result can be empty, which is why callers assert it when the template's
    // presence is in question.
    platform::TemplateRef Load(const std::string& path) { return engine().resources().Load<platform::Template>(path); }
    // Returns the components as JSON data, not live objects, so a field that the template leaves
    // out is missing here too and the caller's value() default stands in for it. The loaded
    // template is dereferenced unchecked, so the path must exist.
    std::vector<json> Components(const std::string& path, const std::string& type) {
        return MissionTemplates::ComponentsOfType(engine(), *Load(path), type);
    }

    // The order of these members matters: they are destroyed in reverse, so the host goes first,
    // while its home folder and the log catcher still exist. The catcher is also in place before
    // the constructor's body creates the host, so start-up errors are caught.
    testing_support::TempFolder home;
    testing_support::LogCatcher log;
    std::unique_ptr<host::GameHost> host;
};

// Walks the folder and its subfolders and returns loadable template paths: "Game/Bullet/AK47.json"
// under the data folder becomes "Game/Bullet/AK47". Other file types are skipped, and a folder
// that does not exist makes the iterator throw.
std::vector<std::string> TemplatesUnder(std::string_view folder) {
    std::vector<std::string> out;
    const std::filesystem::path root = testing_support::DataFolder();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
        if (entry.path().extension() != ".json") continue;
        out.push_back(std::filesystem::relative(entry.path(), root).replace_extension("").string());
    }
    // Directory iteration has no specified order; sorting makes templates build, and failures
    // appear, in the same order on every run.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(MissionTemplatesTest, EveryTemplateUnderGameBuildsWithoutAnError) {
    Shipped s;
    ASSERT_TRUE(s.host->Boot());
    const auto all = TemplatesUnder("Game");
    // Without this check an empty listing would let the loop below pass with nothing tested.
    ASSERT_FALSE(all.empty());
    for (const std::string& path : all) {
        SCOPED_TRACE(path);
        auto tmpl = s.Load(path);
        ASSERT_TRUE(tmpl);
        // Catching per template turns a failed build into one recorded failure and lets the loop
        // go on, so a single run reports all the templates that do not build.
        try {
            s.engine().Destroy(s.engine().InstantiateOrThrow(*tmpl));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // Runs one frame after the whole batch, so that errors logged during that frame are also in
    // the log when it is read below.
    s.host->Step();
    // Instanced alone, out of a mission, the player finds no start point; nothing else complains.
    for (const auto& e : s.log.errors())
        EXPECT_NE(e.find("Player Random Position List is Null"), std::string::npos) << e;
}

TEST(MissionTemplatesTest, EachTemplateCarriesWhatItsRoleNeeds) {
    Shipped s;
    ASSERT_TRUE(s.host->Boot());
    for (const std::string& path : TemplatesUnder("Game/Enemy")) {
        // Comparing with an empty list, not just testing for emptiness, makes a failure print the
        // problems that were found.
        EXPECT_EQ(MissionTemplates::SoldierProblems(s.engine(), *s.Load(path)), std::vector<std::string>{}) << path;
    }
    for (const std::string& path : TemplatesUnder("Game/Bullet")) {
        EXPECT_EQ(MissionTemplates::BulletProblems(s.engine(), *s.Load(path)), std::vector<std::string>{}) << path;
    }
    // These names are spelled out instead of being listed from the folder, so removing one of the
    // effects fails the test.
    for (const char* effect : {"Effect_Blood", "Effect_Wood", "Effect_Iron", "Effect_Ground", "Effect_IceWall"}) {
        const std::string path = std::string("Game/Effect/") + effect;
        ASSERT_TRUE(s.Load(path)) << path;
        EXPECT_EQ(s.Components(path, "ShootEffectScript").size(), 1u) << path;
        EXPECT_EQ(s.Components(path, "ParticleEmitter").size(), 1u) << path;
    }
    EXPECT_EQ(s.Components("Game/Effect/BulletTrack", "BulletTrack").size(), 1u);
    EXPECT_EQ(s.Components("Game/Effect/BulletTrack", "TrailRenderer").size(), 1u);
    EXPECT_EQ(s.Components("Game/C4/C4", "C4Explosion").size(), 1u);
    const auto loop = s.Components("Game/C4/C4", "AudioSource");
    ASSERT_EQ(loop.size(), 1u);
    // Both defaults are the failing values, so the template has to state the loop flag and a clip
    // itself.
    EXPECT_TRUE(loop[0].value("loop", false));
    EXPECT_FALSE(loop[0].value("clip", std::string()).empty());
    EXPECT_EQ(s.Components("Game/Barrel/Barrel", "BombHealth").size(), 1u);
    EXPECT_EQ(s.Components("Game/Barrel/Barrel", "BombExplosion").size(), 1u);
}

// What the desktop draws of impacts, explosions and soldiers comes from drawing-only components:
// an impact effect names its surface, an explosion brings a light that puts itself out (and no
// particles, which would draw on the random source), each kind of soldier has its own rim colour.
TEST(MissionTemplatesTest, TheEffectsOnlyDraw) {
    Shipped s;
    ASSERT_TRUE(s.host->Boot());
    const std::pair<const char*, const char*> surfaces[] = {
        {"Effect_Wood", "Wood"}, {"Effect_Iron", "Iron"}, {"Effect_Ground", "Untagged"}, {"Effect_IceWall", "IceWall"}};
    for (const auto& [effect, surface] : surfaces) {
        const std::string path = std::string("Game/Effect/") + effect;
        const auto marks = s.Components(path, "ImpactMark");
        ASSERT_EQ(marks.size(), 1u) << path;
        EXPECT_EQ(marks[0].value("surface", std::string()), surface) << path;
    }
    EXPECT_TRUE(s.Components("Game/Effect/Effect_Blood", "ImpactMark").empty()) << "blood leaves no mark";

    const std::string blast = "Game/Effect/Explosion";
    const auto lights = s.Components(blast, "PointLight");
    ASSERT_EQ(lights.size(), 1u);
    // The defaults are chosen to fail: a light that omits destroyWhenDone reads false, and one
    // that omits its duration reads 99, well over the limit of 1.
    EXPECT_TRUE(lights[0].value("destroyWhenDone", false));
    EXPECT_LE(lights[0].value("duration", 99.0), 1.0);
    EXPECT_TRUE(s.Components(blast, "ParticleEmitter").empty());
    for (const char* explosive : {"Game/Barrel/Barrel", "Game/C4/C4"}) {
        for (const char* type : {"BombExplosion", "C4Explosion"}) {
            // Both explosion types are asked of both templates. A type the template lacks gives an
            // empty list and the inner loop is skipped; that each template has its own type is
            // asserted in EachTemplateCarriesWhatItsRoleNeeds.
            for (const auto& e : s.Components(explosive, type)) {
                EXPECT_EQ(e.value("FXPrefabs", json::array()), json::array({blast})) << explosive;
            }
        }
    }

    std::set<std::string> rims;
    for (const std::string& path : TemplatesUnder("Game/Enemy")) {
        const auto accents = s.Components(path, "RenderAccent");
        ASSERT_EQ(accents.size(), 1u) << path;
        rims.insert(accents[0].value("rimColor", std::string()));
    }
    // Equal colours collapse into one set entry, so three soldiers of which two share a colour
    // would give 2 instead of 3.
    EXPECT_EQ(rims.size(), TemplatesUnder("Game/Enemy").size()) << "one rim colour per kind";
}

TEST(MissionTemplatesTest, ThePlayerTemplateIsAFirstPersonCharacter) {
    Shipped s;
    ASSERT_TRUE(s.host->Boot());
    platform::GameObject* p = s.engine().InstantiateOrThrow(*s.Load("Game/Player/Player"));
    EXPECT_EQ(p->name(), "Player");
    EXPECT_EQ(p->tag(), "Player");
    EXPECT_EQ(p->layer(), 30);
    for (const char* type : {"CapsuleCollider", "PlayerDamageHandler", "PlayerEventHub", "RandomPlayerPosition"}) {
        EXPECT_EQ(s.Components("Game/Player/Player", type).size(), 1u) << type;
    }
    platform::Transform* camera = nullptr;
    // Only direct children of the player are searched, so moving the camera deeper into the
    // hierarchy fails the assertion below.
    for (platform::Transform* c : p->transform().children()) {
        if (c->gameObject().CompareTag("MainCamera")) camera = c;
    }
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->gameObject().GetComponent<platform::Camera>(), nullptr);
    EXPECT_EQ(s.Components("Game/Player/Player", "CameraShake").size(), 1u);
    // Its touch controls are the HUD's, which carry the game's own components.
    EXPECT_EQ(p->transform().Find("PlayerControls"), nullptr);
}

// --- the soldiers

struct SoldierKind {
    // What one soldier template says about itself, gathered so that all kinds can be compared
    // after the loop. The JSON parts are copies, so they stay usable once the soldier they were
    // read from is destroyed.
    std::string path;
    json behaviour, gun, chestMesh, chestCollider, bullet;
    std::string weapon;
};

TEST(MissionTemplatesTest, TheSoldiersLookMoveAndFireDifferentlyAndDropTheirOwnGun) {
    Shipped s;
    ASSERT_TRUE(s.host->Boot());
    std::vector<SoldierKind> kinds;
    for (const std::string& path : TemplatesUnder("Game/Enemy")) {
        SoldierKind k;
        k.path = path;
        auto tmpl = s.Load(path);
        platform::GameObject* soldier = s.engine().InstantiateOrThrow(*tmpl);
        // at(0) throws when the component is absent, which ends the test as a failure instead of
        // comparing empty data.
        k.behaviour = s.Components(path, "SoldierBehaviour").at(0);
        k.gun = s.Components(path, "SoldierGun").at(0);
        k.weapon = soldier->GetComponentInChildren<AIPlayer>()->usedWeaponName;
        platform::Transform* chest = soldier->transform().Find("Model/Hips/Chest");
        ASSERT_NE(chest, nullptr) << path;
        // Components are picked by position: the first on "Mesh" must hold the colour, and the
        // second on "Chest" must be the collider with the size. Reordering them in a template
        // breaks these reads or the comparisons below.
        k.chestMesh = chest->Find("Mesh")->gameObject().sourceData()->at("components").at(0);
        k.chestCollider = chest->gameObject().sourceData()->at("components").at(1);
        // Follows the gun's own "bullet" path to the template it fires, so the checks below apply
        // to the bullet this soldier really uses.
        k.bullet = s.Components(k.gun.at("bullet").get<std::string>(), "PlayerBulletScript").at(0);
        kinds.push_back(std::move(k));
        s.engine().Destroy(soldier);
    }
    // The three weapons required below need at least three kinds, as each kind carries one.
    ASSERT_GE(kinds.size(), 3u);
    std::set<std::string> colours, builds, moves, fire, weapons;
    for (const SoldierKind& k : kinds) {
        // dump() turns a JSON value into text that a set can compare. Two kinds with the same text
        // share an entry, and the size check after the loop then comes out short.
        colours.insert(k.chestMesh.at("color").dump());
        builds.insert(k.chestCollider.at("size").dump());
        // Reading through value() fills in omitted fields, so a template without wanderRadius
        // matches one that writes 8. Kinds clash only if all three numbers agree; a difference in
        // one is enough.
        moves.insert(json::array({k.behaviour.value("moveSpeed", 3.5), k.behaviour.value("wanderRadius", 8.0),
                                  k.behaviour.value("coverSeekChance", 0.5)})
                         .dump());
        // The same idea with four numbers from two components: a soldier that states none of them
        // counts as [1,8.0,2.0,25.0], and a second such soldier would fail the check.
        fire.insert(json::array({k.gun.value("pelletsPerShot", 1), k.gun.value("fireRate", 8.0),
                                 k.gun.value("inaccuracy", 2.0), k.behaviour.value("fireRange", 25.0)})
                        .dump());
        weapons.insert(k.weapon);
        EXPECT_TRUE(k.bullet.value("isFromEnemy", false)) << k.path;
        // Here the default is the expected value, so a bullet may leave the mask out; only a
        // different mask written in the template fails.
        EXPECT_EQ(k.bullet.value("_enemyBulletMask", std::string("0xd0fff3eb")), "0xd0fff3eb") << k.path;
        // The weapon name doubles as the pick-up's file name: a soldier using "Shotgun" needs
        // "Game/PickUpWeapons/Shotgun" to exist.
        EXPECT_TRUE(s.Load("Game/PickUpWeapons/" + k.weapon)) << k.path << " drops " << k.weapon;
    }
    EXPECT_EQ(colours.size(), kinds.size()) << "each kind has its own colours";
    EXPECT_EQ(builds.size(), kinds.size()) << "each kind has its own build";
    EXPECT_EQ(moves.size(), kinds.size()) << "each kind moves its own way";
    EXPECT_EQ(fire.size(), kinds.size()) << "each kind fires its own way";
    for (const char* w : {"AK47", "Shotgun", "AWM"}) EXPECT_EQ(weapons.count(w), 1u) << w;

    // The close-quarters kind scatters pellets at the shortest range; the marksman reaches farthest.
    auto byWeapon = [&](const std::string& w) -> const SoldierKind& {
        // Returns a reference into `kinds`, so the vector must not grow while the result is in
        // use. With no match the first kind is returned to keep the reference valid; the weapon
        // check above has by then recorded the failure.
        for (const auto& k : kinds)
            if (k.weapon == w) return k;
        return kinds.front();
    };
    const SoldierKind& close = byWeapon("Shotgun");
    const SoldierKind& marksman = byWeapon("AWM");
    EXPECT_GT(close.gun.value("pelletsPerShot", 1), 1);
    // The loop also compares the two chosen kinds with themselves, so the bounds must allow
    // equality; a tie with another kind passes as well.
    for (const auto& k : kinds) {
        EXPECT_LE(close.behaviour.value("fireRange", 25.0), k.behaviour.value("fireRange", 25.0));
        EXPECT_GE(marksman.behaviour.value("fireRange", 25.0), k.behaviour.value("fireRange", 25.0));
        EXPECT_LE(marksman.gun.value("inaccuracy", 2.0), k.gun.value("inaccuracy", 2.0));
    }
}

// Each pick-up is a trigger that gives the weapon it is named after, with a sound.
TEST(MissionTemplatesTest, PickUpsAreTriggersThatGiveTheirWeapon) {
    Shipped s;
    ASSERT_TRUE(s.host->Boot());
    const auto pickups = TemplatesUnder("Game/PickUpWeapons");
    ASSERT_GE(pickups.size(), 3u);
    for (const std::string& path : pickups) {
        platform::GameObject* item = s.engine().InstantiateOrThrow(*s.Load(path));
        EXPECT_EQ(item->layer(), 26) << path;
        auto* trigger = item->GetComponent<platform::Collider>();
        ASSERT_NE(trigger, nullptr) << path;
        EXPECT_TRUE(trigger->isTrigger) << path;
        EXPECT_FALSE(item->GetComponentsInChildren<platform::MeshRenderer>().empty()) << path;
        const auto* pickUp = item->GetComponent<PickUpWeaponItem>();
        ASSERT_NE(pickUp, nullptr) << path;
        ASSERT_TRUE(pickUp->targetWeaponItem) << path;
        // Ties three things together: the weapon record the pick-up refers to, that record's
        // display name and the name of the object itself. Renaming one alone fails here.
        EXPECT_EQ(WeaponHandleControl::DisplayName(*pickUp->targetWeaponItem), item->name()) << path;
        EXPECT_TRUE(pickUp->audioSource && pickUp->pickUpClip) << path;
    }
}

// What the player throws is the game's grenade, which takes one from the store as it leaves.
TEST(MissionTemplatesTest, ThePlayersThrownGrenadeCountsItself) {
    Shipped s;
    ASSERT_TRUE(s.host->Boot());
    platform::GameObject* player = s.engine().InstantiateOrThrow(*s.Load("Game/Player/Player"));
    const auto* handler = player->GetComponent<platform::WeaponHandler>();
    ASSERT_NE(handler, nullptr);
    // A grenade set on the handler wins; if there is none, the projectile of the kit's "Grenade"
    // item is the one examined.
    platform::TemplateRef thrown = handler->thrownGrenade;
    if (!thrown) thrown = s.engine().Get<platform::ItemDefinitions>().Get("Grenade").projectile;
    ASSERT_TRUE(thrown);
    EXPECT_EQ(MissionTemplates::ComponentsOfType(s.engine(), *thrown, "GrenadeNumDeal").size(), 1u) << thrown->path();
    EXPECT_EQ(MissionTemplates::ComponentsOfType(s.engine(), *thrown, "Grenade").size(), 1u) << thrown->path();
}

TEST(MissionTemplatesTest, TheRostersBulletsCarryTheirWeaponsDamage) {
    Shipped s;
    ASSERT_TRUE(s.host->Boot());
    std::map<std::string, int> damage;
    for (const std::string& name : kRoster) {
        const std::string path = "Game/Bullet/" + name;
        ASSERT_TRUE(s.Load(path)) << path;
        platform::GameObject* b = s.engine().InstantiateOrThrow(*s.Load(path));
        const auto* script = b->GetComponent<PlayerBulletScript>();
        ASSERT_NE(script, nullptr) << path;
        EXPECT_FALSE(script->isFromEnemy) << path;
        EXPECT_EQ(script->_playerBulletMask, PlayerBulletScript::kPlayerBulletMask) << path;
        EXPECT_GT(script->damageSpace, 0) << path;
        // Comparing the flag with the name test checks both directions: it must be true for the
        // Shotgun and false for the other roster weapons. The AWM flag below works the same way,
        // so the Barrett must not carry it.
        EXPECT_EQ(script->isShotGun, name == "Shotgun") << path;
        EXPECT_EQ(script->isAWM, name == "AWM") << path;
        EXPECT_TRUE(script->_bulletTrack) << path;
        // The assertions above leave the test before a name can be skipped, so the lookups after
        // the loop find stored values and not the zero that operator[] would insert.
        damage[name] = script->damageSpace;
    }
    // The heavier the weapon, the more a bullet counts.
    EXPECT_LT(damage["Glock"], damage["Deagle"]);
    // Only these pairs are ordered. AK47, AWM and Barrett form one rising chain, Glock and Deagle
    // a separate one, and the remaining weapons may take any positive damage.
    EXPECT_LT(damage["AK47"], damage["AWM"]);
    EXPECT_LT(damage["AWM"], damage["Barrett"]);
}

// --- the scenes

class ShippedMissionTest : public ::testing::TestWithParam<const char*> {};

// Boots straight into the scene named by the parameter at level 5 and runs 240 frames before
// looking at anything, so the log check covers loading as well as play.
TEST_P(ShippedMissionTest, LoadsAndPlaysItsFirstSecondsWithoutAnError) {
    Shipped s(GetParam(), 5);
    ASSERT_TRUE(s.host->Boot()) << s.log.ErrorText();
    for (int i = 0; i < 60 * 4; ++i) s.host->Step();
    EXPECT_EQ(s.log.ErrorText(), "");
    // The manager is reached through its static reference, which can be empty if the scene has
    // none, so it is asserted before use.
    GameManager* m = GameManager::Instance.get();
    ASSERT_NE(m, nullptr);
    // The expected count comes from the folder, so adding a soldier template raises it, and the
    // manager must then hold the new kind in each of these scenes too.
    EXPECT_EQ(m->enemiesObjects.size(), TemplatesUnder("Game/Enemy").size());
    // This is the number alive at the end of those 240 frames at level 5; a change to spawn timing
    // or to the level's limits can move it.
    EXPECT_EQ(m->EnemyLiveCount(), 3);
    EXPECT_EQ(m->GetCurrentGameState(), GameState::Gaming);
}

// The lambda names each case after its scene, so a failure reads ".../Scene3" instead of ".../2".
INSTANTIATE_TEST_SUITE_P(Scenes, ShippedMissionTest, ::testing::ValuesIn(kMissionScenes),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
