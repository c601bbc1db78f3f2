#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kits/fps/PlayerEventParts.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

TEST(ActivityTest, NextAllowedStartTimeHoldsBackTryStartOnly) {
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    Activity attack;
    std::vector<bool> events;
    attack.onStart.Add([&] { events.push_back(true); });
    attack.onStop.Add([&] { events.push_back(false); });

    testing_support::StepFrames(engine, 1);
    ASSERT_TRUE(attack.TryStart());
    EXPECT_FALSE(attack.TryStart()); // already active
    ASSERT_TRUE(attack.ForceStop());
    attack.BlockStartFor(2);
    EXPECT_NEAR(attack.nextAllowedStartTime(), engine.time().time + 2, 1e-9);

    testing_support::StepSeconds(engine, 1.9);
    EXPECT_FALSE(attack.TryStart());
    testing_support::StepSeconds(engine, 0.2);
    EXPECT_TRUE(attack.TryStart());
    attack.ForceStop();

    attack.SetNextAllowedStartTime(engine.time().time + 10);
    EXPECT_FALSE(attack.TryStart());
    EXPECT_TRUE(attack.ForceStart()); // a forced start ignores the wait
    EXPECT_EQ(events, (std::vector<bool>{true, false, true, false, true}));
}

TEST(ActivityTest, ConditionsRefuseUntilRemoved) {
    Activity reload;
    bool allowStart = false;
    bool allowStop = false;
    const auto start = reload.AddStartCondition([&] { return allowStart; });
    const auto stop = reload.AddStopCondition([&] { return allowStop; });
    EXPECT_FALSE(reload.TryStart());
    allowStart = true;
    EXPECT_TRUE(reload.TryStart());
    EXPECT_FALSE(reload.TryStop());
    EXPECT_TRUE(reload.isActive());
    reload.RemoveCondition(stop);
    EXPECT_TRUE(reload.TryStop());
    allowStart = false;
    reload.RemoveCondition(start);
    EXPECT_TRUE(reload.TryStart());
}

} // namespace
