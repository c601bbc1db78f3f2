// The main menu walked with a gamepad: the d-pad moves the focus over the buttons of the window
// on top, A presses the focused one, B is the back key as Escape is.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/host/GameHost.h"
#include "core/config/GameConst.h"
#include "core/ui/UIMainController.h"
#include "core/ui/UIType.h"
#include "menus/mapchoose/MapChoosePlane.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "support/TestEngine.h"

namespace {

class MenuPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::GameConst::ResetInstance();
        host::HostOptions o;
        o.home = home.root();
        o.language = "English";
        o.operatingSystem = "Linux";
        o.scene = "Start";
        host = std::make_unique<host::GameHost>(o);
        ASSERT_TRUE(host->Boot());
        for (int i = 0; i < 600 && !game::MapChoosePlane::Instance; ++i) host->Step();
        ASSERT_TRUE(game::MapChoosePlane::Instance) << "the main menu opened";
        Steps(60);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) host->Step();
    }
    platform::Input& input() { return host->engine().Get<platform::Input>(); }
    void Key(const char* key) {
        input().QueueKeyDown(key);
        Steps(1);
        input().QueueKeyUp(key);
        Steps(2);
    }
    platform::Selectable* Focus() { return host->engine().Get<platform::EventSystem>().navigation().focused(); }
    std::string Focused() { return Focus() ? Focus()->gameObject().name() : ""; }
    static platform::Vector2 Centre(const platform::GameObject& o) {
        return platform::ScreenPointOf(*o.GetComponent<platform::RectTransform>());
    }
    // Presses the d-pad towards the object until it has the focus; false when it cannot get there.
    bool WalkTo(const std::string& name) {
        platform::GameObject* target = host->engine().Find(name);
        if (!target) return false;
        for (int i = 0; i < 30; ++i) {
            if (Focused() == name) return true;
            if (!Focus()) {
                Key("pad dpdown");
                continue;
            }
            const platform::Vector2 d = Centre(*target) - Centre(Focus()->gameObject());
            Key(std::fabs(d.x) > std::fabs(d.y) ? (d.x > 0 ? "pad dpright" : "pad dpleft")
                                                : (d.y > 0 ? "pad dpup" : "pad dpdown"));
        }
        return Focused() == name;
    }
    std::string TopWindow() {
        const game::UIMainController* menu = game::UIMainController::GetInstance();
        if (!menu) return "";
        if (!menu->httpWindowStack.empty()) return game::UITypeName(menu->httpWindowStack.back());
        return menu->windowStack.empty() ? "" : game::UITypeName(menu->windowStack.back());
    }
    static bool Under(const platform::GameObject& o, const std::string& ancestor) {
        for (const platform::Transform* t = &o.transform(); t; t = t->parent()) {
            if (t->gameObject().name() == ancestor) return true;
        }
        return false;
    }

    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
};

TEST_F(MenuPadTest, TheDpadWalksToAButtonAndAOpensItsWindow) {
    EXPECT_EQ(Focused(), "") << "no focus before the d-pad";
    EXPECT_EQ(TopWindow(), "");
    ASSERT_TRUE(WalkTo("Button_SignIn")) << "stuck on " << Focused();
    Key("pad a");
    Steps(30);
    EXPECT_EQ(TopWindow(), "SignInPlane");
    // The menu's button is under the window now: its focus went, and the d-pad walks the window.
    EXPECT_EQ(Focused(), "");
    Key("pad dpdown");
    ASSERT_NE(Focus(), nullptr);
    EXPECT_TRUE(Under(Focus()->gameObject(), "SignInPlane")) << Focused();
}

TEST_F(MenuPadTest, BIsTheBackKeyAndTheQuestionsButtonsAreWalkedToo) {
    Key("pad b");
    Steps(10);
    ASSERT_EQ(TopWindow(), "QuitGame") << "B asks to quit, as Escape does";
    platform::GameObject* stay = host->engine().Find("Button_ContinuePlay");
    if (!stay || !stay->activeInHierarchy()) stay = host->engine().Find("Button_DownContinuePlay");
    ASSERT_NE(stay, nullptr);
    ASSERT_TRUE(WalkTo(stay->name())) << "stuck on " << Focused();
    Key("pad a");
    Steps(30);
    EXPECT_EQ(TopWindow(), "");
    EXPECT_EQ(Focused(), "") << "the focus went with its window";
    EXPECT_FALSE(host->quitRequested());
}

} // namespace
