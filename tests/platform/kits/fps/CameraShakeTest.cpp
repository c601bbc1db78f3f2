#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kits/fps/CameraShake.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::StepFrames;

namespace {

class CameraShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = engine.CreateGameObject("Player");
        camera = engine.CreateGameObject("Camera", &player->transform());
        camera->transform().SetLocalPosition(rest);
        shake = camera->AddComponent<CameraShake>();
    }
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 7}};
    const Vector3 rest{0, 1.6f, 0};
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, ShakesAroundTheRestAndSettlesBack) {
    StepFrames(engine, 1);
    shake->Shake(0.5f);
    float largest = 0;
    for (int i = 0; i < 10; ++i) {
        StepFrames(engine, 1);
        const float off = Vector3::Distance(camera->transform().localPosition(), rest);
        largest = std::max(largest, off);
        EXPECT_LE(off, 0.5f * shake->positionAmplitude * 1.8f); // within the box of the amplitude
    }
    EXPECT_GT(largest, 0.005f);
    StepFrames(engine, 120);
    EXPECT_FALSE(shake->isShaking());
    EXPECT_LT(Vector3::Distance(camera->transform().localPosition(), rest), 1e-5f);
    EXPECT_LT(Quaternion::Angle(camera->transform().localRotation(), Quaternion::identity()), 0.01f);
}

TEST_F(CameraShakeTest, StrengthAddsUpToTheCapAndDecays) {
    shake->Shake(0.3f);
    shake->Shake(0.5f);
    EXPECT_FLOAT_EQ(shake->strength(), 0.8f);
    shake->Shake(0.9f);
    EXPECT_FLOAT_EQ(shake->strength(), 1.0f);
    shake->Shake(-1);
    EXPECT_FLOAT_EQ(shake->strength(), 1.0f);
    float before = shake->strength();
    for (int i = 0; i < 5; ++i) {
        StepFrames(engine, 1);
        EXPECT_LT(shake->strength(), before);
        before = shake->strength();
    }
}

// A head bob that places the camera every frame.
struct Bob : Component {
    float t = 0;
    void Update() override {
        t += engine().time().deltaTime;
        transform().SetLocalPosition({0.2f, 1.6f + 0.05f * std::sin(t * 8), 0});
    }
};

TEST_F(CameraShakeTest, KeepsWhatOthersDoToTheCamera) {
    Bob* bob = camera->AddComponent<Bob>();
    shake->Shake(1);
    for (int i = 0; i < 200; ++i) {
        StepFrames(engine, 1);
        const Vector3 bobbed{0.2f, 1.6f + 0.05f * std::sin(bob->t * 8), 0};
        EXPECT_LE(Vector3::Distance(camera->transform().localPosition(), bobbed), 1.8f * shake->positionAmplitude);
        if (!shake->isShaking()) {
            EXPECT_LT(Vector3::Distance(camera->transform().localPosition(), bobbed), 1e-5f) << "frame " << i;
        }
    }
    EXPECT_FALSE(shake->isShaking());
}

TEST_F(CameraShakeTest, SameSeedSameShake) {
    auto run = [](std::uint64_t seed) {
        testing_support::TempFolder d;
        Engine e{Engine::Options{d.root(), seed}};
        GameObject* cam = e.CreateGameObject("Camera");
        cam->AddComponent<CameraShake>()->Shake(0.5f);
        std::vector<float> xs;
        for (int i = 0; i < 5; ++i) {
            e.Step(testing_support::kFrame);
            xs.push_back(cam->transform().localPosition().x);
        }
        return xs;
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
}

} // namespace
