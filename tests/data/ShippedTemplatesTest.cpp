/*
 * Boots the game on a temporary home folder and builds the object templates found in its data
 * folder, to prove that the data still fits the code. The folder walk yields resource paths, which
 * are loaded and instantiated through the engine of the fixture's host. One test asks only that
 * building raises no error; another collects the component type names in the built tree and
 * compares them with a table keyed by path prefix. A template that matches no prefix fails too, so
 * new kinds of data need a row in that table. The last test loads two menu scenes on hosts of
 * their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/host/GameHost.h"
#include "platform/engine/Engine.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Template.h"
#include "support/TestEngine.h"
#include "support/TestPaths.h"

namespace {

// Every object template the game ships, by resource path; scenes, text tables, settings, weapon
// records and kit items are other kinds of data.
std::vector<std::string> ShippedTemplates() {
    const std::filesystem::path data = testing_support::DataFolder();
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (entry.path().extension() != ".json") continue;
        // The resource path is the file's path below the data folder without its extension:
        // Game/Enemy/X.json becomes Game/Enemy/X.
        const std::string rel = std::filesystem::relative(entry.path(), data).replace_extension("").string();
        bool other = false;
        for (const char* folder : {"Scenes/", "Tips/", "WeaponDescription/", "Config/", "Data/", "Kit/Items/"})
            other = other || rel.rfind(folder, 0) == 0;
        // A folder rules a path out only when the path starts with it, so a folder called Config
        // deeper in the tree is still taken as templates.
        if (!other) out.push_back(rel);
    }
    // Directory iteration has no fixed order; sorting makes the tests go through the templates,
    // and report failures, in the same order on each run.
    std::sort(out.begin(), out.end());
    return out;
}

// The booted game, whose engine knows every component type.
class ShippedTemplatesTest : public ::testing::Test {
protected:
    // The options must be filled before the host is built from them. If booting fails, the fatal
    // assertion keeps the test body from running on a host that is not ready.
    void SetUp() override {
        options.home = home.root();
        options.language = "English";
        options.operatingSystem = "Linux";
        host = std::make_unique<host::GameHost>(options);
        ASSERT_TRUE(host->Boot());
    }
    platform::Engine& engine() { return host->engine(); }

    // Declared before the host, so it is destroyed after it and the home folder outlives the game
    // that uses it.
    testing_support::TempFolder home;
    host::HostOptions options;
    std::unique_ptr<host::GameHost> host;
};

// Every template the game ships builds without an error (scenes are checked where they are used).
TEST_F(ShippedTemplatesTest, EveryTemplateInstances) {
    const auto all = ShippedTemplates();
    for (const std::string& rel : all) {
        auto tmpl = engine().resources().Load<platform::Template>(rel);
        // A template that does not load ends the test here, while one that loads but throws when
        // built is only recorded below and the loop goes on.
        ASSERT_TRUE(tmpl) << rel;
        try {
            platform::GameObject* go = engine().InstantiateOrThrow(*tmpl);
            engine().Destroy(go);
        } catch (const std::exception& e) {
            ADD_FAILURE() << rel << ": " << e.what();
        }
    }
    host->Step();
    // With an empty or misplaced data folder the loop would pass without checking anything, so at
    // least five templates are required.
    EXPECT_GT(all.size(), 4u);
}

// What a kind of template must carry somewhere in its tree for the code that uses it: the
// folder or path it is found by, and the component types.
struct Kind {
    std::string_view path;
    std::vector<std::string> components;
};
// The first row whose path begins the template's path wins, so a narrower prefix has to stand
// before a broader one that covers it.
const std::vector<Kind> kKinds = {
    {"Game/Enemy/",
     {"SoldierBehaviour", "NavMeshAgent", "SoldierHealth", "SoldierAiming", "SoldierGun", "SoldierAnimation",
      "RagdollManager", "AIPlayer", "RenderAccent"}},
    {"Game/Bullet/", {"PlayerBulletScript"}},
    {"Game/Effect/Effect_", {"ParticleEmitter", "ShootEffectScript"}},
    {"Game/Effect/BulletTrack", {"TrailRenderer", "BulletTrack"}},
    {"Game/Effect/Explosion", {"PointLight"}},
    {"Game/PickUpWeapons/", {"SphereCollider", "AudioSource", "PickUpWeaponItem"}},
    {"Game/Grenade/", {"Rigidbody", "Grenade", "GrenadeNumDeal"}},
    {"Game/Barrel/", {"Rigidbody", "BombHealth", "BombExplosion"}},
    {"Game/C4/", {"AudioSource", "C4Explosion"}},
    {"Game/Player/",
     {"PlayerEventHub", "PlayerDamageHandler", "ZoomReload", "WeaponHandler", "PlayerController", "MobileInput",
      "RandomPlayerPosition", "Camera", "Zoom"}},
    {"Game/UI/", {"UIGameController", "GameUtility", "AudioManager"}},
    {"Game/WeaponChooseItemInGame", {"WeaponChooseItemInGame"}},
    {"UIInterface/GamePlane", {"GamePlane", "WeaponChooseInGame", "WeaponZoomBtn", "WeaponZoom", "CrossHairHp"}},
    {"UIInterface/Loading", {"LoadingGame"}},
    {"UIInterface/Setting", {"Setting"}},
    {"UIInterface/ControlsPlane", {"ControlsPlane", "Button", "LocalizedText"}},
    {"UIInterface/QuitGame", {"QuitGame"}},
    {"UIInterface/MapChoosePlane",
     {"MapChoosePlane", "MapLevelPlane", "MapChooseBtn", "AssetCoin", "ArrowColor", "AdHighlyRecommented",
      "AdsPromotionIcon", "BlingGif", "TweenAnimation"}},
    {"UIInterface/MoreGame", {"MoreGamePlane", "MoreGameItem", "MoreGameBtn", "ScrollRect", "GridLayoutGroup"}},
    {"Map/Toggle_Map", {"Toggle", "MapLevelToggle"}},
    {"UIInterface/SelfProfile",
     {"SelfProfile", "ChangeHeadPlane", "HeadIconItem", "ChangeWeaponPlane", "WeaponItem_Profile", "InputField"}},
    {"UIInterface/ShopPlane", {"ShopPlane", "RotateModel", "RawImage", "ToggleGroup", "Toggle"}},
    {"3DModelCalmera/", {"Camera", "Light"}},
    {"UIWeapon/", {"MeshRenderer"}},
    {"UIInterface/SignInPlane", {"SignInPlane", "SignInItem", "RotateModel"}},
    {"UIInterface/LuckDrawPlane",
     {"LuckDrawPlane", "LuckDraw", "LuckDrawItem", "AudioSource", "AudioVolumeRunTimeManager", "RotateModel"}},
    {"UIInterface/Settlement", {"Settlement", "TryWeaponPlane"}},
    {"UIInterface/RatePlane", {"RatePlane", "RateButton"}},
    {"UIInterface/LeaderBoard",
     {"LeaderBoard", "LeaderBoardItem", "ScrollRect", "GridLayoutGroup", "ContentSizeFitter"}},
    {"UIInterface/Common/Tips", {"Tips"}},
    {"UIInterface/Common/UIWindowPanel", {"UIWindowPanel"}},
    {"LoadingOnce/", {"LoadingOnces", "BackendManager", "AdCoordinator", "PromotionGameManager"}},
    {"Ads/VideoOverlay", {"Canvas", "Text", "Button", "Image"}},
    {"Ads/Banner", {"Canvas", "Image"}},
    {"Kit/", {}}, // the kit's own, checked with the kit
};

// Returns a pointer into the table, or null when no row fits. For Game/Effect/ExplosionBig the
// Effect_ and BulletTrack rows are passed over and the Explosion row is returned.
const Kind* KindOf(const std::string& path) {
    for (const Kind& kind : kKinds)
        if (path.rfind(kind.path, 0) == 0) return &kind;
    return nullptr;
}

TEST_F(ShippedTemplatesTest, EachKindCarriesTheComponentsItNeeds) {
    for (const std::string& rel : ShippedTemplates()) {
        SCOPED_TRACE(rel);
        const Kind* kind = KindOf(rel);
        if (!kind) {
            ADD_FAILURE() << "no kind says what a template under " << rel << " needs";
            continue;
        }
        platform::GameObject* go = engine().Instantiate(*engine().resources().Load<platform::Template>(rel));
        ASSERT_NE(go, nullptr);
        // Names from the whole tree go into one set, so it does not matter which object carries a
        // component or how many copies there are, only that it occurs.
        std::set<std::string> carried;
        for (const platform::Component* c : go->GetComponentsInChildren<platform::Component>(true))
            carried.insert(c->typeName());
        // An empty list asks for nothing more than that the template can be instantiated. Each
        // missing name is reported on its own, so one run shows all that a template lacks.
        for (const std::string& needed : kind->components)
            EXPECT_TRUE(carried.contains(needed)) << rel << " has no " << needed;
        engine().Destroy(go);
    }
    host->Step();
}

TEST_F(ShippedTemplatesTest, TheMenuScenesLoad) {
    for (const char* scene : {"Splash", "Start"}) {
        // Declared before the scene's host, so the folder is removed only after that host is gone.
        // Each scene starts from a fresh home, and the other options stay as SetUp left them.
        testing_support::TempFolder sceneHome;
        options.home = sceneHome.root();
        host::GameHost sceneHost(options);
        EXPECT_TRUE(sceneHost.engine().scenes().LoadSceneNow(scene)) << scene;
    }
}

} // namespace
