// Gamepads in the engine's input: buttons are keys, sticks are axes that hold between reports,
// and a pad pulled out lets go of everything it held.

#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

class InputPadTest : public ::testing::Test {
protected:
    void Step() { engine.Step(testing_support::kFrame); }

    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    Input& input = engine.Get<Input>();
};

TEST_F(InputPadTest, AxesTakeEffectNextFrameHoldAndAreClamped) {
    EXPECT_EQ(input.GetPadAxis("leftx"), 0);
    EXPECT_FALSE(input.padConnected());
    input.QueuePadConnected(true);
    input.QueuePadAxis("leftx", 0.25f);
    input.QueuePadAxis("leftx", -0.5f); // the last report of the frame counts
    input.QueuePadAxis("RightY", 3.0f);
    input.QueuePadAxis("lefty", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(input.GetPadAxis("leftx"), 0); // not before the frame starts
    Step();
    EXPECT_TRUE(input.padConnected());
    EXPECT_EQ(input.GetPadAxis("leftx"), -0.5f);
    EXPECT_EQ(input.GetPadAxis("righty"), 1.0f);
    EXPECT_EQ(input.GetPadAxis("lefty"), 0.0f);
    EXPECT_EQ(input.GetPadAxis("rightx"), 0.0f);
    EXPECT_EQ(input.GetPadAxis("no such axis"), 0.0f);
    Step();
    EXPECT_EQ(input.GetPadAxis("leftx"), -0.5f); // a stick stays where it was left
}

TEST_F(InputPadTest, PullingOutTheLastPadLetsGoOfItsButtonsAndCentresItsSticks) {
    input.QueuePadConnected(true);
    input.QueueKeyDown("pad a");
    input.QueueKeyDown("pad righttrigger");
    input.QueueKeyDown("w");
    input.QueuePadAxis("rightx", 0.8f);
    Step();
    EXPECT_TRUE(input.GetKeyDown("pad a"));
    EXPECT_TRUE(input.GetKey("pad righttrigger"));

    input.QueuePadConnected(false);
    Step();
    EXPECT_FALSE(input.padConnected());
    EXPECT_TRUE(input.GetKeyUp("pad a"));
    EXPECT_TRUE(input.GetKeyUp("pad righttrigger"));
    EXPECT_FALSE(input.GetKey("pad righttrigger"));
    EXPECT_TRUE(input.GetKey("w")); // the keyboard is not the pad
    EXPECT_EQ(input.GetPadAxis("rightx"), 0.0f);
    Step();
    EXPECT_FALSE(input.GetKeyUp("pad a")); // once
}

TEST_F(InputPadTest, PadKeysHoldWithNoPadConnected) {
    // The driver and the tests press pad buttons without saying a pad is there.
    input.QueueKeyDown("pad dpdown");
    input.QueuePadAxis("leftx", 1.0f);
    Step();
    Step();
    EXPECT_TRUE(input.GetKey("pad dpdown"));
    EXPECT_FALSE(input.GetKeyDown("pad dpdown"));
    EXPECT_EQ(input.GetPadAxis("leftx"), 1.0f);
    EXPECT_TRUE(Input::IsPadKey("pad dpdown"));
    EXPECT_FALSE(Input::IsPadKey("a"));
}

} // namespace
