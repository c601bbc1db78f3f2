#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::StepFrames;

namespace {

std::vector<std::string> g_calls;

// Only some hooks of its own: the engine stops calling the base Update and LateUpdate, but
// the frame's other hooks and the order of the rest stay as they were.
struct StartOnly : Component {
    void Start() override { g_calls.push_back("StartOnly.Start"); }
};
struct Updating : Component {
    std::string label;
    void Start() override { g_calls.push_back(label + ".Start"); }
    void Update() override { g_calls.push_back(label + ".Update"); }
};
struct LateOnly : Component {
    void LateUpdate() override { g_calls.push_back("LateOnly.LateUpdate"); }
};

class EngineFrameTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    std::vector<std::string> Frame() {
        g_calls.clear();
        engine.Step(testing_support::kFrame);
        return g_calls;
    }
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
};

TEST_F(EngineFrameTest, ComponentsWithoutAnUpdateOfTheirOwnStillStartAndTheRestRunInOrder) {
    GameObject* go = engine.CreateGameObject("Go");
    go->AddComponent<StartOnly>();
    go->AddComponent<Updating>()->label = "a";
    go->AddComponent<LateOnly>();
    GameObject* later = engine.CreateGameObject("Later");
    later->SetActive(false);
    later->AddComponent<StartOnly>();
    later->AddComponent<Updating>()->label = "b";
    using V = std::vector<std::string>;
    EXPECT_EQ(Frame(), (V{"StartOnly.Start", "a.Start", "a.Update", "LateOnly.LateUpdate"}));
    EXPECT_EQ(Frame(), (V{"a.Update", "LateOnly.LateUpdate"}));
    // Woken late: it starts on its first frame like any other.
    later->SetActive(true);
    EXPECT_EQ(Frame(), (V{"a.Update", "StartOnly.Start", "b.Start", "b.Update", "LateOnly.LateUpdate"}));
    // Made after the others: its Update comes after theirs, even once the lists were squeezed.
    go->AddComponent<Updating>()->label = "c";
    engine.Destroy(go->GetComponent<StartOnly>());
    EXPECT_EQ(Frame(), (V{"a.Update", "b.Update", "c.Start", "c.Update", "LateOnly.LateUpdate"}));
    go->SetActive(false);
    EXPECT_EQ(Frame(), (V{"b.Update"}));
    go->SetActive(true);
    EXPECT_EQ(Frame(), (V{"a.Update", "b.Update", "c.Update", "LateOnly.LateUpdate"}));
}

} // namespace
