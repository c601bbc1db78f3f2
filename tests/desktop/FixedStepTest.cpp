#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/desktop/FixedStep.h"
#include "app/host/GameHost.h"
#include "core/config/GameConst.h"
#include "mission/GameManager.h"
#include "platform/kits/fps/PlayerDamageHandler.h"
#include "support/TestEngine.h"

using desktop::FixedStep;

namespace {

constexpr double kStep = 1.0 / 60;
constexpr int kMaxSteps = 4;

// Frames drawn every `period` seconds of a fake wall clock, for `seconds`.
struct Drawn {
    double gameTime = 0;
    int fewestSteps = 1 << 30; // in one frame, after the first
    int mostSteps = 0;
};
Drawn Draw(double period, double seconds) {
    FixedStep pace(kStep, kMaxSteps);
    Drawn run;
    run.gameTime = pace.Advance(0) * kStep;
    for (double wall = period; wall <= seconds + 1e-9; wall += period) {
        const int steps = pace.Advance(period);
        run.gameTime += steps * kStep;
        run.fewestSteps = std::min(run.fewestSteps, steps);
        run.mostSteps = std::max(run.mostSteps, steps);
    }
    return run;
}

TEST(FixedStepTest, GameTimeFollowsTheWallClockAtAnyDrawingRateTheCapAllows) {
    struct Case {
        double framesPerSecond;
        int fewest, most; // steps a frame
    };
    const Case cases[] = {{144, 0, 1}, {60, 1, 1}, {50, 1, 2}, {30, 2, 2}, {25, 2, 3}, {16, 3, 4}, {15, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesPerSecond);
        const Drawn run = Draw(1 / c.framesPerSecond, 60);
        // The first frame steps at once: the game is a step ahead, give or take half of one.
        EXPECT_NEAR(run.gameTime, 60 + kStep, kStep / 2 + 1e-9);
        EXPECT_EQ(run.fewestSteps, c.fewest);
        EXPECT_EQ(run.mostSteps, c.most);
    }
}

TEST(FixedStepTest, AFrameLoopPacedAtTheStepRateStepsOnceAFrameThoughItJitters) {
    // The pacer holds a steady cadence; each frame starts up to a quarter of a step early or late.
    FixedStep pace(kStep, kMaxSteps);
    EXPECT_EQ(pace.Advance(0), 1);
    double lastStart = 0;
    unsigned seed = 7;
    for (int frame = 1; frame < 3600; ++frame) {
        seed = seed * 1103515245u + 12345u;
        const double jitter = ((seed >> 8) % 1001 / 1000.0 - 0.5) * kStep / 2;
        const double start = frame * kStep + jitter;
        ASSERT_EQ(pace.Advance(start - lastStart), 1) << "frame " << frame;
        lastStart = start;
    }
}

TEST(FixedStepTest, BelowTheCapTheGameSlowsInsteadOfFallingBehind) {
    // Five frames a second: four steps each, a third of real time, every frame alike.
    const Drawn slow = Draw(0.2, 10);
    EXPECT_EQ(slow.fewestSteps, kMaxSteps);
    EXPECT_EQ(slow.mostSteps, kMaxSteps);
    EXPECT_NEAR(slow.gameTime, (1 + 50 * kMaxSteps) * kStep, 1e-9); // the first frame's step, then 50 frames

    // One frame held up for two seconds (the window dragged): no burst of catching up after it.
    FixedStep pace(kStep, kMaxSteps);
    pace.Advance(0);
    for (int i = 0; i < 60; ++i) ASSERT_EQ(pace.Advance(kStep), 1);
    EXPECT_EQ(pace.Advance(2.0), kMaxSteps);
    EXPECT_NEAR(pace.dropped(), 2.0 - kMaxSteps * kStep, 1e-9);
    for (int i = 0; i < 60; ++i) ASSERT_EQ(pace.Advance(kStep), 1);
    // A clock that went backwards owes nothing.
    EXPECT_EQ(pace.Advance(-1.0), 0);
    EXPECT_EQ(pace.Advance(kStep), 1);
}

TEST(FixedStepTest, AMissionClockKeepsToTheWallClockAtTwentyFiveFramesASecond) {
    game::GameConst::ResetInstance();
    testing_support::TempFolder home;
    host::HostOptions options;
    options.home = home.root();
    options.language = "English";
    options.operatingSystem = "Linux";
    options.backend = "offline";
    options.scene = "Scene1";
    options.map = "ChooseMapBtn1";
    options.level = 40;
    host::GameHost host(options);
    ASSERT_TRUE(host.Boot());
    ASSERT_NE(game::GameManager::Instance.get(), nullptr);
    // The test is about the clock, not the fight: the idle player is not to be shot dead.
    auto* player = host.engine().FindObjectOfType<platform::PlayerDamageHandler>();
    ASSERT_NE(player, nullptr);
    player->maxHealth = 1e9f;
    player->SetCurrentHealth(1e9f);
    const int startLeft = game::GameManager::Instance->GameTimeLeft();
    // A stand-in for a renderer that takes 40 ms a frame: drawing moves the wall clock on.
    double wall = 0;
    int draws = 0;
    bool drawing = true;
    host.engine().SetRenderCallback([&] {
        if (!drawing) return;
        ++draws;
        wall += 0.040;
    });
    FixedStep pace(kStep, kMaxSteps);
    double lastFrame = 0;
    int frames = 0;
    // Long enough for the count of whole seconds to be within 1 %.
    while (wall < 150) {
        const double now = wall;
        pace.Run(now - lastFrame, [&](bool last) {
            drawing = last;
            host.Step();
        });
        lastFrame = now;
        ++frames;
    }
    const game::GameManager* mission = game::GameManager::Instance.get();
    ASSERT_NE(mission, nullptr);
    ASSERT_EQ(mission->GetCurrentGameState(), game::GameState::Gaming) << "the mission ended early";
    EXPECT_EQ(draws, frames); // each frame drawn once, with its latest state
    EXPECT_NEAR(host.engine().time().time, wall, 0.01 * wall);
    // The mission's own count of whole seconds.
    const int counted = startLeft - mission->GameTimeLeft();
    EXPECT_NEAR(counted, wall, 0.01 * wall);
}

} // namespace
