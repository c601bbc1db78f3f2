#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

class InputTest : public ::testing::Test {
protected:
    void Step() { engine.Step(testing_support::kFrame); }

    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    Input& input = engine.Get<Input>();
};

TEST_F(InputTest, KeysAreDownHeldAndUpFrameByFrame) {
    struct Frame {
        std::vector<std::pair<std::string, bool>> queued; // key, down
        bool down, held, up;
    };
    const std::vector<Frame> frames = {
        {{{"Space", true}}, true, true, false},
        {{}, false, true, false},
        {{{"space", true}}, false, true, false}, // a repeat while held is not a new press
        {{{"space", false}}, false, false, true},
        {{}, false, false, false},
        {{{"space", true}, {"space", false}}, true, true, true}, // tapped within one frame
        {{}, false, false, false},
    };
    int n = 0;
    for (const Frame& f : frames) {
        for (const auto& [k, down] : f.queued) down ? input.QueueKeyDown(k) : input.QueueKeyUp(k);
        Step();
        EXPECT_EQ(input.GetKeyDown("space"), f.down) << "frame " << n;
        EXPECT_EQ(input.GetKey("space"), f.held) << "frame " << n;
        EXPECT_EQ(input.GetKeyUp("space"), f.up) << "frame " << n;
        ++n;
    }
}

TEST_F(InputTest, BackIsEscapeAndQueuedEventsWaitForTheFrame) {
    input.QueueKeyDown("back");
    EXPECT_FALSE(input.GetKeyDown("escape")); // not before the frame starts
    Step();
    EXPECT_TRUE(input.GetKeyDown("escape"));
    EXPECT_TRUE(input.GetKeyDown("Back"));
    EXPECT_TRUE(input.anyKeyDown());
    EXPECT_FALSE(input.GetKeyDown("a"));
    input.QueueKeyUp("escape");
    input.QueueText("名前");
    Step();
    EXPECT_TRUE(input.GetKeyUp("back"));
    EXPECT_EQ(input.inputString(), "名前");
    Step();
    EXPECT_EQ(input.inputString(), "");
}

TEST_F(InputTest, TouchesFollowTheirFingers) {
    input.QueuePointerDown(0, {100, 100});
    Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.QueuePointerMove(0, {110, 95});
    input.QueuePointerDown(1, {500, 300});
    Step();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(10, -5));
    EXPECT_EQ(input.GetTouch(0).pressPosition, Vector2(100, 100));
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    input.QueuePointerUp(0, {120, 90});
    input.QueuePointerCancel(1);
    Step();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, Vector2(120, 90));
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Canceled);
    Step();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.IsPointerDown(0));
    // Events of a finger that is not down mean nothing.
    input.QueuePointerMove(3, {1, 1});
    input.QueuePointerUp(4, {1, 1});
    Step();
    EXPECT_TRUE(input.pointerEvents().empty());
}

TEST_F(InputTest, TheMouseIsAPointerAndAButton) {
    input.QueuePointerMove(Input::kMousePointerId, {40, 50});
    Step();
    EXPECT_EQ(input.mousePosition(), Vector2(40, 50));
    EXPECT_EQ(input.touchCount(), 0);
    input.QueuePointerDown(Input::kMousePointerId, {40, 50});
    Step();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetKey("mouse 0"));
    EXPECT_TRUE(input.IsPointerDown(Input::kMousePointerId));
    input.QueuePointerUp(Input::kMousePointerId, {60, 50});
    Step();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), Vector2(60, 50));
    ASSERT_EQ(input.pointerEvents().size(), 1u);
    EXPECT_EQ(input.pointerEvents()[0].type, PointerEvent::Type::Up);
    EXPECT_EQ(input.PointerPosition(Input::kMousePointerId), Vector2(60, 50)); // still hovering
}

TEST_F(InputTest, RelativeMouseMotionIsSummedOverTheFrameAndApartFromThePointer) {
    input.QueueMouseMotion({3, -2});
    input.QueueMouseMotion({4.5f, 7});
    EXPECT_EQ(input.mouseDelta(), Vector2()); // not before the frame starts
    Step();
    EXPECT_EQ(input.mouseDelta(), Vector2(7.5f, 5));
    EXPECT_EQ(input.mousePosition(), Vector2()); // a captured mouse has no pointer movement
    EXPECT_TRUE(input.pointerEvents().empty());
    Step();
    EXPECT_EQ(input.mouseDelta(), Vector2()); // one frame's motion counts once
    // Motion queued over several frames with no step in between (a front end that drew no
    // frame) is not lost.
    input.QueueMouseMotion({-1, 0});
    input.QueueMouseMotion({-1, 0});
    Step();
    EXPECT_EQ(input.mouseDelta(), Vector2(-2, 0));
}

TEST_F(InputTest, TheCursorLockIsTheGamesWishAndStaysUntilChanged) {
    EXPECT_FALSE(input.cursorLocked());
    input.SetCursorLocked(true);
    EXPECT_TRUE(input.cursorLocked()); // at once: the front end reads it after the frame
    Step();
    Step();
    EXPECT_TRUE(input.cursorLocked());
    input.SetCursorLocked(false);
    EXPECT_FALSE(input.cursorLocked());
}

} // namespace
