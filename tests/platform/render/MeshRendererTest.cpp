#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

class MeshRendererTest : public ::testing::Test {
protected:
    GameObject* Build(const nlohmann::json& components) {
        return engine.InstantiateOrThrow(
            *Template::FromJson({{"name", "Thing"}, {"components", components}}, "Test/Thing", "Test/Thing.json"));
    }
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
};

TEST_F(MeshRendererTest, LoadsEveryShapeByName) {
    const std::vector<MeshRenderer::PrimitiveType> all = {
        MeshRenderer::PrimitiveType::Box,     MeshRenderer::PrimitiveType::Sphere,
        MeshRenderer::PrimitiveType::Capsule, MeshRenderer::PrimitiveType::Cylinder,
        MeshRenderer::PrimitiveType::Plane,   MeshRenderer::PrimitiveType::Quad};
    for (auto type : all) {
        GameObject* go = Build({{{"type", "MeshRenderer"}, {"mesh", std::string(MeshRenderer::NameOf(type))}}});
        EXPECT_EQ(go->GetComponent<MeshRenderer>()->mesh, type) << MeshRenderer::NameOf(type);
    }
}

TEST_F(MeshRendererTest, DefaultsAndFields) {
    auto* plain = Build({{{"type", "MeshRenderer"}}})->GetComponent<MeshRenderer>();
    EXPECT_EQ(plain->mesh, MeshRenderer::PrimitiveType::Box);
    EXPECT_EQ(plain->material().color, Color::white());
    EXPECT_FALSE(plain->emissive);
    EXPECT_TRUE(plain->castShadows);
    EXPECT_TRUE(plain->material().texture.empty());

    auto* lamp = Build({{{"type", "MeshRenderer"},
                         {"mesh", "Sphere"},
                         {"color", {1, 0.5, 0, 0.5}},
                         {"emissive", true},
                         {"castShadows", false},
                         {"texture", "Textures/Surfaces/Brick"}}})
                     ->GetComponent<MeshRenderer>();
    EXPECT_EQ(lamp->material().color, (Color{1, 0.5f, 0, 0.5f}));
    EXPECT_EQ(lamp->material().texture, "Textures/Surfaces/Brick");
    EXPECT_TRUE(lamp->emissive);
    EXPECT_FALSE(lamp->castShadows);
}

TEST_F(MeshRendererTest, EachRendererHasItsOwnMaterial) {
    GameObject* barrel = Build({{{"type", "MeshRenderer"}, {"mesh", "Cylinder"}, {"color", "#808080"}}});
    GameObject* other = engine.Instantiate(*barrel);
    barrel->GetComponent<MeshRenderer>()->material().color = Color::red();
    EXPECT_EQ(barrel->GetComponent<MeshRenderer>()->material().color, Color::red());
    EXPECT_NEAR(other->GetComponent<MeshRenderer>()->material().color.r, 128 / 255.0f, 1e-6);
}

TEST_F(MeshRendererTest, BadFieldsAreReportedByName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"type": "MeshRenderer", "mesh": "Cube"})", "mesh"},
        {R"({"type": "MeshRenderer", "color": "red"})", "color"},
        {R"({"type": "MeshRenderer", "emissive": 1})", "emissive"},
        {R"({"type": "MeshRenderer", "texture": 3})", "texture"},
        {R"({"type": "MeshRenderer", "colour": [1, 0, 0]})", "colour"},
    };
    for (const auto& [comp, key] : cases) {
        try {
            Build(nlohmann::json::array({nlohmann::json::parse(comp)}));
            ADD_FAILURE() << "accepted " << comp;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Test/Thing.json"), std::string::npos) << e.what();
        }
    }
}

} // namespace
