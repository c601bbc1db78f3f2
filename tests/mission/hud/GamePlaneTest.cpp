#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/GameConst.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/save/ArchiveData.h"
#include "core/ui/UIGameController.h"
#include "core/util/GameUtility.h"
#include "mission/AIPlayer.h"
#include "mission/MissionHudFixture.h"
#include "mission/hud/GamePlane.h"
#include "mission/hud/KillRewardItem.h"
#include "mission/weapons/WeaponChooseInGame.h"
#include "platform/resources/Resources.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace game;
using mission_test::MissionHudFixture;

namespace {

class GamePlaneTest : public MissionHudFixture {
protected:
    // A level-5 mission (7 enemies) with the shipped HUD window over it, one frame in. The
    // window comes after the mission's objects unless `windowFirst`, as in the mission scenes,
    // where its frame runs before the player's.
    void Open(int grenades = 1, bool windowFirst = false) {
        GameConst::GetInstance().currentMapLevel = 5;
        ArchiveData::GetInstance().SetGrenadeNum(grenades);
        auto tmpl = engine.resources().Load<platform::Template>("UIInterface/GamePlane");
        ASSERT_TRUE(tmpl);
        if (windowFirst) window = engine.InstantiateOrThrow(*tmpl);
        BuildMission();
        if (!windowFirst) window = engine.InstantiateOrThrow(*tmpl);
        plane = window->GetComponent<GamePlane>();
        ASSERT_NE(plane, nullptr);
        Step();
    }
    platform::GameObject* Find(const char* name) {
        platform::Transform* t = GameUtility::FindDeepChild(window->transform(), name);
        EXPECT_NE(t, nullptr) << name;
        return t ? &t->gameObject() : nullptr;
    }
    std::string TextOf(const char* name) { return Find(name)->GetComponent<platform::Text>()->text; }
    bool Drawn(const char* name) {
        platform::GameObject* go = Find(name);
        if (!go) return false;
        auto* g = go->GetComponent<platform::Graphic>();
        return go->activeInHierarchy() && (!g || g->enabled());
    }
    void Press(const char* name) { Find(name)->GetComponent<platform::Button>()->Press(); }

    platform::GameObject* window = nullptr;
    GamePlane* plane = nullptr;
};

TEST_F(GamePlaneTest, EveryWidgetIsFound) {
    Open();
    EXPECT_EQ(GamePlane::instance.get(), plane);
    EXPECT_TRUE(plane->_gameTimeTxt && plane->_enemyInfoTxt && plane->_bulletInfoTxt && plane->_healtInfoTxt &&
                plane->_weaponNameTxt && plane->_hpSliderImg && plane->_weaponIconImg && plane->_hurtImg &&
                plane->_changeWeaponBtn && plane->_changeWeapon2Btn && plane->_gamePauseBtn && plane->_crossHairBtn &&
                plane->_crossHairImg && plane->_headshotAnimation && plane->_revivalPlayPlane &&
                plane->_revivalPlayFillImg && plane->_revivalBtn && plane->_grenadeBtn && plane->_grenadeNumTxt &&
                plane->_weaponChooseInGame && plane->_killRewardItem);
    EXPECT_FALSE(Drawn("Image_Hurt"));
    EXPECT_FALSE(Drawn("Image_Headshot"));
    EXPECT_FALSE(Drawn("RevivalPlane"));
    EXPECT_FALSE(Drawn("WeaponChooseInGame"));
    EXPECT_FALSE(Drawn("KillReward"));
    EXPECT_TRUE(log.errors().empty() || log.errors().front().find("GamePlane") == std::string::npos);
}

TEST_F(GamePlaneTest, TheEnemiesLeftOfSeven) {
    Open();
    struct Case {
        int deaths;
        GameState state;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0, GameState::Gaming, "7 / 7"},
        {3, GameState::Gaming, "4 / 7"},
        {7, GameState::GameEnd, "0 / 7"},
        {3, GameState::GameEnd, "0 / 7"}, // a lost mission reads 0 as well
    };
    for (const Case& c : cases) {
        manager->_enemyDeathCount = c.deaths;
        manager->_currentGameState = c.state;
        Step();
        EXPECT_EQ(TextOf("Text_EnemyInfo"), c.text) << c.deaths;
    }
}

TEST_F(GamePlaneTest, TheClockCountsDownFromTenMinutes) {
    Open();
    EXPECT_EQ(TextOf("Text_Time"), "10:00");
    StepSeconds(1.0);
    EXPECT_EQ(TextOf("Text_Time"), "09:59");
    StepSeconds(60.0);
    EXPECT_EQ(TextOf("Text_Time"), "08:59");
}

TEST_F(GamePlaneTest, HealthAndWeapon) {
    Open();
    EXPECT_EQ(TextOf("Text_Health"), "100");
    EXPECT_FLOAT_EQ(plane->_hpSliderImg->fillAmount(), 1);

    WieldNow("AK47");
    damage->Damage(35.5f);
    Step();
    EXPECT_EQ(TextOf("Text_Health"), "64");
    EXPECT_FLOAT_EQ(plane->_hpSliderImg->fillAmount(), 0.64f);
    EXPECT_TRUE(Drawn("Image_Weapon"));
    EXPECT_TRUE(Drawn("Text_Bullet"));
    EXPECT_EQ(TextOf("Text_WeaponName"), "AK47");
    const int clip = kitInventory->ClipCount(KitItem("AK47"));
    EXPECT_EQ(TextOf("Text_Bullet"), "<size=26><color=yellow>30</color></size><size=22><color=ffffff>/" +
                                         std::to_string(clip) + "</color></size>");
    EXPECT_NE(plane->_weaponIconImg->sprite, nullptr);
}

// The numbers a player compares with what the mission knows are those of the same frame, however
// the window's frame is ordered against the player's.
TEST_F(GamePlaneTest, TheAmmunitionIsThatOfTheSameFrame) {
    for (const bool windowFirst : {true, false}) {
        SCOPED_TRACE(windowFirst ? "window first" : "window last");
        Open(1, windowFirst);
        WieldNow("AK47");
        ASSERT_TRUE(hub->attack.TryStart());
        int changes = 0;
        int last = hub->currentWeaponAmmoCount.Get();
        for (int frame = 0; frame < 120; ++frame) {
            Step();
            const int ammo = hub->currentWeaponAmmoCount.Get();
            changes += ammo != last ? 1 : 0;
            last = ammo;
            EXPECT_EQ(TextOf("Text_Bullet"), "<size=26><color=yellow>" + std::to_string(ammo) +
                                                 "</color></size><size=22><color=ffffff>/" +
                                                 std::to_string(hub->currentWeaponClipCount.Get()) + "</color></size>")
                << "frame " << frame;
        }
        hub->attack.TryStop();
        EXPECT_GT(changes, 5) << "the rifle fired and reloaded";
        TearDownMission({window});
    }
}

TEST_F(GamePlaneTest, AfterDeathTheHealthReadsNothingLeft) {
    struct Case {
        float firstHit;
        float killingHit;
    };
    // The killing hit from 2 left, and one that goes far below 0.
    for (const Case c : {Case{98, 5}, Case{40, 500}}) {
        SCOPED_TRACE(c.killingHit);
        Open();
        damage->Damage(c.firstHit);
        Step();
        EXPECT_EQ(TextOf("Text_Health"), std::to_string(static_cast<int>(100 - c.firstHit)));
        damage->Damage(c.killingHit);
        Step(3);
        ASSERT_EQ(manager->GetCurrentGameState(), GameState::GameEnd);
        EXPECT_EQ(TextOf("Text_Health"), "0");
        EXPECT_FLOAT_EQ(plane->_hpSliderImg->fillAmount(), 0);
        TearDownMission({window});
    }
}

TEST_F(GamePlaneTest, TheHurtImageStaysAfterTheLastHit) {
    Open();
    damage->Damage(5);
    EXPECT_TRUE(Drawn("Image_Hurt"));
    StepSeconds(0.2);
    damage->Damage(5);
    StepSeconds(0.25);
    EXPECT_TRUE(Drawn("Image_Hurt")) << "0.25 s after the second hit";
    StepSeconds(0.1);
    EXPECT_FALSE(Drawn("Image_Hurt")) << "0.35 s after the second hit";
}

TEST_F(GamePlaneTest, WithoutAVideoTheLastHitKillsAtOnce) {
    Open();
    damage->Damage(100);
    EXPECT_TRUE(hub->dead.isActive());
    EXPECT_FALSE(Drawn("RevivalPlane"));
    EXPECT_FALSE(Drawn("Image_Hurt")) << "a killing hit does not flash";
}

TEST_F(GamePlaneTest, AnUnansweredRevivalOfferEndsAfterFiveHundredSteps) {
    Open();
    Ads().videoReady = true;
    damage->Damage(100);
    EXPECT_TRUE(Drawn("RevivalPlane"));
    EXPECT_EQ(plane->revivalStepsLeft(), 500);
    Step(499);
    EXPECT_EQ(plane->revivalStepsLeft(), 1);
    EXPECT_FALSE(hub->dead.isActive()) << "the mission goes on while the offer runs";
    EXPECT_NEAR(plane->_revivalPlayFillImg->fillAmount(), 0.002f, 1e-4);
    EXPECT_EQ(manager->GetCurrentGameState(), GameState::Gaming);
    Step();
    EXPECT_FALSE(Drawn("RevivalPlane"));
    EXPECT_TRUE(hub->dead.isActive());
    Step();
    EXPECT_EQ(manager->GetCurrentGameState(), GameState::GameEnd);
}

TEST_F(GamePlaneTest, TheRevivalButtonShowsTheVideo) {
    struct Case {
        bool videoStillReady;
        bool watched;
        bool alive;
    };
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.videoStillReady) + std::to_string(c.watched));
        Open();
        Ads().videoReady = true;
        int shown = 0;
        Ads().show = [&](std::function<void(bool)> done) {
            ++shown;
            done(c.watched);
        };
        damage->Damage(100);
        Step(100);
        Ads().videoReady = c.videoStillReady;
        Press("Button_Revival");
        EXPECT_EQ(shown, c.videoStillReady ? 1 : 0);
        EXPECT_FALSE(Drawn("RevivalPlane"));
        EXPECT_EQ(hub->dead.isActive(), !c.alive);
        if (c.alive) {
            EXPECT_FLOAT_EQ(damage->currentHealth(), 100);
        }
        Step(600);
        EXPECT_EQ(hub->dead.isActive(), !c.alive) << "the countdown stopped with the button";
        TearDownMission({window});
    }
}

TEST_F(GamePlaneTest, AHeadshotDuringTheBannerDoesNotRestartIt) {
    Open();
    auto& events = EventDispatcher::GetInstance().GetEventManagerInstance();
    const float shownFor = plane->_headshotAnimation->Duration() + GamePlane::kHeadshotHoldAfter;
    events.TriggerEvent(EventStringEnum::OnHeadshotEnemy);
    EXPECT_TRUE(Drawn("Image_Headshot"));
    StepSeconds(shownFor * 0.6);
    events.TriggerEvent(EventStringEnum::OnHeadshotEnemy);
    StepSeconds(shownFor * 0.5);
    EXPECT_FALSE(Drawn("Image_Headshot")) << "hidden on the first headshot's time";
    events.TriggerEvent(EventStringEnum::OnHeadshotEnemy);
    EXPECT_TRUE(Drawn("Image_Headshot")) << "a later headshot shows it again";
}

TEST_F(GamePlaneTest, KillRewardsRiseAndGo) {
    Open();
    ASSERT_TRUE(AIPlayer::onKillReward);
    AIPlayer::onKillReward(150);
    StepSeconds(0.5);
    AIPlayer::onKillReward(300);
    auto rewards = [&] {
        std::vector<KillRewardItem*> out;
        for (KillRewardItem* k : window->GetComponentsInChildren<KillRewardItem>()) out.push_back(k);
        return out;
    };
    std::vector<KillRewardItem*> shown = rewards();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->_killRewardTxt->text, "+150 Coins");
    EXPECT_EQ(shown[1]->_killRewardTxt->text, "+300 Coins");
    Step();
    EXPECT_GT(shown[0]->transform().localPosition().y, shown[1]->transform().localPosition().y)
        << "the first started earlier and is higher";
    StepSeconds(2.6);
    EXPECT_EQ(rewards().size(), 1u) << "the first is gone after its 3 s";
    StepSeconds(0.5);
    EXPECT_TRUE(rewards().empty());
    EXPECT_FALSE(Drawn("KillReward")) << "the template itself stays hidden";
}

TEST_F(GamePlaneTest, GrenadeCountAndButton) {
    struct Case {
        int grenades;
        bool countShown;
        std::string wieldedAfter;
    };
    for (const Case& c : {Case{0, false, "Glock"}, Case{2, true, "Grenade"}}) {
        Open(c.grenades);
        EXPECT_EQ(Drawn("Text_GrenadeNum"), c.countShown);
        if (c.countShown) {
            EXPECT_EQ(TextOf("Text_GrenadeNum"), std::to_string(c.grenades));
        }
        Press("Button_GrenadeBtn");
        EXPECT_EQ(Wielded(), c.wieldedAfter);
        TearDownMission({window});
    }
}

TEST_F(GamePlaneTest, TheCountFollowsThrows) {
    Open(1);
    EXPECT_EQ(TextOf("Text_GrenadeNum"), "1");
    control->ReduceGrenadeNum();
    EXPECT_FALSE(Drawn("Text_GrenadeNum"));
    ArchiveData::GetInstance().SetGrenadeNum(10);
    EXPECT_EQ(TextOf("Text_GrenadeNum"), "10");
}

TEST_F(GamePlaneTest, TheCrosshairSwitch) {
    ArchiveData::GetInstance().SetIsNeedCrossHair(0);
    Open();
    EXPECT_FALSE(Drawn("Image_CrossHair"));
    EXPECT_TRUE(Drawn("Image_CrossHairOff")) << "the switch says the crosshair is off";
    Press("Button_CrossHairBtn");
    EXPECT_TRUE(Drawn("Image_CrossHair"));
    EXPECT_FALSE(Drawn("Image_CrossHairOff"));
    EXPECT_TRUE(ArchiveData::GetInstance().GetIsNeedCrossHair());
    Press("Button_CrossHairBtn");
    EXPECT_FALSE(Drawn("Image_CrossHair"));
    EXPECT_TRUE(Drawn("Image_CrossHairOff"));
}

TEST_F(GamePlaneTest, PauseOpensTheSettingsOverTheRunningMission) {
    Make({{"name", "UIGame"},
          {"components", {{{"type", "UIGameController"}}}},
          {"children", {{{"name", "UIRootMain"}, {"components", {{{"type", "GameUIRoot"}}}}}}}});
    Open();
    Press("Button_Pause");
    ASSERT_TRUE(UIGameController::GetInstance());
    EXPECT_EQ(UIGameController::GetInstance()->windowStack, (std::vector<UIType>{UIType::Setting}));
    StepSeconds(2);
    EXPECT_EQ(TextOf("Text_Time"), "09:58") << "nothing in the mission pauses";
}

TEST_F(GamePlaneTest, BothWeaponButtonsOpenTheChoice) {
    Open();
    for (const char* button : {"Button_ChangeWeapon", "Button_ChangeWeapon2"}) {
        Press(button);
        EXPECT_TRUE(Drawn("WeaponChooseInGame")) << button;
        EXPECT_EQ(plane->_weaponChooseInGame->_inGameWeaponItemList.size(), inventory->weapons.size());
        plane->_weaponChooseInGame->HideChoosePlane();
    }
}

} // namespace
