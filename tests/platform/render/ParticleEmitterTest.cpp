#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/object/DataError.h"
#include "platform/render/ParticleEmitter.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::kFrame;
using testing_support::StepFrames;
using testing_support::StepSeconds;

namespace {

class ParticleEmitterTest : public ::testing::Test {
protected:
    // An emitter that does not play by itself, with no particles from the rate unless asked.
    ParticleEmitter* MakeEmitter() {
        GameObject* go = engine.CreateGameObject("Effect");
        auto* e = go->AddComponent<ParticleEmitter>();
        e->Stop();
        e->rate = 0;
        return e;
    }
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 7}};
};

TEST_F(ParticleEmitterTest, PlayBurstsAtOnceAndEmitsAtItsRate) {
    ParticleEmitter* e = MakeEmitter();
    e->burstCount = 5;
    e->rate = 30;
    e->lifetime = 10;
    e->looping = false;
    e->duration = 2;
    e->Play();
    EXPECT_TRUE(e->isPlaying());
    EXPECT_EQ(e->particles().size(), 5u);
    StepSeconds(engine, 1);
    EXPECT_NEAR(static_cast<int>(e->particles().size()), 5 + 30, 1);
    StepSeconds(engine, 1.5);
    // The cycle ended at 2 s: 60 from the rate, then nothing more.
    EXPECT_FALSE(e->isPlaying());
    EXPECT_NEAR(static_cast<int>(e->particles().size()), 5 + 60, 1);
    EXPECT_TRUE(e->isAlive());
}

TEST_F(ParticleEmitterTest, LoopingRepeatsTheBurstEachCycle) {
    ParticleEmitter* e = MakeEmitter();
    e->burstCount = 3;
    e->lifetime = 100;
    e->duration = 0.5f;
    e->looping = true;
    e->Play();
    StepSeconds(engine, 2.1);
    EXPECT_TRUE(e->isPlaying());
    EXPECT_EQ(e->particles().size(), 3u * 5); // at 0, 0.5, 1, 1.5 and 2 s
}

TEST_F(ParticleEmitterTest, StopEndsEmissionButParticlesLiveOutTheirLifetime) {
    ParticleEmitter* e = MakeEmitter();
    e->burstCount = 4;
    e->rate = 60;
    e->lifetime = 0.5f;
    e->Play();
    StepFrames(engine, 10);
    e->Stop();
    const size_t atStop = e->particles().size();
    StepFrames(engine, 1);
    EXPECT_FALSE(e->isPlaying());
    EXPECT_LE(e->particles().size(), atStop);
    EXPECT_GT(e->particles().size(), 0u);
    StepSeconds(engine, 0.5);
    EXPECT_TRUE(e->particles().empty());
    EXPECT_FALSE(e->isAlive());
}

TEST_F(ParticleEmitterTest, ParticlesAgeMoveAndFall) {
    ParticleEmitter* e = MakeEmitter();
    e->transform().SetPosition({1, 2, 3});
    e->spreadAngle = 0;
    e->startSpeed = 10;
    e->gravity = 9.81f;
    e->lifetime = 2;
    e->Emit(1);
    ASSERT_EQ(e->particles().size(), 1u);
    EXPECT_EQ(e->particles()[0].position, (Vector3{1, 2, 3}));
    StepFrames(engine, 30);
    const Particle& p = e->particles()[0];
    EXPECT_NEAR(p.age, 0.5f, 1e-4);
    EXPECT_NEAR(p.position.z, 3 + 10 * 0.5f, 1e-3); // straight along the object's forward
    EXPECT_NEAR(p.position.x, 1, 1e-4);
    EXPECT_LT(p.position.y, 2 - 0.5f * 9.81f * 0.25f + 0.1f); // fallen about g t^2 / 2
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3);
}

TEST_F(ParticleEmitterTest, DirectionsStayInsideTheCone) {
    struct Case {
        float spread;
        Vector3 euler;
    };
    const std::vector<Case> cases = {{0, {0, 0, 0}}, {10, {0, 90, 0}}, {45, {-90, 0, 0}}, {90, {30, 45, 0}}, {180, {}}};
    for (const auto& c : cases) {
        ParticleEmitter* e = MakeEmitter();
        e->transform().SetEulerAngles(c.euler);
        e->spreadAngle = c.spread;
        e->startSpeed = 3;
        e->Emit(200);
        const Vector3 forward = e->transform().forward();
        float widest = 0;
        for (const Particle& p : e->particles()) {
            EXPECT_NEAR(p.velocity.magnitude(), 3, 1e-4);
            widest = std::max(widest, Vector3::Angle(forward, p.velocity));
        }
        EXPECT_LE(widest, c.spread + 0.1f) << "spread " << c.spread;
        if (c.spread >= 10) {
            EXPECT_GT(widest, c.spread * 0.8f) << "spread " << c.spread;
        }
    }
}

TEST_F(ParticleEmitterTest, EmissionStopsAtMaxParticles) {
    ParticleEmitter* e = MakeEmitter();
    e->maxParticles = 20;
    e->burstCount = 15;
    e->rate = 600;
    e->lifetime = 10;
    e->Play();
    StepFrames(engine, 30);
    EXPECT_EQ(e->particles().size(), 20u);
    e->Emit(5);
    EXPECT_EQ(e->particles().size(), 20u);
}

TEST_F(ParticleEmitterTest, ColourFadesOverLife) {
    ParticleEmitter* e = MakeEmitter();
    e->startColor = {1, 0, 0, 1};
    e->endColor = {0, 0, 1, 0};
    Particle p;
    p.lifetime = 2;
    struct Case {
        float age;
        Color expected;
    };
    for (const auto& c :
         std::vector<Case>{{0, {1, 0, 0, 1}}, {1, {0.5f, 0, 0.5f, 0.5f}}, {2, {0, 0, 1, 0}}, {5, {0, 0, 1, 0}}}) {
        p.age = c.age;
        const Color got = e->ColorAt(p);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5) << "age " << c.age;
        EXPECT_NEAR(got.b, c.expected.b, 1e-5) << "age " << c.age;
        EXPECT_NEAR(got.a, c.expected.a, 1e-5) << "age " << c.age;
    }
}

TEST_F(ParticleEmitterTest, PlayOnAwakeAndDisableClears) {
    GameObject* go = engine.CreateGameObject("Effect");
    go->SetActive(false);
    auto* e = go->AddComponent<ParticleEmitter>();
    e->burstCount = 8;
    e->lifetime = 5;
    go->SetActive(true);
    EXPECT_TRUE(e->isPlaying());
    EXPECT_EQ(e->particles().size(), 8u);
    go->SetActive(false);
    EXPECT_FALSE(e->isPlaying());
    EXPECT_TRUE(e->particles().empty());
    // Taken again from a pool: plays afresh.
    go->SetActive(true);
    EXPECT_EQ(e->particles().size(), 8u);

    GameObject* quiet = engine.CreateGameObject("Quiet");
    quiet->SetActive(false);
    auto* q = quiet->AddComponent<ParticleEmitter>();
    q->playOnAwake = false;
    quiet->SetActive(true);
    StepFrames(engine, 10);
    EXPECT_FALSE(q->isPlaying());
    EXPECT_TRUE(q->particles().empty());
}

TEST_F(ParticleEmitterTest, PausedTimeFreezesTheEffect) {
    ParticleEmitter* e = MakeEmitter();
    e->rate = 60;
    e->lifetime = 1;
    e->Play();
    StepFrames(engine, 5);
    const auto before = e->particles();
    engine.time().timeScale = 0;
    StepFrames(engine, 30);
    ASSERT_EQ(e->particles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(e->particles()[i].position, before[i].position);
}

TEST_F(ParticleEmitterTest, ALongFrameDoesNotHang) {
    ParticleEmitter* e = MakeEmitter();
    e->duration = 0.001f;
    e->burstCount = 1;
    e->lifetime = 1e6f;
    e->maxParticles = 100000;
    e->Play();
    engine.Step(1e6f);
    EXPECT_TRUE(e->isPlaying());
    EXPECT_LE(e->particles().size(), 100u);
}

// Same seed, same effect: headless runs and replays depend on it.
TEST(ParticleEmitterReplayTest, SameSeedGivesTheSameParticles) {
    auto run = [](std::uint64_t seed) {
        testing_support::TempFolder data;
        Engine engine{Engine::Options{data.root(), seed}};
        auto* e = engine.CreateGameObject("Effect")->AddComponent<ParticleEmitter>();
        e->spreadAngle = 60;
        e->rate = 50;
        StepFrames(engine, 40);
        std::vector<Vector3> out;
        for (const Particle& p : e->particles()) out.push_back(p.position);
        return out;
    };
    const auto a = run(3);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, run(3));
    EXPECT_NE(a, run(4));
}

TEST_F(ParticleEmitterTest, LoadsFieldsAndRejectsBadOnes) {
    GameObject* go = engine.InstantiateOrThrow(
        *Template::FromJson(nlohmann::json::parse(R"({"name": "Sparks", "components": [{"type": "ParticleEmitter",
            "burstCount": 12, "rate": 0, "duration": 0.3, "looping": false, "playOnAwake": false,
            "maxParticles": 50, "lifetime": 0.4, "startSpeed": 8, "spreadAngle": 40, "startSize": 0.05,
            "startColor": "#FFD080", "endColor": [1, 0.2, 0, 0], "gravity": 4}]})"),
                            "Test/Sparks", "Test/Sparks.json"));
    auto* e = go->GetComponent<ParticleEmitter>();
    EXPECT_EQ(e->burstCount, 12);
    EXPECT_FLOAT_EQ(e->duration, 0.3f);
    EXPECT_FALSE(e->looping);
    EXPECT_FALSE(e->isPlaying());
    EXPECT_EQ(e->maxParticles, 50);
    EXPECT_FLOAT_EQ(e->spreadAngle, 40);
    EXPECT_FLOAT_EQ(e->gravity, 4);
    EXPECT_FLOAT_EQ(e->endColor.g, 0.2f);

    const std::vector<std::pair<std::string, std::string>> bad = {
        {R"("burstCount": -1)", "burstCount"},      {R"("rate": -5)", "rate"},
        {R"("duration": 0)", "duration"},           {R"("lifetime": -1)", "lifetime"},
        {R"("spreadAngle": 200)", "spreadAngle"},   {R"("looping": "yes")", "looping"},
        {R"("maxParticles": 1.5)", "maxParticles"}, {R"("speed": 3)", "speed"},
    };
    for (const auto& [field, key] : bad) {
        const auto doc =
            nlohmann::json::parse(R"({"name": "Bad", "components": [{"type": "ParticleEmitter", )" + field + "}]}");
        try {
            engine.InstantiateOrThrow(*Template::FromJson(doc, "Test/Bad", "Test/Bad.json"));
            ADD_FAILURE() << "accepted " << field;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Test/Bad.json"), std::string::npos) << e.what();
        }
    }
}

} // namespace
