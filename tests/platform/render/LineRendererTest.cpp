#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"
#include "platform/render/LineRenderer.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

class LineRendererTest : public ::testing::Test {
protected:
    GameObject* Build(const std::string& fields) {
        const auto doc = nlohmann::json::parse(R"({"name": "Line", "position": [10, 0, 0], "rotation": [0, 90, 0],
            "components": [{"type": "LineRenderer")" +
                                               fields + "}]}");
        return engine.InstantiateOrThrow(*Template::FromJson(doc, "Test/Line", "Test/Line.json"));
    }
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
};

TEST_F(LineRendererTest, PointsInWorldOrObjectSpace) {
    auto* world =
        Build(R"(, "points": [[0, 0, 0], [0, 1, 2]], "width": 0.2, "color": [0, 1, 0])")->GetComponent<LineRenderer>();
    EXPECT_EQ(world->positionCount(), 2);
    EXPECT_EQ(world->WorldPoints(), (std::vector<Vector3>{{0, 0, 0}, {0, 1, 2}}));
    EXPECT_FLOAT_EQ(world->width, 0.2f);
    EXPECT_EQ(world->color, Color::green());

    auto* local = Build(R"(, "points": [[0, 0, 0], [0, 0, 1]], "useWorldSpace": false)")->GetComponent<LineRenderer>();
    const auto pts = local->WorldPoints();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_NEAR(pts[0].x, 10, 1e-5);
    EXPECT_NEAR(pts[1].x, 11, 1e-5); // the object's forward is +X after turning 90 degrees
    EXPECT_NEAR(pts[1].z, 0, 1e-5);

    auto* empty = Build("")->GetComponent<LineRenderer>();
    EXPECT_TRUE(empty->WorldPoints().empty());
}

TEST_F(LineRendererTest, BadPointsAreReportedByName) {
    for (const std::string fields : {R"(, "points": [[0, 0]])", R"(, "points": [0, 0, 0])", R"(, "points": {"a": 1})",
                                     R"(, "points": [[0, 0, "x"]])", R"(, "width": -1)"}) {
        try {
            Build(fields);
            ADD_FAILURE() << "accepted " << fields;
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Test/Line.json"), std::string::npos) << what;
            EXPECT_TRUE(what.find("points") != std::string::npos || what.find("width") != std::string::npos) << what;
        }
    }
}

} // namespace
