// The controls window reached from the settings of the menus: rows for every action, a new key
// taken by pressing it, a clash refused by name, the defaults back, and the store keeping it all
// across a restart.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/host/GameHost.h"
#include "core/input/GameInputBindings.h"
#include "core/ui/UIMainController.h"
#include "menus/settings/ControlsPlane.h"
#include "mission/input/KeyboardMouseInput.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/LogCatcher.h"
#include "support/PlayInProcess.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"

using namespace game;

namespace {

// Drives the real game host in process, mixing two ways of input: text scripts that tap widgets
// and check texts, windows and stored preferences, and raw key or pointer events queued on the
// engine's input and consumed by stepping frames. Opening goes from the start scene through the
// settings to the controls window, and tapping a row's bind button makes that row wait for the
// next input. Each test then checks the row's text and the message, and several also check the
// stored binding text. All hosts of one test share a temporary home folder, which is how a restart
// finds what was saved.
class ControlsPlaneTest : public ::testing::Test {
protected:
    void Boot(const std::string& language = "English", const std::string& scene = "") {
        auto options = testing_support::HostOptionsFor(home.root(), scene);
        options.language = language;
        host = std::make_unique<host::GameHost>(options);
        ASSERT_TRUE(host->Boot());
    }
    // The menus with the settings open, then the controls window over them.
    void Open(const std::string& language = "English") {
        Boot(language);
        Play("until scene Start 10\n");
        ASSERT_NE(UIMainController::GetInstance(), nullptr);
        UIMainController::GetInstance()->Push(UIType::Setting);
        host->Step();
        Play("tap Button_Controls\nexpect windows \"main=[Setting,ControlsPlane] popup=[] game=[]\"\n");
    }
    // A failed script is a non-fatal failure, so the test runs on and later checks may fail as a
    // consequence; the first reported error is the one to read.
    void Play(const std::string& script) {
        const auto run = testing_support::PlayInProcess(*host, script);
        EXPECT_TRUE(run.ok) << run.err;
    }
    platform::Input& input() { return host->engine().Get<platform::Input>(); }
    // Down and up are stepped separately, so one frame sees the key held before the next sees it
    // released.
    void Press(const std::string& key) {
        input().QueueKeyDown(key);
        host->Step();
        input().QueueKeyUp(key);
        host->Step();
    }
    // The left button pressed and let go on a widget, as a mouse would.
    void Click(const platform::Component* widget) {
        ASSERT_NE(widget, nullptr);
        // The point is worked out before any event is queued, so press and release land on the
        // same spot even if the press changes the window.
        const platform::Vector2 at = platform::ScreenPointOf(*widget->GetComponent<platform::RectTransform>());
        const int mouse = platform::Input::kMousePointerId;
        input().QueuePointerMove(mouse, at);
        input().QueuePointerDown(mouse, at);
        host->Step();
        input().QueuePointerUp(mouse, at);
        host->Step();
        host->Step();
    }
    // Reads the rows of the open window, so the controls window must exist. An unknown action
    // gives null, which Click reports as a failure.
    static platform::Button* BindButton(const std::string& action) {
        for (const ControlsPlane::Row& row : ControlsPlane::instance->rows) {
            if (row.action == action) return row._bindBtn.get();
        }
        return nullptr;
    }

    // Declared before the host so that it is destroyed after it: the folder must outlive the game
    // that uses it.
    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
};

TEST_F(ControlsPlaneTest, EveryActionHasARowShowingItsInputs) {
    Open();
    ControlsPlane* plane = ControlsPlane::instance.get();
    ASSERT_NE(plane, nullptr);
    // Compared with the defaults table rather than a fixed number, so a new action without a row
    // fails here.
    ASSERT_EQ(plane->rows.size(), GameInputBindings::Defaults().size());
    Play(R"(expect text Row_Fire/Text_Action "Fire"
expect text Row_Fire/Button_Bind/Text_Bind "Left button, Pad RT"
expect text Row_Scope/Button_Bind/Text_Bind "Right button, Pad LT"
expect text Row_NextWeapon/Button_Bind/Text_Bind "Wheel up, Pad RB"
expect text Row_Weapon7/Button_Bind/Text_Bind "7"
expect text Row_Pause/Button_Bind/Text_Bind "Esc, Pad Start"
expect text Row_Forward/Button_Bind/Text_Bind "W, Up arrow"
expect text Row_Grenade/Button_Bind/Text_Bind "G, Pad Y"
)");
}

TEST_F(ControlsPlaneTest, ARowTakesTheNextKeyARefusesAClashByNameAndResetBringsTheDefaultsBack) {
    Open();
    Play("tap Row_Reload/Button_Bind\nexpect text Row_Reload/Button_Bind/Text_Bind \"...\"\n"
         "expect text Text_Message \"Press a key or button for Reload\"\n");
    // Only the keyboard input is replaced: Reload goes from "R, Pad X" to "T, Pad X", and the pad
    // button stays.
    Press("t");
    Play(R"(expect text Row_Reload/Button_Bind/Text_Bind "T, Pad X"
expect text Text_Message "Reload: T"
expect pref InputBindings ~ "\nReload=t,pad x\n"
)");

    // The key another action holds is refused, and the message says which.
    Play("tap Row_Grenade/Button_Bind\n");
    Press("t");
    Play(R"(expect text Text_Message "T is already used by Reload"
expect text Row_Grenade/Button_Bind/Text_Bind "G, Pad Y"
expect pref InputBindings ~ "\nGrenade=g,pad y\n"
)");
    // A mouse button and a wheel notch are taken the same way.
    Play("tap Row_Grenade/Button_Bind\n");
    Press("mouse 2");
    Play("tap Row_NextWeapon/Button_Bind\n");
    // Unlike Press, down and up are queued in the same frame, since a wheel notch has no time
    // during which it is held.
    input().QueueKeyDown("wheel down");
    input().QueueKeyUp("wheel down");
    host->Step();
    Play(R"(expect text Text_Message "Wheel down is already used by Previous weapon"
expect text Row_Grenade/Button_Bind/Text_Bind "Middle button, Pad Y"
tap Button_Reset
expect text Text_Message "Controls reset to the defaults"
expect text Row_Reload/Button_Bind/Text_Bind "R, Pad X"
expect text Row_Grenade/Button_Bind/Text_Bind "G, Pad Y"
)");
    // Reset leaves the full default text under the key, rather than removing the key.
    EXPECT_EQ(platform::PlayerPrefs::GetString(GameInputBindings::StoreKey),
              platform::InputBindings(GameInputBindings::Defaults()).ToText());
}

TEST_F(ControlsPlaneTest, TheLeftButtonOnAnotherButtonIsItsClickAndOnTheWaitingRowItIsTaken) {
    Open();
    // Waiting for Scope, the left button on the Scope row: taken (and refused: Fire holds it);
    // the click that follows does not start a new wait.
    Click(BindButton("Scope"));
    Play("expect text Row_Scope/Button_Bind/Text_Bind \"...\"\n");
    Click(BindButton("Scope"));
    Play(R"(expect text Text_Message "Left button is already used by Fire"
expect text Row_Scope/Button_Bind/Text_Bind "Right button, Pad LT"
)");
    // Waiting for Fire, the left button on the close button closes the window and binds nothing.
    Click(BindButton("Fire"));
    Click(ControlsPlane::instance->_btnClose.get());
    Play("expect windows \"main=[Setting] popup=[] game=[]\"\n");
    // The key is still absent, so neither the refused clash on Scope nor the abandoned wait on
    // Fire wrote to the store.
    EXPECT_FALSE(platform::PlayerPrefs::HasKey(GameInputBindings::StoreKey));
}

TEST_F(ControlsPlaneTest, TheMessagesAndNamesComeInTheDisplayLanguage) {
    Open("Japanese");
    Play("tap Row_Grenade/Button_Bind\n");
    // R is Reload's default key, so pressing it for Grenade brings up the clash message with the
    // translated action name.
    Press("r");
    Play(R"(expect text Row_Reload/Text_Action "リロード"
expect text Text_Message "R はすでに リロード に使われています"
expect text Row_Fire/Button_Bind/Text_Bind "左クリック, パッド RT"
)");
}

TEST_F(ControlsPlaneTest, ABindingSurvivesARestartAndPlaysInTheMission) {
    Open();
    Play("tap Row_Fire/Button_Bind\n");
    Press("f");
    Play("expect text Row_Fire/Button_Bind/Text_Bind \"F, Pad RT\"\n");
    // The old game must be gone before Boot builds the next one, because Boot constructs the new
    // host before its assignment would release the old.
    host.reset();

    Boot("English", "MissionTest");
    for (int i = 0; i < 3; ++i) host->Step();
    auto* keys = host->engine().FindObjectOfType<KeyboardMouseInput>();
    ASSERT_NE(keys, nullptr);
    // "f" took the place of the left button, while the pad trigger, shown as "Pad RT" in the
    // window, was kept.
    EXPECT_EQ(keys->bindings().InputsOf(GameInputBindings::Fire), (std::vector<std::string>{"f", "pad righttrigger"}));
    // No key up is queued, so Fire stays held through the 20 frames.
    input().QueueKeyDown("f");
    for (int i = 0; i < 20; ++i) host->Step();
    EXPECT_TRUE(keys->IsFiring());
}

TEST_F(ControlsPlaneTest, UnreadableStoredBindingsOpenAsTheDefaultsAndSayWhy) {
    Boot();
    Play("until scene Start 10\n");
    // Jump is not a known action, and that one line rejects the whole text. The Fire line lists no
    // pad input, so a row showing "Left button, Pad RT" proves the defaults are in use and not the
    // part that could be read.
    platform::PlayerPrefs::SetString(GameInputBindings::StoreKey, "Fire=mouse 0\nJump=space\n");
    UIMainController::GetInstance()->Push(UIType::Setting);
    host->Step();
    // Catching starts just before the controls window opens, so the error found comes from opening
    // it.
    testing_support::LogCatcher log;
    Play("tap Button_Controls\nexpect text Row_Fire/Button_Bind/Text_Bind \"Left button, Pad RT\"\n");
    EXPECT_TRUE(log.HasError("input bindings", "\"Jump\"", "using the defaults")) << log.ErrorText();
    EXPECT_EQ(platform::PlayerPrefs::GetString(GameInputBindings::StoreKey), "Fire=mouse 0\nJump=space\n")
        << "left as it was until the player changes a binding";
}

} // namespace
