#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/GameUtility.h"
#include "mission/AIPlayer.h"
#include "mission/MissionHudFixture.h"
#include "mission/hud/CrossHairHp.h"
#include "platform/kits/ai/SoldierHealth.h"
#include "platform/kits/fps/Crosshair.h"
#include "platform/kits/ragdoll/BodyCollider.h"
#include "platform/ui/Text.h"

using namespace game;
using mission_test::MissionHudFixture;

namespace {

TEST(CrossHairHpFormat, WholePercentsAndNoDigitsForNothing) {
    struct Case {
        float percent;
        std::string text;
    };
    const std::vector<Case> cases = {
        {57.4f, "HP: 57%"}, {57.5f, "HP: 58%"}, {100, "HP: 100%"}, {0.4f, "HP: %"}, {0, "HP: %"},
    };
    for (const Case& c : cases) EXPECT_EQ(CrossHairHp::FormatHp(c.percent), c.text) << c.percent;
}

class CrossHairHpTest : public MissionHudFixture {
protected:
    void SetUp() override {
        GameConst::GetInstance().currentMapLevel = 5;
        BuildMission();
        auto tmpl = engine.resources().Load<platform::Template>("UIInterface/GamePlane");
        ASSERT_TRUE(tmpl);
        window = engine.InstantiateOrThrow(*tmpl);
        hp = GameUtility::FindDeepChild<CrossHairHp>(window->transform(), "Text_CrossHairHp");
        ASSERT_TRUE(hp);
        auto soldierTemplate = engine.resources().Load<platform::Template>("Game/Enemy/Rifleman");
        ASSERT_TRUE(soldierTemplate);
        soldier = engine.InstantiateOrThrow(*soldierTemplate);
        ai = soldier->GetComponentInChildren<AIPlayer>(true);
        ASSERT_TRUE(ai);
        ai->SetAIPlayerHp(20);
        Step();
    }
    platform::Text& Label() { return *hp->nameLable; }

    platform::GameObject* window = nullptr;
    CrossHairHp* hp = nullptr;
    platform::GameObject* soldier = nullptr;
    AIPlayer* ai = nullptr;
};

TEST_F(CrossHairHpTest, TheEnemyUnderTheCrosshairShowsItsHealth) {
    EXPECT_FALSE(Label().enabled()) << "nothing under the crosshair";
    platform::GameObject* head = nullptr;
    for (auto* part : soldier->GetComponentsInChildren<platform::BodyCollider>()) {
        if (part->isHead()) head = &part->gameObject();
    }
    ASSERT_TRUE(head);
    hp->OnTrackedEnemyChanged(&head->transform()); // a body part leads to its soldier
    Step();
    EXPECT_TRUE(Label().enabled());
    EXPECT_EQ(Label().text, "HP: 100%");
    ai->ApplyDamage(5);
    Step();
    EXPECT_EQ(Label().text, "HP: 75%");
    hp->OnTrackedEnemyChanged(&window->transform()); // something without health
    Step();
    EXPECT_EQ(Label().text, "");
    hp->OnTrackedEnemyChanged(nullptr);
    Step();
    EXPECT_FALSE(Label().enabled());
}

TEST_F(CrossHairHpTest, ItFollowsTheKitsCrosshair) {
    auto* crosshair = player->GetComponentInChildren<platform::Crosshair>();
    ASSERT_TRUE(crosshair);
    ASSERT_FALSE(crosshair->onTrackedEnemyChanged.empty());
    crosshair->onTrackedEnemyChanged(&soldier->transform());
    Step();
    EXPECT_EQ(Label().text, "HP: 100%");
}

} // namespace
