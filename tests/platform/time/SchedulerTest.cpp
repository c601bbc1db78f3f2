#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::StepFrames;

namespace {

struct Host : Component {};

class SchedulerTest : public ::testing::Test {
protected:
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    GameObject* go = engine.CreateGameObject("Host");
    Host* host = go->AddComponent<Host>();
    std::vector<std::string> log;
};

Routine Waits(std::vector<std::string>& log, const Engine& engine) {
    log.push_back("start@" + std::to_string(engine.time().frameCount));
    co_await NextFrame();
    log.push_back("next@" + std::to_string(engine.time().frameCount));
    co_await WaitForSeconds(0.5f);
    log.push_back("half@" + std::to_string(engine.time().frameCount));
    co_await WaitForEndOfFrame();
    log.push_back("end@" + std::to_string(engine.time().frameCount));
}

TEST_F(SchedulerTest, RoutinesRunToTheirFirstWaitThenResumeOnTime) {
    StepFrames(engine, 1); // frame 1
    host->StartCoroutine(Waits(log, engine));
    StepFrames(engine, 40);
    // Started in frame 1, next frame 2, 0.5 s (30 frames) after frame 2, then that frame's end.
    EXPECT_EQ(log, (std::vector<std::string>{"start@1", "next@2", "half@32", "end@32"}));
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
}

TEST_F(SchedulerTest, ScaledWaitsFollowTheTimeScale) {
    engine.time().timeScale = 0.5f;
    bool done = false;
    auto r = [](bool& done) -> Routine {
        co_await WaitForSeconds(1.0f);
        done = true;
    };
    host->StartCoroutine(r(done));
    StepFrames(engine, 119);
    EXPECT_FALSE(done);
    StepFrames(engine, 2);
    EXPECT_TRUE(done);
}

TEST_F(SchedulerTest, WaitUntilAndStopping) {
    int flag = 0;
    bool reached = false;
    auto r = [](int& flag, bool& reached) -> Routine {
        co_await WaitUntil([&flag] { return flag == 1; });
        reached = true;
    };
    const RoutineId id = host->StartCoroutine(r(flag, reached));
    StepFrames(engine, 3);
    EXPECT_FALSE(reached);
    flag = 1;
    StepFrames(engine, 1);
    EXPECT_TRUE(reached);

    reached = false;
    flag = 0;
    host->StartCoroutine(r(flag, reached));
    host->StopCoroutine(id + 1);
    flag = 1;
    StepFrames(engine, 2);
    EXPECT_FALSE(reached);
}

TEST_F(SchedulerTest, RoutinesStopWithTheirObject) {
    bool done = false;
    auto r = [](bool& done) -> Routine {
        co_await WaitForSeconds(0.1f);
        done = true;
    };
    host->StartCoroutine(r(done));
    go->SetActive(false);
    go->SetActive(true);
    StepFrames(engine, 20);
    EXPECT_FALSE(done); // deactivation stopped it

    host->StartCoroutine(r(done));
    engine.Destroy(go);
    StepFrames(engine, 20);
    EXPECT_FALSE(done);
}

TEST_F(SchedulerTest, InvocationsCanBeCancelledAndRepeat) {
    int once = 0, repeats = 0;
    const InvokeId a = host->Invoke([&] { ++once; }, 0.1f);
    host->InvokeRepeating([&] { ++repeats; }, 0.0f, 0.25f);
    host->CancelInvoke(a);
    StepFrames(engine, 60);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(repeats, 5); // in the first frame, then at 0.25, 0.5, 0.75 and 1 s
    EXPECT_TRUE(host->IsInvoking());
    host->CancelInvoke();
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(SchedulerTest, AnInvocationScheduledByAnInvocationWaitsForTheNextFrame) {
    int steps = 0;
    std::function<void()> step = [&] {
        ++steps;
        host->Invoke(step, 0.01f);
    };
    host->Invoke(step, 0.01f);
    StepFrames(engine, 10);
    EXPECT_EQ(steps, 10); // one step per frame, never two
}

TEST_F(SchedulerTest, RandomIsRepeatableFromItsSeed) {
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 10);
        EXPECT_EQ(x, b.Range(0, 10));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
        const float f = a.Range(3.0f, 5.0f);
        EXPECT_EQ(f, b.Range(3.0f, 5.0f));
        EXPECT_GE(f, 3.0f);
        EXPECT_LE(f, 5.0f);
    }
    EXPECT_EQ(a.Range(5, 5), 5);
}

} // namespace

namespace {

TEST(SchedulerSelfStopTest, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    testing_support::TempFolder data;
    platform::Engine engine(platform::Engine::Options{data.root(), 1});
    platform::GameObject* go = engine.CreateGameObject("Pooled");
    auto* host = go->AddComponent<Host>();
    std::vector<std::string> log;
    auto r = [](platform::GameObject* self, std::vector<std::string>& log) -> platform::Routine {
        co_await platform::WaitForSeconds(0.1f);
        self->SetActive(false); // as a pooled object returning itself does
        log.push_back("after deactivating");
        co_await platform::NextFrame();
        log.push_back("never");
    };
    host->StartCoroutine(r(go, log));
    // It also survives a routine that stops itself in its first run.
    auto first = [](platform::GameObject* self) -> platform::Routine {
        self->SetActive(false);
        co_return;
    };
    testing_support::StepFrames(engine, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"after deactivating"}));
    go->SetActive(true);
    host->StartCoroutine(first(go));
    testing_support::StepFrames(engine, 2);
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
}

} // namespace
