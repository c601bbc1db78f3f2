#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mission/MissionHudFixture.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

using namespace game;
using mission_test::MissionHudFixture;

namespace {

// The HUD's touch controls driving the kit's player, finger by finger.
class TouchLookTest : public MissionHudFixture {
protected:
    void SetUp() override {
        BuildMission();
        platform::GameObject* canvas =
            Make({{"name", "HudCanvas"},
                  {"layer", 5},
                  {"components",
                   {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}},
                    {{"type", "Canvas"}},
                    {{"type", "CanvasScaler"},
                     {"uiScaleMode", "ScaleWithScreenSize"},
                     {"referenceResolution", {1334, 750}}}}}});
        auto tmpl = engine.resources().Load<platform::Template>("UIInterface/GamePlane");
        ASSERT_TRUE(tmpl);
        engine.InstantiateOrThrow(*tmpl, &canvas->transform());
        StepSeconds(1.0);
    }
    float Yaw() {
        const platform::Vector3 f = platform::Camera::main()->transform().forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }
    platform::Vector3 Position() { return player->transform().position(); }
    // A finger goes down on the control, slides by `step` pixels a frame for `frames` frames,
    // and lifts.
    void Drag(const char* control, platform::Vector2 step, int frames) {
        auto& input = engine.Get<platform::Input>();
        platform::GameObject* target = engine.Find(control);
        ASSERT_TRUE(target) << control;
        platform::Vector2 at = platform::ScreenPointOf(*target->GetComponent<platform::RectTransform>());
        input.QueuePointerDown(7, at);
        Step();
        for (int i = 0; i < frames; ++i) {
            at += step;
            input.QueuePointerMove(7, at);
            Step();
        }
        input.QueuePointerUp(7, at);
        Step(3);
    }
};

TEST_F(TouchLookTest, DraggingOnTheFireButtonTurnsTheViewAsTheLookPadDoes) {
    const float start = Yaw();
    Drag("LookPad", {6, 0}, 10);
    const float byPad = Yaw() - start;
    EXPECT_GT(std::fabs(byPad), 1.0f) << "the look pad turns the view";
    const float middle = Yaw();
    Drag("Attack", {6, 0}, 10);
    const float byFire = Yaw() - middle;
    EXPECT_NEAR(byFire, byPad, 1e-3);
}

TEST_F(TouchLookTest, TheJoystickWalks) {
    const platform::Vector3 start = Position();
    Drag("WalkController", {0, 8}, 30);
    EXPECT_GT(platform::Vector3::Distance(start, Position()), 0.5f);
}

} // namespace
