// A mission played with a desktop's keys, mouse and pad buttons through the player's bindings:
// each action fed as the engine's input, and what the player sees of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "core/config/GameConst.h"
#include "core/input/GameInputBindings.h"
#include "core/inventory/WeaponItem.h"
#include "core/ui/UIGameController.h"
#include "menus/settings/ControlsPlane.h"
#include "mission/input/KeyboardMouseInput.h"
#include "mission/weapons/WeaponHandleControl.h"
#include "platform/input/Input.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/TestEngine.h"
#include "support/TestHost.h"

using game::UIType;

namespace {

constexpr int kMouse = platform::Input::kMousePointerId;
const platform::Vector2 kMiddleOfTheView{667, 420};

// The shipped scenes, played with a desktop's keys and mouse.
class KeyboardMouseInputTest : public ::testing::Test {
protected:
    void Start(const std::string& scene = "MissionTest") {
        game::GameConst::ResetInstance();
        host = std::make_unique<host::GameHost>(testing_support::HostOptionsFor(home.root(), scene, 1));
        ASSERT_TRUE(host->Boot());
        Steps(3);
        control = game::WeaponHandleControl::Instance.get();
        ASSERT_NE(control, nullptr);
        hub = control->PlayerEventHandle();
        ASSERT_NE(hub, nullptr);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) host->Step();
    }
    platform::Input& input() { return host->engine().Get<platform::Input>(); }
    // A key tapped, then time to wield what it asked for.
    void Key(const std::string& key, int after = 20) {
        input().QueueKeyDown(key);
        Steps(1);
        input().QueueKeyUp(key);
        Steps(after);
    }
    // A wheel notch: down and up within one frame.
    void Notch(const char* key) {
        input().QueueKeyDown(key);
        input().QueueKeyUp(key);
        Steps(1);
    }
    std::string Weapon() { return control->GetCurrentWeaponName(); }
    // The usable weapons (owned, not the grenade), in inventory order.
    std::vector<std::string> Usable() {
        std::vector<std::string> names;
        for (const auto& item : control->weaponItemList) {
            if (item && !item->isGrenade && item->owned) names.push_back(item->TypeName());
        }
        return names;
    }
    std::string Windows() {
        std::string s;
        for (UIType t : game::UIGameController::GetInstance()->windowStack) s += game::UITypeName(t) + ",";
        return s;
    }

    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
    game::WeaponHandleControl* control = nullptr;
    platform::PlayerEventHub* hub = nullptr;
};

TEST_F(KeyboardMouseInputTest, DigitsWieldTheWeaponsInOrderAndGTheGrenade) {
    Start();
    EXPECT_EQ(Weapon(), "Glock");
    Key("2");
    EXPECT_EQ(Weapon(), "Deagle");
    Key("3");
    EXPECT_EQ(Weapon(), "AK47");
    Key("g"); // one grenade is stored at first
    EXPECT_EQ(Weapon(), "Grenade");
    Key("pad y"); // the pad's grenade button, already wielded
    EXPECT_EQ(Weapon(), "Grenade");
}

TEST_F(KeyboardMouseInputTest, TheWheelAndTheShouldersStepThroughTheUsableWeaponsRoundTheEnds) {
    Start();
    const std::vector<std::string> usable = Usable();
    ASSERT_GE(usable.size(), 3u);
    ASSERT_EQ(Weapon(), usable[0]);
    Notch("wheel up");
    EXPECT_EQ(Weapon(), usable[1]);
    Notch("wheel up"); // the next frame's notch steps again
    EXPECT_EQ(Weapon(), usable[2]);
    Notch("wheel down");
    Notch("wheel down");
    EXPECT_EQ(Weapon(), usable[0]);
    Notch("wheel down");
    EXPECT_EQ(Weapon(), usable.back()) << "down from the first is the last";
    Notch("wheel up");
    EXPECT_EQ(Weapon(), usable[0]) << "up from the last is the first";
    Key("pad rightshoulder", 1);
    EXPECT_EQ(Weapon(), usable[1]);
    Key("pad leftshoulder", 1);
    EXPECT_EQ(Weapon(), usable[0]);
    // From the grenade, which is not in the round, the wheel comes back to the first weapon.
    Key("g");
    ASSERT_EQ(Weapon(), "Grenade");
    Notch("wheel up");
    EXPECT_EQ(Weapon(), usable[0]);
}

TEST_F(KeyboardMouseInputTest, TheLeftButtonFiresOverTheView) {
    Start();
    const int loaded = control->GetWeaponItemAmmoCount();
    input().QueuePointerDown(kMouse, kMiddleOfTheView);
    Steps(30);
    input().QueuePointerUp(kMouse, kMiddleOfTheView);
    Steps(1);
    EXPECT_LT(control->GetWeaponItemAmmoCount(), loaded) << "the gun fired";
}

TEST_F(KeyboardMouseInputTest, APressOnAWidgetIsTheWidgetsAndThePadTriggerFires) {
    Start();
    platform::GameObject* widget = host->engine().Find("Button_CrossHairBtn");
    ASSERT_NE(widget, nullptr);
    const platform::Vector2 onWidget = platform::ScreenPointOf(*widget->GetComponent<platform::RectTransform>());
    const int crossHair = platform::PlayerPrefs::GetInt("IsNeedCrossHair", 0);
    const int loaded = control->GetWeaponItemAmmoCount();
    input().QueuePointerMove(kMouse, onWidget);
    input().QueuePointerDown(kMouse, onWidget);
    Steps(30);
    input().QueuePointerUp(kMouse, onWidget);
    Steps(1);
    EXPECT_EQ(control->GetWeaponItemAmmoCount(), loaded) << "no shot";
    EXPECT_NE(platform::PlayerPrefs::GetInt("IsNeedCrossHair", 0), crossHair) << "the switch took the click";

    input().QueueKeyDown("pad righttrigger");
    Steps(30);
    input().QueueKeyUp("pad righttrigger");
    Steps(1);
    EXPECT_LT(control->GetWeaponItemAmmoCount(), loaded) << "the trigger fired";
}

TEST_F(KeyboardMouseInputTest, TheRightButtonTogglesTheScopeOfAScopedWeaponOnly) {
    Start();
    Key("mouse 1", 5);
    EXPECT_FALSE(hub->zoom.isActive()) << "the pistol has no scope";

    const std::vector<std::string> usable = Usable();
    const auto awm = std::find(usable.begin(), usable.end(), "AWM");
    ASSERT_NE(awm, usable.end());
    const int slot = static_cast<int>(awm - usable.begin()) + 1;
    ASSERT_LE(slot, 9);
    Key(std::to_string(slot), 90); // wielded, drawn, and the zoom button shown
    ASSERT_EQ(Weapon(), "AWM");
    Key("mouse 1", 5);
    EXPECT_TRUE(hub->zoom.isActive()) << "pressed: zoomed in";
    Key("mouse 1", 5);
    EXPECT_FALSE(hub->zoom.isActive()) << "pressed again: zoomed out";
    Key("pad lefttrigger", 5);
    EXPECT_TRUE(hub->zoom.isActive()) << "the pad's left trigger scopes too";
}

TEST_F(KeyboardMouseInputTest, RReloadsAHalfEmptyMagazine) {
    Start();
    Steps(60); // the pistol drawn
    input().QueuePointerDown(kMouse, kMiddleOfTheView);
    Steps(8);
    input().QueuePointerUp(kMouse, kMiddleOfTheView);
    Steps(30);
    ASSERT_FALSE(hub->reload.isActive());
    const int loaded = control->GetWeaponItemAmmoCount();
    Key("r", 1);
    EXPECT_TRUE(hub->reload.isActive());
    Steps(240);
    EXPECT_GT(control->GetWeaponItemAmmoCount(), loaded);
}

TEST_F(KeyboardMouseInputTest, TheWalkKeysFollowTheBindingsTheMomentTheyChange) {
    Start();
    platform::GameObject* player = host->engine().Find("Player");
    ASSERT_NE(player, nullptr);
    Steps(60); // settled on the ground
    auto walked = [&](const char* key) {
        const platform::Vector3 from = player->transform().position();
        input().QueueKeyDown(key);
        Steps(30);
        input().QueueKeyUp(key);
        Steps(10);
        const platform::Vector3 d = player->transform().position() - from;
        return std::sqrt(d.x * d.x + d.z * d.z);
    };
    EXPECT_GT(walked("w"), 0.5f);
    EXPECT_GT(walked("up"), 0.5f);

    platform::InputBindings bindings = game::GameInputBindings::Load();
    ASSERT_TRUE(bindings.Rebind(game::GameInputBindings::Forward, "i").ok());
    game::GameInputBindings::Save(bindings);
    EXPECT_LT(walked("w"), 0.01f) << "the old key walks no more";
    EXPECT_GT(walked("i"), 0.5f);
}

TEST_F(KeyboardMouseInputTest, EscapeOpensThePauseWindowAndClosesItAgain) {
    Start("Scene1");
    ASSERT_EQ(Windows(), "");
    Key("escape", 1);
    EXPECT_EQ(Windows(), "Setting,");
    Key("2");
    EXPECT_EQ(Weapon(), "Glock") << "the actions wait while the window is open";
    Key("escape", 1);
    EXPECT_EQ(Windows(), "");
    Key("pad start", 1);
    EXPECT_EQ(Windows(), "Setting,");

    // The controls window over it: Escape goes back to the settings, unless the window waits
    // for a key, which Escape then is.
    platform::Button* controls = nullptr;
    for (platform::Button* b : host->engine().FindObjectsOfType<platform::Button>()) {
        if (b->gameObject().name() == "Button_Controls") controls = b;
    }
    ASSERT_NE(controls, nullptr);
    controls->Press();
    Steps(1);
    EXPECT_EQ(Windows(), "Setting,ControlsPlane,");
    Key("escape", 1);
    EXPECT_EQ(Windows(), "Setting,");
    controls->Press();
    Steps(1);
    game::ControlsPlane* plane = game::ControlsPlane::instance.get();
    ASSERT_NE(plane, nullptr);
    plane->OnClickRow(game::GameInputBindings::Pause);
    Key("escape", 1);
    EXPECT_EQ(Windows(), "Setting,ControlsPlane,") << "the key went to the Pause row";
    EXPECT_EQ(plane->_listeningAction, "");
    Key("escape", 1);
    EXPECT_EQ(Windows(), "Setting,");
    Key("escape", 1);
    EXPECT_EQ(Windows(), "");
    Key("2");
    EXPECT_EQ(Weapon(), "Deagle") << "playing again";
}

} // namespace
