#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::StepFrames;

namespace {

std::vector<std::string> g_events;

struct Probe : Component {
    std::string label = "probe";
    Ref<GameObject> other;
    void Load(Fields& f) override {
        f.Get("label", label);
        f.Get("other", other);
    }
    void Awake() override { g_events.push_back(label + ".Awake"); }
    void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
    void Start() override { g_events.push_back(label + ".Start"); }
    void Update() override { g_events.push_back(label + ".Update"); }
    void LateUpdate() override { g_events.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
};

class ObjectModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        engine.registry().Register<Probe>("Probe");
    }
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
};

TEST_F(ObjectModelTest, LifecycleHooksRunInOrder) {
    GameObject* go = engine.CreateGameObject("A");
    go->AddComponent<Probe>()->label = "p";
    // Awake and OnEnable ran inside AddComponent with the default label.
    EXPECT_EQ(g_events, (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
    g_events.clear();
    StepFrames(engine, 2);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate", "p.Update", "p.LateUpdate"}));
    g_events.clear();
    go->SetActive(false);
    StepFrames(engine, 1);
    go->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
}

TEST_F(ObjectModelTest, InactiveObjectsWakeOnFirstActivation) {
    GameObject* parent = engine.CreateGameObject("Parent");
    GameObject* child = engine.CreateGameObject("Child", &parent->transform());
    parent->SetActive(false);
    child->AddComponent<Probe>();
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
}

TEST_F(ObjectModelTest, DestructionWaitsForTheEndOfTheFrameAndRefsForget) {
    GameObject* go = engine.CreateGameObject("A");
    go->AddComponent<Probe>();
    Ref<GameObject> ref(go);
    StepFrames(engine, 1);
    g_events.clear();
    engine.Destroy(go);
    EXPECT_TRUE(ref); // still there during the frame
    StepFrames(engine, 1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"probe.Update", "probe.LateUpdate", "probe.OnDisable", "probe.OnDestroy"}));
}

TEST_F(ObjectModelTest, DelayedDestructionUsesScaledTime) {
    Ref<GameObject> ref(engine.CreateGameObject("A"));
    engine.Destroy(ref.get(), 0.5f);
    StepFrames(engine, 29);
    EXPECT_TRUE(ref);
    StepFrames(engine, 2);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectModelTest, TransformsComposeAndReparent) {
    GameObject* a = engine.CreateGameObject("A");
    GameObject* b = engine.CreateGameObject("B", &a->transform());
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    b->transform().SetLocalPosition({0, 0, 1});
    EXPECT_NEAR(b->transform().position().x, 11, 1e-5);
    EXPECT_NEAR(b->transform().position().z, 0, 1e-5);
    b->transform().SetParent(nullptr, true);
    EXPECT_NEAR(b->transform().position().x, 11, 1e-5);
    EXPECT_EQ(b->transform().parent(), nullptr);
    EXPECT_EQ(a->transform().childCount(), 0);
    EXPECT_EQ(engine.scenes().activeScene().rootCount(), 2u);
}

TEST_F(ObjectModelTest, SiblingOrderCanBeChanged) {
    GameObject* p = engine.CreateGameObject("P");
    GameObject* c1 = engine.CreateGameObject("1", &p->transform());
    GameObject* c2 = engine.CreateGameObject("2", &p->transform());
    GameObject* c3 = engine.CreateGameObject("3", &p->transform());
    c3->transform().SetSiblingIndex(0);
    c1->transform().SetAsLastSibling();
    EXPECT_EQ(p->transform().GetChild(0), &c3->transform());
    EXPECT_EQ(p->transform().GetChild(1), &c2->transform());
    EXPECT_EQ(c1->transform().GetSiblingIndex(), 2);
}

TEST_F(ObjectModelTest, TemplatesInstanceWithFieldsAndPaths) {
    data.WriteJson("Game/Thing.json",
                   {{"name", "Thing"},
                    {"tag", "Spawn"},
                    {"layer", 10},
                    {"components", {{{"type", "Probe"}, {"label", "root"}, {"other", "Arm/Hand"}}}},
                    {"children", {{{"name", "Arm"}, {"position", {1, 0, 0}}, {"children", {{{"name", "Hand"}}}}}}}});
    auto tmpl = engine.resources().Load<Template>("Game/Thing");
    ASSERT_TRUE(tmpl);
    GameObject* go = engine.Instantiate(*tmpl);
    ASSERT_TRUE(go);
    auto* probe = go->GetComponent<Probe>();
    EXPECT_EQ(probe->label, "root");
    ASSERT_TRUE(probe->other);
    EXPECT_EQ(probe->other->name(), "Hand");
    EXPECT_EQ(go->layer(), 10);
    EXPECT_TRUE(go->CompareTag("Spawn"));
    EXPECT_EQ(engine.FindGameObjectsWithTag("Spawn").size(), 1u);
    GameObject* copy = engine.Instantiate(*go);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<Probe>()->label, "root");
    EXPECT_NE(copy->GetComponent<Probe>()->other.get(), probe->other.get());
}

TEST_F(ObjectModelTest, BadDataIsAnErrorNamingFileObjectAndKey) {
    struct Case {
        nlohmann::json data;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{{"name", "X"}, {"components", {{{"type", "Nope"}}}}}, "unknown component type \"Nope\""},
        {{{"name", "X"}, {"components", {{{"type", "Probe"}, {"labl", "a"}}}}}, "X: Probe: unknown field \"labl\""},
        {{{"name", "X"}, {"components", {{{"type", "Probe"}, {"label", 3}}}}}, "field \"label\": expected a string"},
        {{{"name", "X"}, {"components", {{{"type", "Probe"}, {"other", "Missing"}}}}}, "no object at path \"Missing\""},
        {{{"name", "X"}, {"position", {1, 2}}}, "\"position\" must be [x, y, z]"},
        {{{"name", "X"}, {"colour", 1}}, "unknown key \"colour\""},
        {{{"name", "X"}, {"children", {{{"template", "Game/None"}}}}}, "no template \"Game/None\""},
        // Found by fuzzing: a name that is no string threw the JSON library's type_error, which no
        // loader catches; a layer beyond 32 bits wrapped into 0 to 31.
        {{{"name", 1}}, "an object's \"name\" must be a string"},
        {{{"name", "X"}, {"children", {{{"name", {1, 2}}}}}}, "X/an object's \"name\" must be a string"},
        {{{"name", "X"}, {"layer", 4294967296LL}}, "X: \"layer\" must be 0 to 31"},
        {{{"name", "X"}, {"layer", 18446744073709551615ULL}}, "X: \"layer\" must be 0 to 31"},
        {{{"name", "X"}, {"layer", -4294967295LL}}, "X: \"layer\" must be 0 to 31"},
        {{{"name", "X"}, {"layer", 3.0}}, "X: \"layer\" must be 0 to 31"},
    };
    for (const Case& c : cases) {
        auto tmpl = Template::FromJson(c.data, "Test/X", "Test/X.json");
        try {
            engine.InstantiateOrThrow(*tmpl);
            ADD_FAILURE() << "no error for " << c.data.dump();
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Test/X.json"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(engine.scenes().activeScene().rootCount(), 0u); // nothing half-built is left
}

TEST_F(ObjectModelTest, ScenesLoadAtTheEndOfTheFrameAndKeptObjectsSurvive) {
    data.WriteJson("Scenes/One.json",
                   {{"objects", {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"label", "a"}}}}}}}});
    data.WriteJson("Scenes/Two.json",
                   {{"objects",
                     {{{"name", "B"}, {"components", {{{"type", "Probe"}, {"label", "b"}, {"other", "C/D"}}}}},
                      {{"name", "C"}, {"children", {{{"name", "D"}}}}}}}});
    ASSERT_TRUE(engine.scenes().LoadScene("One"));
    StepFrames(engine, 1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "One");
    GameObject* kept = engine.CreateGameObject("Kept");
    engine.DontDestroyOnLoad(kept);
    Ref<GameObject> keptRef(kept);
    ASSERT_TRUE(engine.scenes().LoadScene("Two"));
    StepFrames(engine, 1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Two");
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(engine.Find("A"), nullptr);
    ASSERT_NE(engine.Find("B"), nullptr);
    EXPECT_EQ(engine.Find("B")->GetComponent<Probe>()->other->name(), "D");
    EXPECT_FALSE(engine.scenes().LoadScene("Three"));
}

TEST_F(ObjectModelTest, BackgroundLoadHoldsActivationAtNinetyPercent) {
    data.WriteJson("Scenes/Big.json", {{"objects", {{{"name", "Z"}}}}});
    auto op = engine.scenes().LoadSceneAsync("Big");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        engine.Step(1.0f / 60);
        seen.push_back(op->progress());
    }
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    EXPECT_LT(seen.front(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(engine.scenes().activeSceneName(), "Big");
    op->allowSceneActivation = true;
    engine.Step(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine.scenes().activeSceneName(), "Big");
}

TEST_F(ObjectModelTest, AFailingHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    engine.CreateGameObject("T")->AddComponent<Thrower>();
    GameObject* go = engine.CreateGameObject("A");
    go->AddComponent<Probe>();
    g_events.clear();
    StepFrames(engine, 1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"probe.Start", "probe.Update", "probe.LateUpdate"}));
}

} // namespace
