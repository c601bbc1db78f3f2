// A gamepad's sticks in a mission: the left stick walks, the right one turns the view at a rate
// a second (the same at any frame rate), by its own sensitivity, past a dead zone.

#include <gtest/gtest.h>

#include <cmath>

#include "mission/MissionHudFixture.h"
#include "mission/input/GamepadInput.h"
#include "platform/input/Input.h"
#include "platform/kits/fps/MobileInput.h"
#include "platform/render/Camera.h"

using namespace game;
using mission_test::MissionHudFixture;

namespace {

class GamepadInputTest : public MissionHudFixture {
protected:
    void SetUp() override {
        BuildMission();
        platform::GameObject* canvas =
            Make({{"name", "HudCanvas"},
                  {"layer", 5},
                  {"components",
                   {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}}, {{"type", "Canvas"}}}}});
        auto tmpl = engine.resources().Load<platform::Template>("UIInterface/GamePlane");
        ASSERT_TRUE(tmpl);
        engine.InstantiateOrThrow(*tmpl, &canvas->transform());
        StepSeconds(1.0);
        pad = engine.FindObjectOfType<GamepadInput>();
        ASSERT_NE(pad, nullptr) << "the HUD carries the gamepad's sticks";
    }
    float Yaw() {
        const platform::Vector3 f = platform::Camera::main()->transform().forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }
    float Pitch() {
        const platform::Vector3 f = platform::Camera::main()->transform().forward();
        return std::asin(f.y) * 57.29578f;
    }
    void Stick(const char* x, float vx, const char* y, float vy) {
        input().QueuePadAxis(x, vx);
        input().QueuePadAxis(y, vy);
    }
    // Steps `seconds` of game time in frames of 1 / fps.
    void Play(double seconds, int fps) {
        const int frames = static_cast<int>(std::lround(seconds * fps));
        for (int i = 0; i < frames; ++i) engine.Step(1.0f / static_cast<float>(fps));
    }
    // The yaw turned in `seconds` with the right stick held at (x, y), at `fps` frames a second.
    float TurnOver(float x, float y, double seconds, int fps) {
        const float start = Yaw();
        Stick("rightx", x, "righty", y);
        Play(seconds, fps);
        Stick("rightx", 0, "righty", 0);
        engine.Step(1.0f / static_cast<float>(fps));
        return std::remainder(Yaw() - start, 360.0f);
    }
    platform::Input& input() { return engine.Get<platform::Input>(); }

    GamepadInput* pad = nullptr;
};

TEST_F(GamepadInputTest, TheDeadZoneIsRadialAndTheTiltPastItStartsFromNothing) {
    const struct {
        platform::Vector2 stick;
        platform::Vector2 out;
    } cases[] = {
        {{0, 0}, {0, 0}},
        {{0.1f, 0.1f}, {0, 0}},               // length 0.14: inside, diagonal too
        {{0.15f, 0}, {0, 0}},                 // on the edge
        {{0.575f, 0}, {0.5f, 0}},             // half way from the edge to full
        {{0, -1}, {0, -1}},                   // full stays full
        {{0.6f, 0.8f}, {0.6f, 0.8f}},         // full on a diagonal keeps its direction
        {{0.3f, 0.4f}, {0.24706f, 0.32941f}}, // length 0.5 → (0.5 - 0.15) / 0.85 = 0.41176
        {{1, 1}, {0.70711f, 0.70711f}},       // a square gate's corner is no faster than full
    };
    for (const auto& c : cases) {
        const platform::Vector2 out = GamepadInput::ApplyDeadZone(c.stick, 0.15f);
        EXPECT_NEAR(out.x, c.out.x, 1e-4f) << c.stick.x << ", " << c.stick.y;
        EXPECT_NEAR(out.y, c.out.y, 1e-4f) << c.stick.x << ", " << c.stick.y;
    }
}

TEST_F(GamepadInputTest, TheRightStickTurnsAsFarASecondAt30And144FramesASecond) {
    const float at30 = TurnOver(1, 0, 0.5, 30);
    const float at144 = TurnOver(1, 0, 0.5, 144);
    // 150 degrees a second at full tilt, sensitivity 1.
    EXPECT_NEAR(at30, 75.0f, 0.5f);
    EXPECT_NEAR(at144, at30, 0.5f);
    // Left turns the other way; a tilt inside the dead zone does nothing.
    EXPECT_NEAR(TurnOver(-1, 0, 0.2, 60), -30.0f, 0.5f);
    EXPECT_NEAR(TurnOver(0.12f, 0.05f, 0.5, 60), 0.0f, 1e-3f);
}

TEST_F(GamepadInputTest, PushingTheRightStickUpLooksUp) {
    const float start = Pitch();
    Stick("rightx", 0, "righty", 0.6f);
    Play(0.1, 60);
    EXPECT_GT(Pitch(), start + 1.0f);
}

TEST_F(GamepadInputTest, ThePadsOwnSensitivityScalesTheTurnAndTheTouchOneDoesNot) {
    const float base = TurnOver(1, 0, 0.25, 60);
    platform::PlayerPrefs::SetFloat(GamepadInput::kSensitivityKey, 2.0f);
    EXPECT_NEAR(TurnOver(1, 0, 0.25, 60), 2 * base, 0.5f);
    platform::PlayerPrefs::SetFloat(GamepadInput::kSensitivityKey, 1.0f);
    player->GetComponent<platform::MobileInput>()->lookSensitivity = {0.9f, 0.9f};
    EXPECT_NEAR(TurnOver(1, 0, 0.25, 60), base, 0.5f);
}

TEST_F(GamepadInputTest, TheLeftStickWalksAndLetGoStops) {
    const platform::Vector3 start = player->transform().position();
    Stick("leftx", 0, "lefty", 1);
    Play(0.5, 60);
    const platform::Vector3 walked = player->transform().position();
    EXPECT_GT(platform::Vector3::Distance(start, walked), 0.5f);
    EXPECT_GT(player->GetComponent<platform::MobileInput>()->move().y, 0.99f);
    Stick("leftx", 0.05f, "lefty", 0.1f); // resting in the dead zone
    Step(2);
    EXPECT_EQ(player->GetComponent<platform::MobileInput>()->move(), (platform::Vector2{0, 0}));
}

} // namespace
