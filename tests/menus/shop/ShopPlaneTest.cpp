// The weapon shop on the real start scene and data: paging, grenades for coins, the tip in each
// language, the turning preview and the hand-over to a running mission.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdCoordinator.h"
#include "app/host/GameHost.h"
#include "core/config/GameConst.h"
#include "core/inventory/WeaponItem.h"
#include "core/resources/ResourceManager.h"
#include "core/save/ArchiveData.h"
#include "core/ui/UIGameController.h"
#include "core/ui/UIMainController.h"
#include "core/ui/UIWindowManager.h"
#include "menus/shop/RotateModel.h"
#include "menus/shop/ShopPlane.h"
#include "menus/shop/ShopPlayerWeapons.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/resources/Sprite.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"
#include "support/TestHost.h"

namespace {

using game::ShopPlane;
using game::UIType;

// Checks the index arithmetic alone, through static functions that need no host and no window.
TEST(ShopPagingTest, PageTurnsSkipPositionTwo) {
    struct Case {
        int from;
        bool next;
        int count;
        int to;
    };
    // Position 2 is stepped over in both directions: 1 goes on to 3, and 3 goes back to 1. The
    // ends wrap, as 5 of 6 goes on to 0. The short lists combine both rules: in a list of three,
    // going back from 0 would wrap to 2 and so lands on 1.
    const Case cases[] = {
        {1, true, 6, 3}, {5, true, 6, 0},  {0, false, 6, 5}, {3, false, 6, 1}, {0, true, 6, 1},
        {3, true, 6, 4}, {1, false, 6, 0}, {5, false, 6, 4}, {1, true, 2, 0},  {0, false, 3, 1},
    };
    for (const Case& c : cases) {
        const int to = c.next ? ShopPlane::NextIndex(c.from, c.count) : ShopPlane::PrevIndex(c.from, c.count);
        EXPECT_EQ(to, c.to) << (c.next ? "next" : "previous") << " from " << c.from << " of " << c.count;
    }
}

// Runs the shop in a booted game. Each test calls Boot itself, because scene and language differ,
// then OpenShop, which returns the live window. Tests act through Tap, which sends pointer input
// to a widget's place on the screen, and read widgets by object name or the window's fields
// directly. Coins and grenades are set and checked through the preference store.
class ShopPlaneTest : public ::testing::Test {
protected:
    void Boot(const std::string& scene = "Start", const std::string& language = "English") {
        // GameConst is a singleton that outlives a host, so it is reset before each boot to keep
        // one test's or language's state out of the next.
        game::GameConst::ResetInstance();
        host::HostOptions o = testing_support::HostOptionsFor(home.root(), scene);
        o.language = language;
        o.map = "ChooseMapBtn1";
        host = std::make_unique<host::GameHost>(o);
        ASSERT_TRUE(host->Boot()) << host->BootError();
        Steps(3);
        // The one-time grant of 1000 grenades is behind us.
        platform::PlayerPrefs::SetInt("isAddGre", 1);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) host->Step();
    }
    platform::Engine& engine() { return host->engine(); }

    // Opens the shop on the menu's stack as the menu does: push, then show the first weapon.
    ShopPlane& OpenShop() {
        // Only the menu scene is expected to have a main controller. In a mission the instance is
        // null and the shop goes on the game controller's stack instead.
        if (auto* menu = game::UIMainController::GetInstance()) {
            menu->Push(UIType::ShopPlane);
        } else {
            game::UIGameController::GetInstance()->Push(UIType::ShopPlane);
        }
        auto* shop = dynamic_cast<ShopPlane*>(game::UIWindowManager::GetInstance().GetWindow(UIType::ShopPlane));
        EXPECT_NE(shop, nullptr);
        shop->UpdateItemDisplay();
        Steps(1);
        return *shop;
    }
    platform::GameObject& Object(const char* name) {
        platform::GameObject* go = engine().Find(name);
        EXPECT_NE(go, nullptr) << name;
        return *go;
    }
    std::string TextOf(const char* name) { return Object(name).GetComponent<platform::Text>()->text; }
    // An object that is not found counts as hidden, so unlike Object this reports no failure. An
    // active object under an inactive parent is hidden as well.
    bool Shown(const char* name) {
        platform::GameObject* go = engine().Find(name);
        return go && go->activeInHierarchy();
    }
    platform::Vector2 PointOf(const char* name) {
        return platform::ScreenPointOf(*Object(name).GetComponent<platform::RectTransform>());
    }
    // Press and release share the pointer id 100 and get a step each, so the game sees them in
    // separate frames. The point is taken once, before the press, so both land on the same spot
    // even if the widget moves.
    void Tap(const char* name) {
        const platform::Vector2 p = PointOf(name);
        auto& input = engine().Get<platform::Input>();
        input.QueuePointerDown(100, p);
        Steps(1);
        input.QueuePointerUp(100, p);
        Steps(1);
    }
    // The texts of every active text widget (the floating tip among them).
    std::vector<std::string> ShownTexts() {
        std::vector<std::string> out;
        for (platform::Text* t : engine().FindObjectsOfType<platform::Text>())
            if (t->gameObject().activeInHierarchy()) out.push_back(t->text);
        return out;
    }
    // The tip is recognised by its exact text among all the active texts, so no object name is
    // needed for it.
    bool TipShown(const std::string& tip) {
        const auto texts = ShownTexts();
        return std::find(texts.begin(), texts.end(), tip) != texts.end();
    }

    // Must stay above host: members are destroyed in reverse order, so the host is gone before its
    // folder is.
    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
};

TEST_F(ShopPlaneTest, TheShopListIsInShopOrderAndPagingNeverShowsPositionTwo) {
    Boot();
    ShopPlane& shop = OpenShop();
    // Position 2 is read below, and a fourth entry makes sure there is a page behind it to step
    // to.
    ASSERT_GE(shop._weaponItemsList.size(), 4u);
    for (size_t i = 1; i < shop._weaponItemsList.size(); ++i)
        EXPECT_LE(shop._weaponItemsList[i - 1]->weaponInShopIndex, shop._weaponItemsList[i]->weaponInShopIndex);
    const std::string hidden = shop._weaponItemsList[2]->TypeName();
    std::vector<std::string> seen;
    // A full round is one page short of the list: position 2 is stepped over.
    for (size_t i = 0; i + 1 < shop._weaponItemsList.size(); ++i) {
        // With six weapons this taps five times and visits 1, 3, 4, 5 and 0.
        Tap("Button_Next");
        seen.push_back(TextOf("Text_GunName"));
    }
    EXPECT_EQ(seen.back(), shop._weaponItemsList[0]->TypeName()) << "a full round ends where it began";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), hidden), 0) << hidden << " was shown";
    // One page back from position 0 wraps to the end of the list.
    Tap("Button_Up");
    EXPECT_EQ(TextOf("Text_GunName"), shop._weaponItemsList.back()->TypeName());
}

TEST_F(ShopPlaneTest, GrenadesAreBoughtForCoinsUntilTheCoinsRunOut) {
    Boot();
    ShopPlane& shop = OpenShop();
    ASSERT_TRUE(shop._currentItem && shop._currentItem->isGrenade) << "the grenade record opens the shop";
    // The record's own price and amount are replaced so that the sums are fixed. Of 600 coins the
    // first purchase at 500 leaves 100 and turns 4 grenades into 14. The second cannot be paid and
    // must leave coins, stored count and label unchanged.
    shop._currentItem->price = 500;
    shop._currentItem->grenadeBeSoldNum_Money = 10;
    platform::PlayerPrefs::SetInt("PlayerMoney", 600);
    platform::PlayerPrefs::SetInt("CsShootGrenadeNum", 4);
    // The labels are filled by this call, so it has to follow the changes to the record and the
    // store.
    shop.UpdateItemDisplay();
    EXPECT_EQ(TextOf("Text_Price"), "500");
    EXPECT_EQ(TextOf("Text_CostCoinAddNum"), "+ 10");
    EXPECT_EQ(TextOf("Text_GrenadeNum"), "X4");

    Tap("Button_Buy");
    EXPECT_EQ(platform::PlayerPrefs::GetInt("PlayerMoney", -1), 100);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("CsShootGrenadeNum", -1), 14);
    EXPECT_EQ(TextOf("Text_GrenadeNum"), "X14");
    EXPECT_FALSE(TipShown("Not enough money!!"));
    EXPECT_TRUE(Shown("Button_Buy")) << "grenades can be bought again";

    Tap("Button_Buy");
    EXPECT_TRUE(TipShown("Not enough money!!"));
    EXPECT_EQ(platform::PlayerPrefs::GetInt("PlayerMoney", -1), 100);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("CsShootGrenadeNum", -1), 14);
    EXPECT_EQ(TextOf("Text_GrenadeNum"), "X14");
}

TEST_F(ShopPlaneTest, TheNotEnoughMoneyTipIsInTheDisplayLanguage) {
    // Korean stands for a language without a text of its own: it gets the English tip.
    const std::pair<const char*, const char*> cases[] = {
        {"English", "Not enough money!!"},         {"Chinese", "金币不足"},
        {"ChineseTraditional", "金幣不足"},        {"Japanese", "金貨がない"},
        {"Portuguese", "Dinheiro insuficiente!!"}, {"Korean", "Not enough money!!"},
    };
    for (const auto& [language, tip] : cases) {
        SCOPED_TRACE(language);
        Boot("Start", language);
        OpenShop();
        // Without coins the first tap on the buy button is refused, which is what brings up the
        // tip.
        platform::PlayerPrefs::SetInt("PlayerMoney", 0);
        Tap("Button_Buy");
        EXPECT_TRUE(TipShown(tip));
        // Released before the next Boot, because make_unique would otherwise build the new host
        // while the old one is still alive.
        host.reset();
    }
}

TEST_F(ShopPlaneTest, AWeaponThatIsNoGunKeepsTheBuyControlsAsTheyWere) {
    Boot();
    ShopPlane& shop = OpenShop();
    // The shop opens on another weapon. Its price and buy controls are what must still be there
    // once the knife is displayed.
    const std::string priceBefore = TextOf("Text_Price");
    ASSERT_TRUE(Shown("Button_Buy") && Shown("Image_Grenade") && Shown("Text_CostCoinAddNum"));

    // Set by hand, since the paging functions step over position 2.
    shop.currentIndex = 2; // the knife, which paging never reaches
    shop.UpdateItemDisplay();
    ASSERT_FALSE(shop._currentItem->isGun);
    EXPECT_EQ(TextOf("Text_GunName"), "Knife");
    EXPECT_EQ(Object("Image_WeaponIcon").GetComponent<platform::Image>()->sprite,
              shop._currentItem->WhiteGunSprite(engine().resources()));
    EXPECT_EQ(Object("Image_WeaponType").GetComponent<platform::Image>()->sprite,
              game::ResourceManager::GetInstance().GetShopTypeSprite(game::WeaponType::Knife));
    // The type name is also the key into the description table.
    EXPECT_EQ(TextOf("Text_WeaponDes"), game::GameConst::GetInstance().WeaponMessageDeci().at("Knife").english_Des);
    EXPECT_TRUE(Shown("Button_Buy"));
    EXPECT_TRUE(Shown("Image_Grenade"));
    EXPECT_TRUE(Shown("Text_CostCoinAddNum"));
    EXPECT_EQ(TextOf("Text_Price"), priceBefore);
}

TEST_F(ShopPlaneTest, TheDescriptionFollowsTheDisplayLanguage) {
    Boot("Start", "Japanese");
    OpenShop();
    Tap("Button_Next");
    // The name shown on the page is the key for the expected text, so the test holds whatever
    // weapon comes second.
    const std::string name = TextOf("Text_GunName");
    EXPECT_EQ(TextOf("Text_WeaponDes"), game::GameConst::GetInstance().WeaponMessageDeci().at(name).japanese_Des);
}

TEST_F(ShopPlaneTest, ThePreviewFilmsTheShownWeaponAndReusesItsModel) {
    Boot();
    ShopPlane& shop = OpenShop();
    game::RotateModel& preview = *shop._modelRotateScript;
    ASSERT_TRUE(preview._targetTransParent);
    // The rig stands far off at x 3000. Its camera draws into a render texture and the raw image
    // in the window shows that same texture, so all three have to agree for the model to appear.
    EXPECT_EQ(preview._targetTransParent->transform().position(), (platform::Vector3{3000, 0, 0}));
    ASSERT_TRUE(preview._targetCamera);
    EXPECT_EQ(preview._targetCamera->targetTexture, game::ResourceManager::GetInstance().GetUIWeaponRendertexture());
    EXPECT_EQ(preview._targetShowRawImg->texture, preview._targetCamera->targetTexture);

    Tap("Button_Next");
    const std::string first = TextOf("Text_GunName");
    // Kept as a bare pointer to compare identity later: paging goes to 1, on to 3 and back to 1,
    // and must end at this very object.
    platform::GameObject* model = preview._target.get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name(), first);
    Tap("Button_Next");
    EXPECT_FALSE(model->activeSelf()) << "the previous model is hidden";
    Tap("Button_Up");
    EXPECT_EQ(preview._target.get(), model) << "the same model again";
    EXPECT_TRUE(model->activeSelf());
    int named = 0;
    // Counts the rig's children with this name. A second one would mean that paging back had built
    // a new model instead of showing the hidden one.
    for (const platform::Transform* t : preview._targetTransParent->transform().children())
        named += t->gameObject().name() == first;
    EXPECT_EQ(named, 1);

    // Closing the shop hides the rig; opening it again shows it.
    Tap("Button_Back");
    // Closing only deactivates the rig and clears the current target; the rig itself is kept for
    // the next opening.
    EXPECT_FALSE(preview._targetTransParent->activeSelf());
    EXPECT_FALSE(preview._target);
    OpenShop();
    EXPECT_TRUE(preview._targetTransParent->activeSelf());
}

TEST_F(ShopPlaneTest, EveryWeaponHasAPreviewModelOnTheRigsLayer) {
    Boot();
    ShopPlane& shop = OpenShop();
    const platform::Camera& camera = *shop._modelRotateScript->_targetCamera;
    for (const auto& item : shop._weaponItemsList) {
        SCOPED_TRACE(item->TypeName());
        auto preview = game::ResourceManager::GetInstance().GetUIWeaponItem(item->TypeName());
        ASSERT_TRUE(preview);
        platform::GameObject* model = engine().Instantiate(*preview);
        ASSERT_NE(model, nullptr);
        // Passing true includes inactive children, so a part that is switched off at first is
        // checked too.
        const auto parts = model->GetComponentsInChildren<platform::Component>(true);
        EXPECT_FALSE(parts.empty());
        // The camera draws only the layers it is set to, so a part on another layer would be
        // missing from the picture.
        for (const platform::Component* part : parts) EXPECT_TRUE(camera.Draws(part->gameObject()));
        engine().Destroy(model);
    }
}

TEST_F(ShopPlaneTest, TheModelTurnsByItselfAndByDraggingTheWayItWasDragged) {
    Boot();
    ShopPlane& shop = OpenShop();
    game::RotateModel& preview = *shop._modelRotateScript;
    ASSERT_TRUE(preview._target);
    const platform::Transform& model = preview._target->transform();
    const float start = model.rotation().eulerAngles().y;
    // The tolerance of half a degree leaves room for the time being made up of whole frames.
    testing_support::StepSeconds(engine(), 1);
    EXPECT_NEAR(model.rotation().eulerAngles().y - start, 10, 0.5) << "10 degrees a second";

    // Presses on the preview image, moves in ten equal parts and releases. For 200 pixels each
    // part is 20. The cast matters: i / 10 in integers would stay 0 until the last move. The
    // turning by itself must be off after every move and on again after the release.
    auto drag = [&](platform::Vector2 by) {
        auto& input = engine().Get<platform::Input>();
        const platform::Vector2 p = PointOf("RawImage_UIWeapon");
        input.QueuePointerDown(7, p);
        Steps(1);
        for (int i = 1; i <= 10; ++i) {
            input.QueuePointerMove(7, p + by * (static_cast<float>(i) / 10));
            Steps(1);
            EXPECT_FALSE(preview._isCanSelfRotate) << "no turning by itself while dragged";
        }
        input.QueuePointerUp(7, p + by);
        Steps(1);
        EXPECT_TRUE(preview._isCanSelfRotate);
    };
    const float beforeDrag = model.rotation().eulerAngles().y;
    drag({200, 0});
    EXPECT_LT(preview._selfRotateSpeed, 0) << "a drag to the right turns it back";
    // A drag changes only the direction of the turning by itself; its speed stays at 10.
    EXPECT_FLOAT_EQ(std::abs(preview._selfRotateSpeed), 10);
    // DeltaAngle gives the shortest signed difference, so passing 0 does no harm: from 10 to 270
    // degrees is -100, not 260. The bound of -50 is loose because the model also turns by itself
    // around the drag.
    const float turned = platform::Mathf::DeltaAngle(beforeDrag, model.rotation().eulerAngles().y);
    EXPECT_LT(turned, -50) << "200 pixels right turn it about 100 degrees the other way";
    drag({-200, 0});
    EXPECT_GT(preview._selfRotateSpeed, 0);
    // Makes the speed negative first, otherwise the vertical drag below would have nothing to
    // change.
    drag({200, 0});
    drag({0, 150});
    EXPECT_GT(preview._selfRotateSpeed, 0) << "a vertical drag turns it forwards again";
}

TEST_F(ShopPlaneTest, BackPopsTheMenuStack) {
    Boot();
    OpenShop();
    EXPECT_FALSE(Shown("Top")) << "the menu has its own top bar";
    Tap("Button_Back");
    EXPECT_TRUE(game::UIMainController::GetInstance()->windowStack.empty());
}

// A running mission's player, as the shop sees it.
struct FakePlayerWeapons : game::ShopPlayerWeapons {
    // The names of the weapons handed over, one entry for each call.
    std::vector<std::string> given;
    int reserve = 0, loaded = 0, ammoAdded = 0;
    void UpdateWeaponItemState(game::WeaponItem& item) override { given.push_back(item.TypeName()); }
    // Adds up the units whatever item they are for; the test looks only at the total.
    void AddWeaponUnits(game::WeaponItem*, int count) override { ammoAdded += count; }
    int GetWeaponItemAmmoCount() override { return reserve; }
    int GetCurrentWeaponItemAmmoClipCount() override { return loaded; }
};

TEST_F(ShopPlaneTest, AWeaponBoughtInAMissionIsToppedUpToItsAmmunition) {
    Boot();
    ShopPlane& shop = OpenShop();
    // The full amount is 180, counting reserve and clip together. 50 + 30 leaves 100 to add, 150 +
    // 29 leaves 1, and 150 + 30 leaves none.
    shop._currentItem->bulletNum = 180;
    FakePlayerWeapons player;
    game::ShopPlayerWeapons::current = &player;
    struct Case {
        bool mission;
        int reserve, loaded, added;
    };
    for (const Case c :
         {Case{false, 0, 0, 0}, Case{true, 50, 30, 100}, Case{true, 150, 29, 1}, Case{true, 150, 30, 0}}) {
        // Resets the counters by assignment, so the object keeps its address and the shop's
        // pointer to it stays valid.
        player = {};
        player.reserve = c.reserve;
        player.loaded = c.loaded;
        // An object named GameManager is what tells the shop that a mission is running. Without it
        // neither the weapon nor ammunition may be handed over.
        platform::GameObject* manager = c.mission ? engine().CreateGameObject("GameManager") : nullptr;
        shop.CheckIsInGameAddWeapon();
        // In a mission the weapon is handed over once, even when its ammunition is already full.
        EXPECT_EQ(player.given.size(), c.mission ? 1u : 0u);
        EXPECT_EQ(player.ammoAdded, c.added) << c.reserve << " + " << c.loaded;
        if (manager) engine().Destroy(manager);
        Steps(1);
    }
    // The player is a local object, so the static pointer has to be cleared before it goes out of
    // scope.
    game::ShopPlayerWeapons::current = nullptr;
}

// An ad coordinator that counts its standard banners.
class BannerCounter : public game::AdCoordinator {
public:
    int banners = 0;
    // Replaces the base behaviour with a count, so no banner is requested.
    void ShowBanner_Banner() override { ++banners; }
};

TEST_F(ShopPlaneTest, InAMissionBackRestoresTimeClosesTheWindowAndShowsTheBanner) {
    Boot("Scene1");
    // The type is made known to the engine before a component of it is added.
    engine().registry().Register<BannerCounter>("BannerCounter");
    auto* ads = engine().CreateGameObject("Ads")->AddComponent<BannerCounter>();
    // The counter takes the coordinator's place after the boot and before the tap on Back, which
    // is when the shop asks for the banner.
    game::AdCoordinator::instance = ads;
    OpenShop();
    EXPECT_TRUE(Shown("Top"));
    // Stands for a paused mission. The tap still works with time at 0, and Back must set the scale
    // to 1 again.
    engine().time().timeScale = 0;
    Tap("Button_Back");
    EXPECT_EQ(engine().time().timeScale, 1);
    EXPECT_TRUE(game::UIGameController::GetInstance()->windowStack.empty());
    EXPECT_EQ(ads->banners, 1);
    game::AdCoordinator::instance.reset();
}

TEST_F(ShopPlaneTest, GrenadesBoughtInAMissionReachThePlayer) {
    Boot("Scene1");
    ShopPlane& shop = OpenShop();
    platform::PlayerPrefs::SetInt("PlayerMoney", 1000);
    // Read before the purchase. The expected count adds the amount in the record shown first, so
    // the test does not rely on a fixed number from the data.
    const int before = game::ArchiveData::GetInstance().GetGrenadeNum();
    ASSERT_NE(game::ShopPlayerWeapons::current, nullptr) << "the mission's weapon controller answers the shop";
    Tap("Button_Buy");
    EXPECT_EQ(game::ArchiveData::GetInstance().GetGrenadeNum(), before + shop._currentItem->grenadeBeSoldNum_Money);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("PlayerMoney", -1), 1000 - shop._currentItem->price);
}

} // namespace
