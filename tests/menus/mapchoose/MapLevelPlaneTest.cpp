// The level panel of the main menu, in process on the real start scene: which level the panel
// preselects, how far the grid scrolls, the lock rule as the map buttons and the lock panel
// show it, and the unlock by video.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdCoordinator.h"
#include "app/host/GameHost.h"
#include "core/boot/LoadingOnces.h"
#include "core/config/GameConst.h"
#include "core/util/GameUtility.h"
#include "menus/mapchoose/MapChooseBtn.h"
#include "menus/mapchoose/MapChoosePlane.h"
#include "menus/mapchoose/MapLevelPlane.h"
#include "menus/mapchoose/MapLevelToggle.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"
#include "support/TestHost.h"

using namespace game;

namespace {

// An ad coordinator with a rewarded video always loaded, ending as told.
class VideoAds : public AdCoordinator {
public:
    bool rewarded = true;
    int shown = 0;
    bool IsRewardVideoLoaded() override { return true; }
    // Calls back before returning, so a test can check the store straight after pressing the watch
    // button, without stepping frames.
    void ShowRewardVideo(std::function<void(bool)> callBack) override {
        ++shown;
        callBack(rewarded);
    }
};

// Boots the real start scene and opens the level panel once per test. Tests then call OnChooseMap
// or press buttons directly and read the panel's widgets, the store and GameConst.
class MapLevelPlaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<host::GameHost>(testing_support::HostOptionsFor(home.root(), "Start"));
        ASSERT_TRUE(host->Boot());
        // MapChoosePlane::Instance is read right after these frames, so the scene has to have
        // started by then.
        testing_support::StepFrames(host->engine(), 2);
        menu = MapChoosePlane::Instance.get();
        ASSERT_NE(menu, nullptr);
        menu->ShowMapChoosePlane();
        testing_support::StepFrames(host->engine(), 3); // the panel applies the stored choice after 0.02 s
        panel = MapLevelPlane::instance.get();
        ASSERT_NE(panel, nullptr);
        // Toggle() and TogglesOn() index the list up to level 40 without checking, so the size is
        // settled here.
        ASSERT_EQ(panel->_mapLevelList.size(), 40u);
        once = LoadingOnces::Instance.get();
        ASSERT_NE(once, nullptr);
    }
    // Runs before the members are destroyed, so the static pointer to a coordinator living in the
    // host's scene is cleared while the host still exists.
    void TearDown() override { AdCoordinator::instance.reset(); }

    // Levels count from 1 and the list from 0: level 40 is entry 39.
    platform::Toggle& Toggle(int level) { return *panel->_mapLevelList[static_cast<size_t>(level - 1)]->_mapToggle; }
    // Collects every toggle that is on instead of stopping at the first, so a comparison also
    // catches two levels selected at once or none.
    std::vector<int> TogglesOn() {
        std::vector<int> on;
        for (int i = 1; i <= 40; ++i)
            if (Toggle(i).isOn()) on.push_back(i);
        return on;
    }
    platform::Vector2 GridPosition() {
        return panel->_mapLevelGrid->GetComponent<platform::RectTransform>()->anchoredPosition();
    }
    MapChooseBtn* MapButton(int n) {
        return GameUtility::FindDeepChild<MapChooseBtn>(panel->transform(), "ChooseMapBtn" + std::to_string(n));
    }
    // The first value goes to map 1, the second to map 2 and so on. Maps past the end of the list
    // keep what the store already holds for them.
    void SetLevels(const std::vector<int>& levels) {
        for (size_t i = 0; i < levels.size(); ++i)
            host->store().SetInt("ChooseMapBtn" + std::to_string(i + 1), levels[i]);
    }

    // Declared before the host, so it is destroyed after it and the folder outlives the game that
    // runs in it.
    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
    MapChoosePlane* menu = nullptr;
    MapLevelPlane* panel = nullptr;
    LoadingOnces* once = nullptr;
};

// The flags decide between neighbouring levels: with level 7 just played and 8 reached, next
// selects 8 and retry selects 7. With neither flag set, the level reached is selected. The grid
// stays at 0 up to level 20 and moves to 494 from level 21.
TEST_F(MapLevelPlaneTest, TheLevelPreselectedAndTheGridScrollFollowTheResultScreensFlags) {
    struct Case {
        const char* what;
        int reached;      // stored for the map
        bool next, retry; // the result screen's flags
        int lastLevel;    // the mission just played
        // Set to something other than the result in several cases, so that a panel which left the
        // old value alone would be noticed: "reached 25" starts from 1 and must end at 25.
        int levelBefore;  // GameConst::currentMapLevel before the panel applies the map
        std::vector<int> on;
        int levelAfter;
        float gridY;
    };
    // After winning level 40 the stored number is 41, which has no toggle. Nothing is selected
    // then, currentMapLevel stays at 40 and the grid is still scrolled down.
    const std::vector<Case> cases = {
        {"first start", 1, false, false, 0, 1, {1}, 1, 0},
        {"next after winning 7", 8, true, false, 7, 7, {8}, 8, 0},
        {"replay 7", 8, false, true, 7, 7, {7}, 7, 0},
        {"next after winning 40 of 40", 41, true, false, 40, 40, {}, 40, 494},
        {"reached 25", 25, false, false, 0, 1, {25}, 25, 494},
        {"next after winning 20", 21, true, false, 20, 20, {21}, 21, 494},
        {"reached 20", 20, false, false, 0, 1, {20}, 20, 0},
    };
    for (const Case& c : cases) {
        // Clears what the previous case selected, so TogglesOn() reports just what OnChooseMap
        // turns on. The case that expects no selection depends on it.
        panel->_mapLevelGrid->GetComponent<platform::ToggleGroup>()->SetAllTogglesOff(false);
        host->store().SetInt("ChooseMapBtn2", c.reached);
        once->isToNextLevel = c.next;
        once->isRetryCurrentLevel = c.retry;
        once->currentLevel = c.lastLevel;
        GameConst::GetInstance().currentMapLevel = c.levelBefore;
        panel->OnChooseMap("ChooseMapBtn2", 2, false);
        EXPECT_EQ(TogglesOn(), c.on) << c.what;
        EXPECT_EQ(GameConst::GetInstance().currentMapLevel, c.levelAfter) << c.what;
        EXPECT_EQ(GridPosition().y, c.gridY) << c.what;
        // A flag left set would steer the next opening of the panel as well, although no mission
        // had been played in between.
        EXPECT_FALSE(once->isToNextLevel || once->isRetryCurrentLevel) << c.what << ": the flags are consumed";
        EXPECT_EQ(GameConst::GetInstance().currentMapName, "ChooseMapBtn2");
        EXPECT_EQ(host->store().Describe("ChooseMapName"), "ChooseMapBtn2");
    }
}

TEST_F(MapLevelPlaneTest, LevelsUpToTheOneReachedArePlayableAndLabelledWithTheMap) {
    host->store().SetInt("ChooseMapBtn3", 12);
    panel->OnChooseMap("ChooseMapBtn3", 3, false);
    // The two ends of the grid and both sides of the limit: 12 is the last open level, 13 the
    // first locked one.
    for (const int level : {1, 12, 13, 40}) {
        const MapLevelToggle& t = *panel->_mapLevelList[static_cast<size_t>(level - 1)];
        EXPECT_EQ(t._mapLevel->text, "3-" + std::to_string(level));
        EXPECT_EQ(t._mapToggle->interactable, level <= 12) << level;
        EXPECT_EQ(t._toggleBg->sprite, level <= 12 ? t._unlockedBgSprite : t._lockedBgSprite) << level;
    }
}

// The levels reached on the earlier maps are added up. Map 5 needs 80: 40+20+15+5 opens it,
// 40+20+15+4 = 79 does not. Map 6 needs 100: 40+20+20+10+10 opens it, one less does not. Map 4 is
// open even with a sum of 3 before it.
TEST_F(MapLevelPlaneTest, MapsFromTheFifthOpenOnTheLevelsReachedBeforeThem) {
    struct Case {
        std::vector<int> levels; // reached on maps 1, 2, ...
        int unlockedByVideo;     // "IsCostMapss_" of the map
        int map;
        bool locked;
    };
    const std::vector<Case> cases = {
        {{40, 20, 15, 5}, 0, 5, false},      {{40, 20, 15, 4}, 0, 5, true},     {{1, 1, 1, 1}, 1, 5, false},
        {{40, 20, 20, 10, 10}, 0, 6, false}, {{40, 20, 20, 10, 9}, 0, 6, true}, {{1, 1, 1, 1}, 0, 4, false},
    };
    for (const Case& c : cases) {
        // Without this, levels from an earlier case would stay stored for maps that the next case
        // doesn't list.
        host->store().DeleteAll();
        SetLevels(c.levels);
        // Written for 0 as well, so the locked cases also show that a stored 0 does not count as
        // an unlock.
        host->store().SetInt("IsCostMapss_ChooseMapBtn" + std::to_string(c.map), c.unlockedByVideo);
        EXPECT_EQ(GameConst::GetInstance().CheckIsLocked(c.map), c.locked) << "map " << c.map;
    }
}

// The same on the run's own coordinator and the simulated network, the video played in its
// window: skipped, the map stays locked; watched to the end, it opens, once. (The four shipped
// maps are never locked, so a fifth map's panel stands in for one.)
TEST_F(MapLevelPlaneTest, ALockedMapOpensByAVideoWatchedToTheEnd) {
    AdCoordinator* ads = AdCoordinator::GetInstance();
    platform::LocalAdNetwork* network = host->ads();
    ASSERT_TRUE(ads && network);
    // Time for the first video to load; the watch button is shown only when one is ready.
    testing_support::StepSeconds(host->engine(), 1.2);
    // The sum is 79, one short of the 80 that map 5 needs, so nothing but the video can open it.
    SetLevels({40, 20, 15, 4});
    panel->OnChooseMap("ChooseMapBtn5", 5, true);
    ASSERT_TRUE(panel->_watchBtn->gameObject().activeSelf());
    // The ending is chosen before the press, because it applies to the next video shown.
    network->SetNextVideoEnding(platform::LocalAdNetwork::Ending::Close);
    panel->_watchBtn->Press();
    EXPECT_TRUE(network->videoShowing());
    testing_support::StepSeconds(host->engine(), 6);
    EXPECT_FALSE(network->videoShowing());
    // Absent and not 0: a skipped video must write nothing at all.
    EXPECT_EQ(host->store().Describe("IsCostMapss_ChooseMapBtn5"), "absent");
    testing_support::StepSeconds(host->engine(), 1.2); // the next video loads
    network->SetNextVideoEnding(platform::LocalAdNetwork::Ending::Reward);
    panel->_watchBtn->Press();
    // Longer than the wait for the skipped video, since this one has to run to its end before the
    // reward is given.
    testing_support::StepSeconds(host->engine(), 9);
    EXPECT_FALSE(network->videoShowing());
    EXPECT_EQ(host->store().Describe("IsCostMapss_ChooseMapBtn5"), "1");
    EXPECT_FALSE(GameConst::GetInstance().CheckIsLocked(5));
}

TEST_F(MapLevelPlaneTest, ALockedMapShowsHowFarThePlayerIsAndOpensByVideo) {
    SetLevels({40, 20, 15, 4}); // 79 of the 80 map 5 needs
    panel->OnChooseMap("ChooseMapBtn5", 5, true);
    ASSERT_TRUE(panel->_lockTipsPlane->activeSelf());
    EXPECT_EQ(panel->_starTxtFillAmountNum->text, "79/80");
    // The bar's fill is the same fraction as the text, 79/80 = 0.9875.
    EXPECT_FLOAT_EQ(panel->_silderFillAmount->fillAmount(), 79.0f / 80.0f);
    EXPECT_FALSE(panel->_watchBtn->gameObject().activeSelf()) << "no ad coordinator: no video to watch";

    // With a video loaded the watch button shows; a video that ends early changes nothing.
    auto* ads = host->engine().Find("UIRoot")->AddComponent<VideoAds>();
    // The panel decides on the watch button while applying a map, so the coordinator is put in
    // place first and OnChooseMap is called again.
    AdCoordinator::instance = ads;
    panel->OnChooseMap("ChooseMapBtn5", 5, true);
    ASSERT_TRUE(panel->_watchBtn->gameObject().activeSelf());
    ads->rewarded = false;
    panel->_watchBtn->Press();
    EXPECT_EQ(host->store().Describe("IsCostMapss_ChooseMapBtn5"), "absent");
    ads->rewarded = true;
    panel->_watchBtn->Press();
    // One press for the video that ended early and one for the rewarded video. The first left the
    // map locked and the button usable.
    EXPECT_EQ(ads->shown, 2);
    EXPECT_EQ(host->store().Describe("IsCostMapss_ChooseMapBtn5"), "1");
    // Lowers the sum from 79 to 4, so the stored unlock alone can keep map 5 open.
    SetLevels({1, 1, 1, 1});
    EXPECT_FALSE(GameConst::GetInstance().CheckIsLocked(5)) << "a map opened by video stays open";
}

TEST_F(MapLevelPlaneTest, TheSelectedMapButtonAnnouncesItsMapAndThePanelFollows) {
    MapChooseBtn* second = MapButton(2);
    ASSERT_NE(second, nullptr);
    // Stored before the press, since the panel reads the level reached when the map is announced.
    // Level 3 can then only come from map 2's own entry.
    host->store().SetInt("ChooseMapBtn2", 3);
    second->_mapbtn->Press();
    EXPECT_TRUE(second->_selectedImg->gameObject().activeSelf());
    EXPECT_FALSE(MapButton(1)->_selectedImg->gameObject().activeSelf());
    EXPECT_EQ(menu->_currentMapIndex, 2);
    EXPECT_EQ(TogglesOn(), std::vector<int>{3});
    EXPECT_EQ(GameConst::GetInstance().currentMapLevel, 3);
}

// An entry's chance is its weight divided by the sum of the weights. An empty list or one with
// nothing but zeros gives -1, and an entry of weight 0 is passed over, so {0, 5, 0} must give
// index 1.
TEST_F(MapLevelPlaneTest, TheRecommendedGameIsDrawnByWeightAmongTheFirstEight) {
    EXPECT_EQ(MapLevelPlane::GetShowIndex({}), -1);
    EXPECT_EQ(MapLevelPlane::GetShowIndex({0, 0}), -1);
    EXPECT_EQ(MapLevelPlane::GetShowIndex({0, 5, 0}), 1);
    // Beyond the eighth entry nothing is chosen.
    EXPECT_EQ(MapLevelPlane::GetShowIndex({0, 0, 0, 0, 0, 0, 0, 0, 7}), -1);
    std::vector<int> counts(2);
    for (int i = 0; i < 400; ++i) ++counts[static_cast<size_t>(MapLevelPlane::GetShowIndex({1, 3}))];
    // Weights 1 and 3 lead to about 100 and 300 of the 400 draws. Asking for more than double
    // instead of triple leaves room for chance: the check holds as long as index 0 comes up at
    // most 133 times.
    EXPECT_GT(counts[1], counts[0] * 2);
}

} // namespace
