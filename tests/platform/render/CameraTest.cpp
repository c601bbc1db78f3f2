#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

class CameraTest : public ::testing::Test {
protected:
    GameObject* Build(const nlohmann::json& data) {
        return engine.InstantiateOrThrow(*Template::FromJson(data, "Test/Object", "Test/Object.json"));
    }
    Camera* AddCamera(const std::string& name, float depth) {
        GameObject* go = engine.CreateGameObject(name);
        auto* c = go->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
};

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    struct Case {
        int mask;
        int layer;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {-1, 0, true},
        {-1, 31, true},
        {0, 0, false},
        {1 << 8, 8, true},
        {1 << 8, 9, false},
        {~(1 << 8), 8, false},
        {~(1 << 8), 0, true},
        {1 << 31, 31, true},
        {static_cast<int>(0x953fffebu), 2, false},
        {static_cast<int>(0x953fffebu), 3, true},
        {-1, 32, false},
        {-1, -1, false},
    };
    GameObject* go = engine.CreateGameObject("Cam");
    auto* cam = go->AddComponent<Camera>();
    for (const auto& c : cases) {
        cam->cullingMask = c.mask;
        EXPECT_EQ(cam->DrawsLayer(c.layer), c.drawn)
            << "mask " << std::hex << c.mask << " layer " << std::dec << c.layer;
    }
    GameObject* thing = engine.CreateGameObject("Thing");
    thing->SetLayer(8);
    cam->cullingMask = ~(1 << 8);
    EXPECT_FALSE(cam->Draws(*thing));
    thing->SetLayer(0);
    EXPECT_TRUE(cam->Draws(*thing));
}

TEST_F(CameraTest, AllCamerasDrawTexturesFirstThenByDepth) {
    Camera* front = AddCamera("Front", 1);
    Camera* back = AddCamera("Back", -1);
    Camera* preview = AddCamera("Preview", 5);
    preview->targetTexture = std::make_shared<RenderTexture>(64, 64);
    Camera* sameDepth = AddCamera("SameDepth", 1);
    Camera* off = AddCamera("Off", 0);
    off->SetEnabled(false);
    Camera* hidden = AddCamera("Hidden", 0);
    hidden->gameObject().SetActive(false);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{preview, back, front, sameDepth}));
}

TEST_F(CameraTest, MainIsTheActiveCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = AddCamera("Other", 0);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* main = AddCamera("Main", 0);
    main->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)other;
}

TEST_F(CameraTest, LoadsFieldsAndTargetTexture) {
    GameObject* go = Build({{"name", "Cam"},
                            {"components",
                             {{{"type", "Camera"},
                               {"fieldOfView", 40},
                               {"nearClipPlane", 0.3},
                               {"farClipPlane", 500},
                               {"depth", 2},
                               {"cullingMask", "0x00000100"},
                               {"clearFlags", "Depth"},
                               {"backgroundColor", "#102030"},
                               {"targetTexture", {{"width", 256}, {"height", 128}}}}}}});
    auto* cam = go->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.3f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 500);
    EXPECT_EQ(cam->cullingMask, 0x100);
    EXPECT_EQ(cam->clearFlags, Camera::ClearFlags::Depth);
    EXPECT_NEAR(cam->backgroundColor.g, 32 / 255.0f, 1e-6);
    ASSERT_TRUE(cam->targetTexture);
    EXPECT_EQ(cam->targetTexture->width(), 256);
    EXPECT_EQ(cam->targetTexture->height(), 128);
    // Each camera built from data gets a picture of its own.
    GameObject* copy = engine.Instantiate(*go);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetComponent<Camera>()->targetTexture, cam->targetTexture);
}

TEST_F(CameraTest, BadFieldsAreReportedByName) {
    struct Case {
        nlohmann::json fields;
        std::string mentions;
    };
    const std::vector<Case> cases = {
        {{{"nearClipPlane", 0}}, "nearClipPlane"},
        {{{"nearClipPlane", 10}, {"farClipPlane", 5}}, "farClipPlane"},
        {{{"fieldOfView", 180}}, "fieldOfView"},
        {{{"clearFlags", "Sky"}}, "clearFlags"},
        {{{"targetTexture", {{"width", 0}, {"height", 64}}}}, "targetTexture"},
        {{{"targetTexture", {{"width", 64}}}}, "targetTexture"},
        {{{"targetTexture", {{"width", 64}, {"height", 64}, {"depth", 24}}}}, "targetTexture"},
        {{{"targetTexture", 64}}, "targetTexture"},
    };
    for (const auto& c : cases) {
        nlohmann::json comp = c.fields;
        comp["type"] = "Camera";
        try {
            Build({{"name", "Cam"}, {"components", {comp}}});
            ADD_FAILURE() << "accepted " << c.fields.dump();
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
            EXPECT_NE(what.find("Test/Object.json"), std::string::npos) << what;
        }
    }
}

} // namespace
