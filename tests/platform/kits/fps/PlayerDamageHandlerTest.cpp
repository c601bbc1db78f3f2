#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kits/KitComponents.h"
#include "platform/kits/fps/PlayerDamageHandler.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/object/DataError.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

class PlayerDamageHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterKitComponents(engine.registry());
        player = engine.CreateGameObject("Player");
        hub = player->AddComponent<PlayerEventHub>();
        damage = player->AddComponent<PlayerDamageHandler>();
        hub->dead.onStart.Add([this] { ++deaths; });
        damage->onDamaged.Add([this](float d) { hurts.push_back(d); });
    }
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    GameObject* player = nullptr;
    PlayerEventHub* hub = nullptr;
    PlayerDamageHandler* damage = nullptr;
    int deaths = 0;
    std::vector<float> hurts;
};

TEST_F(PlayerDamageHandlerTest, DamageLowersHealthUntilDeath) {
    struct Case {
        std::vector<float> hits;
        float health;
        bool dead;
        int flashes;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {{10}, 90, false, 1},
        {{30, 30, 39.5f}, 0.5f, false, 3},
        {{100}, 0, true, 1},
        {{250}, 0, true, 1},            // never below 0
        {{60, 60, 5}, 0, true, 2},      // the hit after death is ignored
        {{-20, nan, 0}, 100, false, 1}, // healing and nonsense are ignored; a zero hit still flashes
    };
    for (const Case& c : cases) {
        hub->dead.ForceStop();
        damage->SetCurrentHealth(100);
        deaths = 0;
        hurts.clear();
        for (float h : c.hits) damage->Damage(h);
        EXPECT_FLOAT_EQ(damage->currentHealth(), c.health);
        EXPECT_FLOAT_EQ(hub->health.Get(), c.health);
        EXPECT_EQ(damage->isDead(), c.dead);
        EXPECT_EQ(deaths, c.dead ? 1 : 0);
        EXPECT_EQ(static_cast<int>(hurts.size()), c.flashes);
    }
}

TEST_F(PlayerDamageHandlerTest, RevivalDecisionHoldsDeathUntilAnswered) {
    std::function<void(bool)> answer;
    int asked = 0;
    damage->revivalDecision = [&](std::function<void(bool)> a) {
        ++asked;
        answer = std::move(a);
    };
    damage->Damage(100);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(damage->isRevivalPending());
    EXPECT_FALSE(damage->isDead());
    damage->Damage(10); // ignored while the offer is open
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(hurts.size(), 1u);

    answer(true);
    EXPECT_FALSE(damage->isRevivalPending());
    EXPECT_FALSE(damage->isDead());
    EXPECT_FLOAT_EQ(damage->currentHealth(), 100); // back to full: a revived player can die again
    answer(false);                                 // an answer used twice changes nothing
    EXPECT_FALSE(damage->isDead());

    damage->Damage(100);
    EXPECT_EQ(asked, 2);
    answer(false);
    EXPECT_TRUE(damage->isDead());
    EXPECT_EQ(deaths, 1);
}

TEST_F(PlayerDamageHandlerTest, TheGameMayRestoreHealthBeforeAnsweringYes) {
    damage->maxHealth = 150;
    damage->revivalDecision = [&](std::function<void(bool)> a) {
        damage->SetCurrentHealth(100);
        a(true); // answered at once
    };
    damage->Damage(100);
    EXPECT_FLOAT_EQ(damage->currentHealth(), 100);
    EXPECT_FALSE(damage->isDead());
    EXPECT_FALSE(damage->isRevivalPending());
}

TEST_F(PlayerDamageHandlerTest, AnAnswerAfterThePlayerIsGoneIsHarmless) {
    std::function<void(bool)> answer;
    damage->revivalDecision = [&](std::function<void(bool)> a) { answer = std::move(a); };
    damage->Damage(500);
    // Another player waiting on its own answer, which the late one must not settle.
    GameObject* other = engine.CreateGameObject("Other");
    auto* otherHub = other->AddComponent<PlayerEventHub>();
    auto* otherDamage = other->AddComponent<PlayerDamageHandler>();
    int otherDeaths = 0;
    otherHub->dead.onStart.Add([&] { ++otherDeaths; });
    std::function<void(bool)> otherAnswer;
    otherDamage->revivalDecision = [&](std::function<void(bool)> a) { otherAnswer = std::move(a); };
    otherDamage->Damage(500);

    engine.Destroy(player);
    testing_support::StepFrames(engine, 1);
    answer(false);
    testing_support::StepFrames(engine, 1);

    EXPECT_EQ(deaths, 0); // the gone player never dies
    EXPECT_EQ(engine.FindObjectsOfType<PlayerDamageHandler>(), std::vector<PlayerDamageHandler*>{otherDamage});
    EXPECT_TRUE(otherDamage->isRevivalPending());
    EXPECT_FALSE(otherDamage->isDead());
    EXPECT_EQ(otherDeaths, 0);
    otherAnswer(false); // its own answer still counts
    EXPECT_TRUE(otherDamage->isDead());
    EXPECT_EQ(otherDeaths, 1);
}

TEST_F(PlayerDamageHandlerTest, FieldsComeFromDataAndTheHubIsFound) {
    auto tmpl = Template::FromJson(
        {{"name", "Player"},
         {"components", {{{"type", "PlayerEventHub"}, {"firstPerson", false}}}},
         {"children",
          {{{"name", "Body"},
            {"components", {{{"type", "PlayerDamageHandler"}, {"maxHealth", 80}, {"currentHealth", 50}}}}}}}},
        "Game/Player");
    GameObject* go = engine.Instantiate(*tmpl);
    ASSERT_TRUE(go);
    auto* h = go->GetComponentInChildren<PlayerDamageHandler>();
    auto* e = go->GetComponent<PlayerEventHub>();
    EXPECT_EQ(h->eventHub(), e);
    EXPECT_FALSE(e->firstPerson.Get());
    EXPECT_FLOAT_EQ(h->maxHealth, 80);
    EXPECT_FLOAT_EQ(e->health.Get(), 50);
    h->SetCurrentHealth(1000);
    EXPECT_FLOAT_EQ(h->currentHealth(), 80);

    auto bad =
        Template::FromJson({{"name", "Player"}, {"components", {{{"type", "PlayerDamageHandler"}, {"maxHealth", 0}}}}},
                           "Game/BadPlayer", "BadPlayer.json");
    try {
        engine.InstantiateOrThrow(*bad);
        ADD_FAILURE() << "a max health of 0 was accepted";
    } catch (const DataError& err) {
        EXPECT_NE(std::string(err.what()).find("maxHealth"), std::string::npos) << err.what();
    }
}

TEST(PlayerEventPartsTest, CallbacksSurviveChangesWhileRunning) {
    CallbackList<int> list;
    std::vector<int> got;
    CallbackList<int>::Id second = 0;
    list.Add([&](int v) {
        got.push_back(v);
        list.Remove(second);                              // removed before its turn: does not run
        list.Add([&](int w) { got.push_back(w * 100); }); // added: runs from the next call
    });
    second = list.Add([&](int v) { got.push_back(-v); });
    list(1);
    EXPECT_EQ(got, (std::vector<int>{1}));
    got.clear();
    list(2);
    EXPECT_EQ(got, (std::vector<int>{2, 200}));
}

TEST(PlayerEventPartsTest, ActivitiesAskTheirConditions) {
    Activity a;
    int starts = 0, stops = 0;
    a.onStart.Add([&] { ++starts; });
    a.onStop.Add([&] { ++stops; });
    bool mayStart = false, mayStop = false;
    a.AddStartCondition([&] { return mayStart; });
    a.AddStopCondition([&] { return mayStop; });
    EXPECT_FALSE(a.TryStart());
    mayStart = true;
    EXPECT_TRUE(a.TryStart());
    EXPECT_FALSE(a.TryStart()); // already on
    EXPECT_FALSE(a.TryStop());
    EXPECT_TRUE(a.isActive());
    EXPECT_TRUE(a.ForceStop());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);

    Attempt<int> attempt;
    EXPECT_FALSE(attempt.Try(3)); // nobody answers
    attempt.SetHandler([](int n) { return n > 2; });
    EXPECT_TRUE(attempt.Try(3));
    EXPECT_FALSE(attempt.Try(1));

    Value<float> v{1};
    int changes = 0;
    v.onChanged.Add([&](const float&) { ++changes; });
    v.Set(1);
    v.Set(2);
    EXPECT_EQ(changes, 1);
}

} // namespace
