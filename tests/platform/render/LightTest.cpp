#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"
#include "platform/render/Light.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

class LightTest : public ::testing::Test {
protected:
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
};

TEST_F(LightTest, LightLoadsAndShinesAlongItsForward) {
    GameObject* sun = engine.InstantiateOrThrow(*Template::FromJson(
        {{"name", "Sun"},
         {"rotation", {90, 0, 0}},
         {"components",
          {{{"type", "Light"}, {"color", "#FFF0E0"}, {"intensity", 1.2}, {"ambientColor", {0.2, 0.2, 0.3}}}}}},
        "Test/Sun"));
    auto* light = sun->GetComponent<Light>();
    EXPECT_FLOAT_EQ(light->intensity, 1.2f);
    EXPECT_NEAR(light->ambientColor.b, 0.3f, 1e-6);
    EXPECT_NEAR(light->direction().y, -1, 1e-5); // pitched 90 degrees: straight down
}

TEST_F(LightTest, AtmosphereIsUnsetUntilGivenThenLoads) {
    auto* plain = engine.CreateGameObject("Plain")->AddComponent<Light>();
    EXPECT_EQ(plain->atmosphere.skyColor.a, 0); // a front end keeps its own sky and ground
    EXPECT_EQ(plain->atmosphere.groundColor.a, 0);
    EXPECT_EQ(plain->atmosphere.fogEnd, 0);
    EXPECT_EQ(plain->atmosphere.exposure, 1);

    GameObject* sun = engine.InstantiateOrThrow(*Template::FromJson({{"name", "Sun"},
                                                                     {"components",
                                                                      {{{"type", "Light"},
                                                                        {"groundColor", "#8E7250"},
                                                                        {"skyColor", "#5B8CC6"},
                                                                        {"horizonColor", "#E9C89C"},
                                                                        {"fogStart", 60},
                                                                        {"fogEnd", 420},
                                                                        {"exposure", 0.8}}}}},
                                                                    "Test/Sun"));
    const Light::Atmosphere& a = sun->GetComponent<Light>()->atmosphere;
    EXPECT_NEAR(a.groundColor.r, 0x8E / 255.0f, 1e-6);
    EXPECT_NEAR(a.skyColor.b, 0xC6 / 255.0f, 1e-6);
    EXPECT_EQ(a.horizonColor.a, 1);
    EXPECT_FLOAT_EQ(a.fogStart, 60);
    EXPECT_FLOAT_EQ(a.fogEnd, 420);
    EXPECT_FLOAT_EQ(a.exposure, 0.8f);
}

TEST_F(LightTest, MainLightIsTheBrightestActiveOne) {
    EXPECT_EQ(Light::main(), nullptr);
    auto* dim = engine.CreateGameObject("Dim")->AddComponent<Light>();
    dim->intensity = 0.5f;
    auto* bright = engine.CreateGameObject("Bright")->AddComponent<Light>();
    bright->intensity = 2;
    auto* alsoBright = engine.CreateGameObject("AlsoBright")->AddComponent<Light>();
    alsoBright->intensity = 2;
    EXPECT_EQ(Light::main(), bright);
    bright->gameObject().SetActive(false);
    EXPECT_EQ(Light::main(), alsoBright);
    alsoBright->SetEnabled(false);
    EXPECT_EQ(Light::main(), dim);
}

TEST_F(LightTest, BadFieldsAreReportedByName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"type": "Light", "intensity": -1})", "intensity"},
        {R"({"type": "Light", "lightType": "Point"})", "lightType"},
        {R"({"type": "Light", "color": [1, 1]})", "color"},
        {R"({"type": "Light", "fogEnd": -5})", "fogEnd"},
        {R"({"type": "Light", "exposure": -1})", "exposure"},
        {R"({"type": "Light", "skyColor": "blue"})", "skyColor"},
    };
    for (const auto& [comp, key] : cases) {
        try {
            engine.InstantiateOrThrow(*Template::FromJson(
                {{"name", "Sun"}, {"components", {nlohmann::json::parse(comp)}}}, "Test/Sun", "Test/Sun.json"));
            ADD_FAILURE() << "accepted " << comp;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Test/Sun.json"), std::string::npos) << e.what();
        }
    }
}

} // namespace
