#include <gtest/gtest.h>

#include <string>

#include "FpsFixture.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchPad.h"
#include "platform/kits/fps/Shooter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

using namespace platform;

namespace {

struct ScreenSize {
    int width;
    int height;
};

void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << " x " << s.height; }

// The kit's touch-control layout plugged into the player's input the way a game does it: the
// controls' axes as the movement and look sources; the fire button read by name.
class TouchPlayTest : public fpstest::FpsFixture, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        FpsFixture::SetUp();
        engine.Get<Screen>().SetSize(GetParam().width, GetParam().height);
        engine.Get<EventSystem>();
        engine.InstantiateOrThrow(*engine.resources().Load<Template>("Kit/Controls/TouchControls"));
        auto axes = [this](const std::string& axis) { return engine.Get<TouchControls>().GetAxis(axis); };
        input->moveAxisSource.Add(axes);
        input->lookAxisSource.Add(axes);
        Step();
    }
    Vector2 CentreOf(const std::string& control) {
        return ScreenPointOf(*engine.Get<TouchControls>().Find(control)->rectTransform());
    }
    float Scale(const std::string& control) {
        return CanvasScaleOf(*engine.Get<TouchControls>().Find(control)->rectTransform());
    }
    Input& touch() { return engine.Get<Input>(); }
};

TEST_P(TouchPlayTest, TheControlsWalkTurnAndFireThePlayer) {
    Ready("AK47");
    // The joystick pushed fully forward walks forward.
    const Vector2 stick = CentreOf("WalkController");
    touch().QueuePointerDown(0, stick);
    Step();
    touch().QueuePointerMove(0, stick + Vector2{0, 40} * Scale("WalkController"));
    touch().QueuePointerMove(0, stick + Vector2{0, 200} * Scale("WalkController"));
    StepSeconds(0.5);
    const Vector3 from = player->transform().position();
    StepSeconds(1);
    EXPECT_NEAR(player->transform().position().z - from.z, controller->walkSpeed, 0.1f);
    touch().QueuePointerUp(0, stick + Vector2{0, 200} * Scale("WalkController"));
    Step();
    EXPECT_EQ(input->move(), Vector2{});

    // 100 canvas units of drag on the look pad turn the view 100 × sensitivity degrees, whatever
    // the screen's size.
    const float yaw = controller->yaw();
    const Vector2 pad = CentreOf("LookPad");
    const float s = Scale("LookPad");
    touch().QueuePointerDown(1, pad);
    Step();
    for (int i = 1; i <= 4; ++i) {
        touch().QueuePointerMove(1, pad + Vector2{25.0f * i, 0} * s);
        Step();
    }
    touch().QueuePointerUp(1, pad + Vector2{100, 0} * s);
    Step();
    EXPECT_NEAR(controller->yaw() - yaw, 100 * input->lookSensitivity.x, 1e-2f);

    // Holding the fire button fires; letting go stops.
    Shooter* gun = handler->currentWeaponObject()->GetComponent<Shooter>();
    const Vector2 fire = CentreOf("Attack");
    touch().QueuePointerDown(2, fire);
    Step();
    EXPECT_TRUE(hub->attack.isActive());
    StepSeconds(0.25);
    touch().QueuePointerUp(2, fire);
    Step();
    EXPECT_FALSE(hub->attack.isActive());
    EXPECT_GE(gun->shotsFired(), 3);
    const int fired = gun->shotsFired();
    StepSeconds(0.5);
    EXPECT_EQ(gun->shotsFired(), fired);

    // At the end of a mission the controls are switched off by name.
    engine.Get<TouchControls>().SetActivated("Attack", false);
    touch().QueuePointerDown(2, fire);
    Step();
    EXPECT_FALSE(hub->attack.isActive());
}

INSTANTIATE_TEST_SUITE_P(Screens, TouchPlayTest, ::testing::Values(ScreenSize{1334, 750}, ScreenSize{2400, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
