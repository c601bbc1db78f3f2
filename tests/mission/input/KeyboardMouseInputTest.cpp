#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/host/GameHost.h"
#include "core/config/GameConst.h"
#include "mission/weapons/WeaponHandleControl.h"
#include "platform/input/Input.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "support/TestEngine.h"

namespace {

// The shipped test arena, played with a desktop's keys and mouse.
class KeyboardMouseInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::GameConst::ResetInstance();
        host::HostOptions o;
        o.home = home.root();
        o.language = "English";
        o.operatingSystem = "Linux";
        o.scene = "MissionTest";
        host = std::make_unique<host::GameHost>(o);
        ASSERT_TRUE(host->Boot());
        Steps(3);
        control = game::WeaponHandleControl::Instance.get();
        ASSERT_NE(control, nullptr);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) host->Step();
    }
    platform::Input& input() { return host->engine().Get<platform::Input>(); }
    void Key(const char* key) {
        input().QueueKeyDown(key);
        Steps(1);
        input().QueueKeyUp(key);
        Steps(20); // wielding takes a moment
    }

    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
    game::WeaponHandleControl* control = nullptr;
};

TEST_F(KeyboardMouseInputTest, DigitsWieldTheWeaponsInOrderAndGTheGrenade) {
    EXPECT_EQ(control->GetCurrentWeaponName(), "Glock");
    Key("2");
    EXPECT_EQ(control->GetCurrentWeaponName(), "Deagle");
    Key("3");
    EXPECT_EQ(control->GetCurrentWeaponName(), "AK47");
    Key("g"); // one grenade is stored at first
    EXPECT_EQ(control->GetCurrentWeaponName(), "Grenade");
}

TEST_F(KeyboardMouseInputTest, TheLeftButtonFiresOverTheView) {
    const int mouse = platform::Input::kMousePointerId;
    const int loaded = control->GetWeaponItemAmmoCount();
    input().QueuePointerDown(mouse, {667, 420}); // the middle of the view
    Steps(30);
    input().QueuePointerUp(mouse, {667, 420});
    Steps(1);
    EXPECT_LT(control->GetWeaponItemAmmoCount(), loaded) << "the gun fired";
}

} // namespace
