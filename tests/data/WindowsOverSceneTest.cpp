// Every window the game opens is drawn and hit above what its scene already shows: in a mission
// above the HUD (its invisible look pad covers most of the screen), on the start scene above the
// menu, and a pop-up above the full screen under it. A finger on the centre of any control of an
// open window must reach that control, not a widget of another canvas.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdCoordinator.h"
#include "app/host/GameHost.h"
#include "core/config/GameConst.h"
#include "core/ui/UIGameController.h"
#include "core/ui/UIMainController.h"
#include "core/ui/UIResourceDefines.h"
#include "core/ui/UIType.h"
#include "core/ui/UIWindowManager.h"
#include "mission/hud/GamePlane.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "support/TestEngine.h"

namespace {

using game::UIType;

// The windows each stack of the game opens (the loading window is left out: it has no control,
// and opening it starts loading a mission).
const UIType kMissionWindows[] = {UIType::ShopPlane, UIType::Setting, UIType::MoreGame, UIType::Settlement,
                                  UIType::RatePlane};
const UIType kMenuWindows[] = {UIType::ShopPlane, UIType::Setting, UIType::LeaderBoard, UIType::SelfProfile};
const UIType kMenuPopups[] = {UIType::MoreGame, UIType::SignInPlane, UIType::LuckDrawPlane, UIType::QuitGame};

class WindowsOverSceneTest : public ::testing::Test {
protected:
    void Boot(const std::string& scene) {
        game::GameConst::ResetInstance();
        host::HostOptions o;
        o.home = home.root();
        o.language = "English";
        o.operatingSystem = "Linux";
        o.scene = scene;
        o.map = "ChooseMapBtn1";
        host = std::make_unique<host::GameHost>(o);
        ASSERT_TRUE(host->Boot());
        Steps(3);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) host->Step();
    }
    platform::Engine& engine() { return host->engine(); }

    // Whether the data holds a template for the window (the game opens only those that exist).
    bool Built(UIType type) {
        return engine().resources().Locate(game::UIResourceDefines::GetUIPrefabPath(type), {".json"}).has_value();
    }
    platform::GameObject* Window(UIType type) {
        game::UIBaseWindow* w = game::UIWindowManager::GetInstance().GetWindow(type);
        return w ? &w->gameObject() : nullptr;
    }

    // Presses and lets go on the centre of a widget, as a finger would.
    void Tap(const platform::GameObject& widget) {
        const platform::Vector2 p = platform::ScreenPointOf(*widget.GetComponent<platform::RectTransform>());
        auto& input = engine().Get<platform::Input>();
        input.QueuePointerDown(100, p);
        Steps(1);
        input.QueuePointerUp(100, p);
        Steps(1);
    }

    // Expects a finger on the centre of every drawn control under `root` to reach that control:
    // the top-most widget there is the control or a part of it. Returns how many were looked at.
    int ExpectControlsOnTop(const platform::GameObject& root, const std::string& what) {
        const auto& events = engine().Get<platform::EventSystem>();
        int seen = 0;
        for (platform::Selectable* control : root.GetComponentsInChildren<platform::Selectable>()) {
            const platform::GameObject& go = control->gameObject();
            if (!platform::IsDrawn(go)) continue;
            ++seen;
            const platform::GameObject* hit =
                events.Raycast(platform::ScreenPointOf(*go.GetComponent<platform::RectTransform>()));
            EXPECT_TRUE(hit && hit->transform().IsChildOf(go.transform()))
                << what << ": " << go.path() << " is covered by " << (hit ? hit->path() : std::string("nothing"));
        }
        return seen;
    }

    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
};

class MissionWindowsTest : public WindowsOverSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissionWindowsTest, MissionWindowsAreHitAboveTheHud) {
    Boot(GetParam());
    game::UIGameController* ui = game::UIGameController::GetInstance();
    ASSERT_NE(ui, nullptr);
    int windows = 0;
    for (UIType type : kMissionWindows) {
        if (!Built(type)) continue;
        ui->Push(type);
        Steps(1);
        platform::GameObject* window = Window(type);
        ASSERT_NE(window, nullptr) << game::UITypeName(type);
        EXPECT_GT(ExpectControlsOnTop(*window, game::UITypeName(type)), 0) << game::UITypeName(type);
        ui->Pop();
        Steps(1);
        ++windows;
    }
    EXPECT_GE(windows, 1) << "the pause window at least";
}

TEST_P(MissionWindowsTest, TheHudsOwnPanelsAreHitAboveItsControls) {
    Boot(GetParam());
    game::GamePlane* hud = game::GamePlane::instance.get();
    ASSERT_NE(hud, nullptr);

    // The weapon choice, opened by its button.
    platform::GameObject* weaponButton = engine().Find("Button_ChangeWeapon");
    ASSERT_NE(weaponButton, nullptr);
    Tap(*weaponButton);
    platform::GameObject* choice = engine().Find("WeaponChooseInGame");
    ASSERT_TRUE(choice && choice->activeInHierarchy());
    EXPECT_GT(ExpectControlsOnTop(*choice, "weapon choice"), 0);
    choice->SetActive(false);

    // The revival offer, when a rewarded video is loaded.
    struct VideoAds : game::AdCoordinator {
        bool IsRewardVideoLoaded() override { return true; }
    };
    engine().CreateGameObject("Ads")->AddComponent<VideoAds>();
    hud->RevivalPlaying([](bool) {});
    Steps(1);
    game::AdCoordinator::instance.reset();
    platform::GameObject* revival = engine().Find("RevivalPlane");
    ASSERT_TRUE(revival && revival->activeInHierarchy());
    EXPECT_GT(ExpectControlsOnTop(*revival, "revival offer"), 0);
}

INSTANTIATE_TEST_SUITE_P(Maps, MissionWindowsTest, ::testing::Values("Scene1", "Scene2", "Scene3", "Scene4"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(WindowsOverSceneTest, MenuWindowsAreHitAboveTheMenuAndPopupsAboveThem) {
    Boot("Start");
    game::UIMainController* menu = game::UIMainController::GetInstance();
    ASSERT_NE(menu, nullptr);
    int windows = 0;
    for (UIType type : kMenuWindows) {
        if (!Built(type)) continue;
        menu->Push(type);
        Steps(1);
        EXPECT_GT(ExpectControlsOnTop(*Window(type), game::UITypeName(type)), 0) << game::UITypeName(type);
        ++windows;
        for (UIType popup : kMenuPopups) {
            if (!Built(popup)) continue;
            menu->HttpPush(popup);
            Steps(1);
            const std::string what = game::UITypeName(popup) + " over " + game::UITypeName(type);
            EXPECT_GT(ExpectControlsOnTop(*Window(popup), what), 0) << what;
            menu->HttpPop();
            Steps(1);
            ++windows;
        }
        menu->Pop();
        Steps(1);
    }
    EXPECT_GE(windows, 2) << "the settings and the quit window at least";
}

} // namespace
