// The captured mouse look in the shipped test arena: the cursor lock follows play, the mouse's
// motion turns the view by the settings, and the turn does not depend on the frame rate.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/host/GameHost.h"
#include "core/config/GameConst.h"
#include "core/save/ArchiveData.h"
#include "core/ui/UIGameController.h"
#include "core/ui/UIType.h"
#include "menus/settings/MouseSettings.h"
#include "mission/GameManager.h"
#include "mission/input/MouseLook.h"
#include "platform/input/Input.h"
#include "platform/kits/fps/PlayerController.h"
#include "platform/kits/fps/PlayerDamageHandler.h"
#include "platform/kits/fps/Zoom.h"
#include "platform/render/Camera.h"
#include "support/TestEngine.h"

namespace {

// Degrees a pixel turns at the shipped settings: 0.25 look units a pixel × the look sensitivity
// 0.2 × the mouse sensitivity 1.
constexpr float kDegreesPerPixel = 0.25f * 0.2f;

// An angle's difference in -180..180 (the yaw wraps).
float Degrees(float d) { return std::remainder(d, 360.0f); }

class MouseLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::GameConst::ResetInstance();
        host::HostOptions o;
        o.home = home.root();
        o.language = "English";
        o.operatingSystem = "Linux";
        o.scene = "MissionTest";
        host = std::make_unique<host::GameHost>(o);
    }
    void Boot() {
        ASSERT_TRUE(host->Boot());
        Steps(3);
        controller = host->engine().FindObjectOfType<platform::PlayerController>();
        ASSERT_NE(controller, nullptr);
    }
    void Steps(int n, float dt = host::GameHost::kFrame) {
        for (int i = 0; i < n; ++i) host->Step(dt);
    }
    platform::Input& input() { return host->engine().Get<platform::Input>(); }
    // The yaw and pitch (degrees up) the view turned by while `frames` frames of `dt` carry
    // `motion` pixels in all, split evenly.
    platform::Vector2 Turn(platform::Vector2 motion, int frames, float dt = host::GameHost::kFrame) {
        const float yaw = controller->yaw(), pitch = controller->pitch();
        for (int i = 0; i < frames; ++i) {
            input().QueueMouseMotion(motion * (1.0f / static_cast<float>(frames)));
            host->Step(dt);
        }
        return {Degrees(controller->yaw() - yaw), pitch - controller->pitch()};
    }
    void OpenWindow() {
        game::UIGameController::GetInstance()->Push(game::UIType::Setting);
        Steps(1);
    }
    void CloseWindow() {
        game::UIGameController::GetInstance()->Pop();
        Steps(1);
    }

    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
    platform::PlayerController* controller = nullptr;
};

TEST_F(MouseLookTest, DuringPlayTheCursorIsLockedAndTheMouseTurnsTheViewByTheSettings) {
    Boot();
    EXPECT_TRUE(input().cursorLocked());
    const platform::Vector2 turn = Turn({100, 40}, 1);
    EXPECT_NEAR(turn.x, 100 * kDegreesPerPixel, 1e-3f);
    EXPECT_NEAR(turn.y, 40 * kDegreesPerPixel, 1e-3f) << "mouse up looks up";

    // The settings changed in a window count once play resumes.
    OpenWindow();
    game::ArchiveData::GetInstance().SetMouseSensitivity(2);
    game::ArchiveData::GetInstance().SetInvertY(true);
    CloseWindow();
    const platform::Vector2 inverted = Turn({100, 40}, 1);
    EXPECT_NEAR(inverted.x, 200 * kDegreesPerPixel, 1e-3f);
    EXPECT_NEAR(inverted.y, -80 * kDegreesPerPixel, 1e-3f) << "inverted: mouse up looks down";
}

TEST_F(MouseLookTest, TheTurnIsTheSameAtThirtyAndAtAHundredAndFortyFourFramesASecond) {
    Boot();
    // Half a second of the same mouse movement, drawn at either rate.
    const platform::Vector2 motion{-317, 123};
    const platform::Vector2 slow = Turn(motion, 15, 1.0f / 30);
    const platform::Vector2 back = Turn(motion * -1.0f, 15, 1.0f / 30);
    const platform::Vector2 fast = Turn(motion, 72, 1.0f / 144);
    EXPECT_NEAR(slow.x, motion.x * kDegreesPerPixel, 1e-2f);
    EXPECT_NEAR(slow.y, motion.y * kDegreesPerPixel, 1e-2f);
    EXPECT_NEAR(back.x, -slow.x, 1e-2f);
    EXPECT_NEAR(fast.x, slow.x, 1e-2f);
    EXPECT_NEAR(fast.y, slow.y, 1e-2f);
    // Uneven frames too: the motion of a frame is all that counts.
    const float dts[] = {1.0f / 30, 1.0f / 144, 1.0f / 60, 1.0f / 20};
    const float yaw = controller->yaw();
    for (int i = 0; i < 8; ++i) {
        input().QueueMouseMotion({motion.x / 8, 0});
        host->Step(dts[i % 4]);
    }
    EXPECT_NEAR(Degrees(controller->yaw() - yaw), slow.x, 1e-2f);
}

TEST_F(MouseLookTest, TheScopeSlowsTheTurnAsItSlowsTheTouchLook) {
    Boot();
    auto* camera = controller->camera();
    ASSERT_NE(camera, nullptr);
    auto* zoom = camera->GetComponent<platform::Zoom>();
    ASSERT_NE(zoom, nullptr);
    // The view narrowed to a quarter of its base: the turn is a quarter (the kit's zoom scale).
    camera->fieldOfView = zoom->baseFieldOfView() / 4;
    const platform::Vector2 turn = Turn({200, 0}, 1);
    EXPECT_NEAR(turn.x, 200 * kDegreesPerPixel / 4, 1e-3f);
}

TEST_F(MouseLookTest, OutOfPlayTheCursorIsFreeAndTheMouseDoesNotLook) {
    Boot();
    // A window over the mission (the pause).
    OpenWindow();
    EXPECT_FALSE(input().cursorLocked());
    EXPECT_EQ(Turn({300, 300}, 3), platform::Vector2());
    CloseWindow();
    EXPECT_TRUE(input().cursorLocked());

    // A held right button and a moving pointer are no look any more.
    const int mouse = platform::Input::kMousePointerId;
    input().QueuePointerMove(mouse, {500, 400});
    input().QueueKeyDown("mouse 1");
    Steps(1);
    const float yaw = controller->yaw();
    for (int i = 1; i <= 10; ++i) {
        input().QueuePointerMove(mouse, {500.0f + 20.0f * static_cast<float>(i), 400});
        Steps(1);
    }
    input().QueueKeyUp("mouse 1");
    Steps(1);
    EXPECT_FLOAT_EQ(controller->yaw(), yaw);

    // The player down (the revival offer is a window of the HUD's own).
    auto* damage = host->engine().FindObjectOfType<platform::PlayerDamageHandler>();
    ASSERT_NE(damage, nullptr);
    damage->Die();
    Steps(1);
    EXPECT_FALSE(input().cursorLocked());
}

TEST_F(MouseLookTest, TheEndOfTheMissionAndLeavingItFreeTheCursor) {
    Boot();
    game::GameManager::Instance->SetCurrentGameState(game::GameState::GameEnd);
    Steps(1);
    EXPECT_FALSE(input().cursorLocked());
    game::GameManager::Instance->SetCurrentGameState(game::GameState::Gaming);
    Steps(1);
    EXPECT_TRUE(input().cursorLocked());
    auto* look = host->engine().FindObjectOfType<game::MouseLook>();
    ASSERT_NE(look, nullptr);
    look->SetEnabled(false);
    EXPECT_FALSE(input().cursorLocked());
}

TEST_F(MouseLookTest, TheFieldOfViewSliderWidensTheViewBehindThePauseWindow) {
    Boot();
    OpenWindow();
    auto* settings = host->engine().FindObjectOfType<game::MouseSettings>();
    ASSERT_NE(settings, nullptr);
    settings->OnFieldOfViewChanged(84);
    Steps(1);
    EXPECT_FLOAT_EQ(controller->camera()->fieldOfView, 84);
    EXPECT_FLOAT_EQ(game::ArchiveData::GetInstance().GetFieldOfView(), 84);
}

TEST_F(MouseLookTest, TheMissionOpensWithTheStoredFieldOfView) {
    game::ArchiveData::GetInstance().SetFieldOfView(90);
    Boot();
    auto* zoom = controller->camera()->GetComponent<platform::Zoom>();
    EXPECT_FLOAT_EQ(controller->camera()->fieldOfView, 90);
    EXPECT_FLOAT_EQ(zoom->baseFieldOfView(), 90);
}

} // namespace
