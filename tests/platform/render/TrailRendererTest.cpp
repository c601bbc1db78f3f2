#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"
#include "platform/render/TrailRenderer.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::StepFrames;

namespace {

class TrailRendererTest : public ::testing::Test {
protected:
    TrailRenderer* MakeTrail() {
        auto* t = engine.CreateGameObject("Bullet")->AddComponent<TrailRenderer>();
        t->time = 0.1f;
        t->minVertexDistance = 0.5f;
        return t;
    }
    // Moves the object by `step` along X each frame, as a bullet's Update would.
    void Fly(TrailRenderer* t, float step, int frames) {
        for (int i = 0; i < frames; ++i) {
            t->transform().Translate({step, 0, 0});
            engine.Step(testing_support::kFrame);
        }
    }
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
};

TEST_F(TrailRendererTest, KeepsPointsAsTheObjectMovesAndDropsOldOnes) {
    TrailRenderer* t = MakeTrail();
    Fly(t, 1, 3);
    ASSERT_EQ(t->points().size(), 3u);
    EXPECT_EQ(t->points().front().position, (Vector3{1, 0, 0}));
    EXPECT_EQ(t->points().back().position, (Vector3{3, 0, 0}));
    Fly(t, 1, 10);
    // 0.1 s of points at 60 frames a second.
    EXPECT_LE(t->points().size(), 7u);
    EXPECT_GE(t->points().size(), 5u);
    EXPECT_EQ(t->points().back().position, (Vector3{13, 0, 0}));
    for (const TrailPoint& p : t->points()) EXPECT_LT(engine.time().time - p.time, t->time);
}

TEST_F(TrailRendererTest, SmallMovesAddNoPointsButTheHeadFollows) {
    TrailRenderer* t = MakeTrail();
    t->time = 10;
    Fly(t, 0.1f, 4);
    EXPECT_EQ(t->points().size(), 1u);
    const auto path = t->path();
    ASSERT_EQ(path.size(), 2u);
    EXPECT_NEAR(path.back().position.x, 0.4f, 1e-5);
    Fly(t, 0.5f, 1);
    EXPECT_EQ(t->points().size(), 2u);
}

TEST_F(TrailRendererTest, NotEmittingKeepsNoNewPointsAndTheTrailRunsOut) {
    TrailRenderer* t = MakeTrail();
    Fly(t, 1, 3);
    t->emitting = false;
    Fly(t, 1, 2);
    EXPECT_EQ(t->path().size(), t->points().size());
    EXPECT_EQ(t->points().back().position, (Vector3{3, 0, 0}));
    Fly(t, 1, 10);
    EXPECT_TRUE(t->points().empty());
    EXPECT_TRUE(t->path().empty());
}

TEST_F(TrailRendererTest, FadesWithAgeAndStartsAfreshWhenEnabled) {
    TrailRenderer* t = MakeTrail();
    t->color = {1, 1, 0, 0.8f};
    Fly(t, 1, 3);
    const double now = engine.time().time;
    EXPECT_FLOAT_EQ(t->ColorAt(now).a, 0.8f);
    EXPECT_NEAR(t->ColorAt(now - 0.05).a, 0.4f, 1e-5);
    EXPECT_FLOAT_EQ(t->ColorAt(now - 1).a, 0);
    EXPECT_FLOAT_EQ(t->ColorAt(now - 1).g, 1);
    // Back from a pool somewhere else: no streak from the old place.
    t->gameObject().SetActive(false);
    t->transform().SetPosition({100, 0, 0});
    t->gameObject().SetActive(true);
    EXPECT_TRUE(t->points().empty());
    StepFrames(engine, 1);
    ASSERT_EQ(t->points().size(), 1u);
    EXPECT_EQ(t->points().front().position, (Vector3{100, 0, 0}));
}

TEST_F(TrailRendererTest, LoadsFieldsAndRejectsBadOnes) {
    GameObject* go = engine.InstantiateOrThrow(*Template::FromJson(
        nlohmann::json::parse(R"({"name": "Tracer", "components": [{"type": "TrailRenderer", "time": 0.05,
            "width": 0.02, "color": "#FFE0A0C0", "minVertexDistance": 0.2, "emitting": false}]})"),
        "Test/Tracer"));
    auto* t = go->GetComponent<TrailRenderer>();
    EXPECT_FLOAT_EQ(t->time, 0.05f);
    EXPECT_FLOAT_EQ(t->width, 0.02f);
    EXPECT_NEAR(t->color.a, 0xC0 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(t->minVertexDistance, 0.2f);
    EXPECT_FALSE(t->emitting);
    for (const std::string field :
         {R"("time": -1)", R"("width": -0.1)", R"("minVertexDistance": -1)", R"("emit": true)"}) {
        const auto doc =
            nlohmann::json::parse(R"({"name": "Bad", "components": [{"type": "TrailRenderer", )" + field + "}]}");
        EXPECT_THROW(engine.InstantiateOrThrow(*Template::FromJson(doc, "Test/Bad")), DataError) << field;
    }
}

} // namespace
