#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::StepFrames;

namespace {

struct Marker : Component {};
struct Other : Component {};

// The queries' answers worked out afresh by walking the loaded scenes.
std::vector<Marker*> WalkMarkers(Engine& engine, bool includeInactive) {
    std::vector<Marker*> out;
    for (Scene* s : engine.loadedScenes()) {
        for (GameObject* r : s->roots()) {
            for (Marker* m : r->GetComponentsInChildren<Marker>(includeInactive)) out.push_back(m);
        }
    }
    return out;
}

GameObject* WalkFind(Engine& engine, const std::function<bool(const GameObject&)>& match) {
    std::function<GameObject*(GameObject&)> in = [&](GameObject& g) -> GameObject* {
        if (!g.activeInHierarchy()) return nullptr;
        if (match(g)) return &g;
        for (Transform* c : g.transform().children()) {
            if (GameObject* f = in(c->gameObject())) return f;
        }
        return nullptr;
    };
    for (Scene* s : engine.loadedScenes()) {
        for (GameObject* r : s->roots()) {
            if (GameObject* f = in(*r)) return f;
        }
    }
    return nullptr;
}

// A - B(Marker) - C(Marker), D(Marker, tag "T") inactive under A, E(Marker) a second root.
class EngineQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        a = engine.CreateGameObject("A");
        b = engine.CreateGameObject("B", &a->transform());
        b->AddComponent<Marker>();
        c = engine.CreateGameObject("C", &b->transform());
        c->AddComponent<Marker>();
        d = engine.CreateGameObject("D", &a->transform());
        d->AddComponent<Marker>();
        d->SetTag("T");
        d->SetActive(false);
        e = engine.CreateGameObject("E");
        e->AddComponent<Marker>();
        StepFrames(engine, 1);
    }

    // Asks every query (so that answers are remembered), then checks them against a walk.
    void ExpectFresh(const std::string& step) {
        for (const bool inactive : {false, true}) {
            EXPECT_EQ(engine.FindObjectsOfType<Marker>(inactive), WalkMarkers(engine, inactive)) << step;
            const auto all = WalkMarkers(engine, inactive);
            EXPECT_EQ(engine.FindObjectOfType<Marker>(inactive), all.empty() ? nullptr : all.front()) << step;
        }
        for (const char* name : {"A", "B", "C", "D", "E", "F", "Renamed"}) {
            EXPECT_EQ(engine.Find(name), WalkFind(engine, [&](const GameObject& g) { return g.name() == name; }))
                << step << ": " << name;
        }
        for (const char* tag : {"T", "Untagged", "U"}) {
            EXPECT_EQ(engine.FindWithTag(tag), WalkFind(engine, [&](const GameObject& g) { return g.tag() == tag; }))
                << step << ": " << tag;
            std::vector<GameObject*> tagged;
            for (Scene* s : engine.loadedScenes()) {
                for (GameObject* r : s->roots()) {
                    std::vector<GameObject*> stack{r};
                    while (!stack.empty()) {
                        GameObject* g = stack.back();
                        stack.pop_back();
                        if (!g->activeInHierarchy()) continue;
                        if (g->tag() == tag) tagged.push_back(g);
                        const auto& children = g->transform().children();
                        for (auto it = children.rbegin(); it != children.rend(); ++it)
                            stack.push_back(&(*it)->gameObject());
                    }
                }
            }
            EXPECT_EQ(engine.FindGameObjectsWithTag(tag), tagged) << step << ": " << tag;
        }
    }

    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* c = nullptr;
    GameObject* d = nullptr;
    GameObject* e = nullptr;
};

TEST_F(EngineQueryTest, RememberedAnswersFollowEveryChangeOfTheHierarchy) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    GameObject* empty = nullptr;
    GameObject* plain = nullptr;
    const std::vector<Case> cases = {
        {"an object deactivated", [&] { b->SetActive(false); }},
        {"an object activated again", [&] { b->SetActive(true); }},
        // An object holding none of a type leaves that type's answer alone, not those below it.
        {"an object holding none deactivated, holders under it", [&] { a->SetActive(false); }},
        {"an object holding none activated, holders under it", [&] { a->SetActive(true); }},
        {"an empty object made", [&] { empty = engine.CreateGameObject("G", &e->transform()); }},
        {"an empty object deactivated", [&] { empty->SetActive(false); }},
        {"a holder added to an inactive object", [&] { empty->AddComponent<Marker>(); }},
        {"that object activated", [&] { empty->SetActive(true); }},
        {"a tree holding none made",
         [&] {
             plain = engine.CreateGameObject("P", &a->transform());
             engine.CreateGameObject("Q", &plain->transform())->AddComponent<Other>();
         }},
        {"a tree holding none reparented", [&] { plain->transform().SetParent(&e->transform()); }},
        {"a tree holding none made a root", [&] { plain->transform().SetParent(nullptr); }},
        {"a tree holding none put back under an object", [&] { plain->transform().SetParent(&b->transform()); }},
        {"a holder deep in a tree, the tree reparented",
         [&] {
             plain->transform().GetChild(0)->gameObject().AddComponent<Marker>();
             ExpectFresh("a holder deep in a tree");
             plain->transform().SetParent(&a->transform(), false);
         }},
        {"that tree made a root", [&] { plain->transform().SetParent(nullptr); }},
        {"an inactive object activated", [&] { d->SetActive(true); }},
        {"a component added", [&] { a->AddComponent<Marker>(); }},
        {"a component of another type added", [&] { c->AddComponent<Other>(); }},
        {"a component destroyed", [&] { engine.Destroy(c->GetComponent<Marker>()); }},
        {"the frame ends", [&] { StepFrames(engine, 1); }},
        {"siblings reordered", [&] { d->transform().SetAsFirstSibling(); }},
        {"roots reordered", [&] { e->transform().SetAsFirstSibling(); }},
        {"an object reparented", [&] { c->transform().SetParent(&e->transform()); }},
        {"an object made a root", [&] { c->transform().SetParent(nullptr); }},
        {"an object renamed", [&] { b->SetName("Renamed"); }},
        {"a second object takes a name", [&] { e->SetName("Renamed"); }},
        {"a tag changed", [&] { d->SetTag("U"); }},
        {"a second object tagged", [&] { c->SetTag("U"); }},
        {"an object made", [&] { engine.CreateGameObject("F", &a->transform())->AddComponent<Marker>(); }},
        {"an object destroyed",
         [&] {
             engine.Destroy(a);
             StepFrames(engine, 1);
         }},
    };
    ExpectFresh("at first");
    for (const Case& k : cases) {
        k.change();
        ExpectFresh(k.what);
    }
}

TEST_F(EngineQueryTest, AnswersFollowSceneChangesAndKeptObjects) {
    data.WriteJson("Scenes/Next.json", {{"objects", {{{"name", "F"}}, {{"name", "A"}}}}});
    engine.DontDestroyOnLoad(e);
    ExpectFresh("kept");
    ASSERT_TRUE(engine.scenes().LoadScene("Next"));
    StepFrames(engine, 1);
    ExpectFresh("loaded");
    ASSERT_NE(engine.Find("E"), nullptr);
    EXPECT_EQ(engine.FindObjectsOfType<Marker>().size(), 1u);
}

TEST_F(EngineQueryTest, AnAnswerIsRememberedWhileNothingChanges) {
    const auto version = engine.hierarchyVersion();
    for (int i = 0; i < 3; ++i) {
        b->transform().SetPosition({1.0f * i, 0, 0}); // moving is no change of the hierarchy
        StepFrames(engine, 1);
        EXPECT_EQ(engine.FindObjectsOfType<Marker>().size(), 3u);
        EXPECT_EQ(engine.Find("C"), c);
    }
    EXPECT_EQ(engine.hierarchyVersion(), version);
}

} // namespace
