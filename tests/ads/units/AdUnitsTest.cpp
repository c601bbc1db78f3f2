// The second network's ad units on the simulated network.

#include <gtest/gtest.h>

#include <vector>

#include "ads/AdsComponents.h"
#include "ads/units/AdUnitBanner.h"
#include "ads/units/AdUnitInterstitial.h"
#include "ads/units/AdUnitRewarded.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"
#include "support/TestPaths.h"

using platform::LocalAdNetwork;

namespace {

// One engine and one simulated network for each test. The order in the constructor matters: the ad
// components are registered before Make adds one, and the network is configured and placed in
// Services before a unit's first frame sends its request.
class AdUnitsTest : public ::testing::Test {
protected:
    AdUnitsTest() {
        game::RegisterAdsComponents(engine.registry());
        network.Configure(platform::LocalAdSettings{});
        engine.Get<platform::Services>().adNetwork = &network;
    }
    template <class Unit>
    Unit& Make() {
        Unit* unit = engine.CreateGameObject("Unit")->AddComponent<Unit>();
        testing_support::StepFrames(engine, 1); // its first frame: the request
        return *unit;
    }
    void Seconds(double s) { testing_support::StepSeconds(engine, s); }

    // Must stay above network, which is a reference into this engine and is bound in declaration
    // order.
    platform::Engine engine{platform::Engine::Options{testing_support::DataFolder(), 1}};
    LocalAdNetwork& network = engine.Get<LocalAdNetwork>();
    testing_support::LogCatcher log;
};

TEST_F(AdUnitsTest, EachUnitTakesItsIdFromTheSettings) {
    EXPECT_EQ(Make<game::AdUnitBanner>().adUnitId, "local-banner-standard-0001");
    EXPECT_EQ(Make<game::AdUnitBannerRectangle>().adUnitId, "local-banner-rectangle-0001");
    EXPECT_EQ(Make<game::AdUnitInterstitial>().adUnitId, "local-interstitial-0001");
    EXPECT_EQ(Make<game::AdUnitRewarded>().adUnitId, "local-rewarded-0001");
}

// Asked ten times within an interval while nothing is loaded, a banner re-requests once, at the
// interval's end; then it is loaded and held hidden until shown.
TEST_F(AdUnitsTest, ABannerAskedOftenRerequestsOncePerInterval) {
    // Set before Make, because the unit's first frame already sends the request that has to fail.
    network.SetAvailable(LocalAdNetwork::Format::Banner, false);
    auto& banner = Make<game::AdUnitBannerRectangle>();
    Seconds(1.1);
    EXPECT_EQ(network.requests().bannerView, 1);
    // No frame runs between the ten questions, so they all fall at the same moment, 1.1 s into the
    // test.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(banner.IsAdsLoaded());
    network.SetAvailable(LocalAdNetwork::Format::Banner, std::nullopt);
    // Counted from the questions, the second request is still missing after 29 s and is there
    // after 30.1 s. Banners can load again from here on, so the unchanged count shows that the
    // unit is waiting and not that the network refuses.
    Seconds(29);
    EXPECT_EQ(network.requests().bannerView, 1);
    Seconds(1.1);
    EXPECT_EQ(network.requests().bannerView, 2);
    Seconds(1.1);
    EXPECT_TRUE(banner.IsAdsLoaded());
    EXPECT_FALSE(network.bannerViewShown());
    banner.Show(platform::AdPosition::Top);
    EXPECT_TRUE(network.bannerViewShown());
    banner.Hide();
    EXPECT_FALSE(network.bannerViewShown());
}

// Three frames after Show the second request is already out, without the interval that a failed
// load has to wait. isLoaded is false at that point because the new ad has not arrived; 1.1 s
// later it has.
TEST_F(AdUnitsTest, AClosedInterstitialIsRequestedAgainAtOnce) {
    auto& unit = Make<game::AdUnitInterstitial>();
    Seconds(1.1);
    ASSERT_TRUE(unit.IsAdsLoaded());
    unit.Show();
    testing_support::StepFrames(engine, 3);
    EXPECT_FALSE(unit.isLoaded);
    EXPECT_EQ(network.requests().interstitial, 2);
    Seconds(1.1);
    EXPECT_TRUE(unit.IsAdsLoaded());
}

// Without a loaded video the answer is false before ShowAd returns, and one re-request follows
// after the interval; a video closed without its reward answers false once.
TEST_F(AdUnitsTest, ARewardedVideoAnswersOncePerShowing) {
    network.SetAvailable(LocalAdNetwork::Format::Rewarded, false);
    auto& unit = Make<game::AdUnitRewarded>();
    Seconds(1.1);
    std::vector<bool> answers;
    unit.ShowAd([&](bool r) { answers.push_back(r); });
    // No frame is stepped between the call and this check, so the callback must have run inside
    // ShowAd.
    EXPECT_EQ(answers, std::vector<bool>{false});
    unit.ShowAd([&](bool r) { answers.push_back(r); });
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    network.SetAvailable(LocalAdNetwork::Format::Rewarded, true);
    Seconds(29.5);
    EXPECT_EQ(network.requests().rewarded, 1);
    // At 29.5 s after the two refusals there is still one request; these 2 s cover both the end of
    // the interval and the loading of the video.
    Seconds(2);
    EXPECT_EQ(network.requests().rewarded, 2) << "one re-request for both";
    ASSERT_TRUE(unit.IsAdsLoaded());

    answers.clear();
    network.SetNextVideoEnding(LocalAdNetwork::Ending::Close);
    unit.ShowAd([&](bool r) { answers.push_back(r); });
    // Long enough for the video to run and close. Comparing the whole list also catches a second
    // answer.
    Seconds(10);
    EXPECT_EQ(answers, std::vector<bool>{false});

    network.SetAvailable(LocalAdNetwork::Format::Rewarded, true);
    // Requests the next video directly, so the rewarded case does not depend on when the unit
    // would ask by itself.
    unit.RequestRewardBasedVideo();
    Seconds(1.1);
    answers.clear();
    network.SetNextVideoEnding(LocalAdNetwork::Ending::Reward);
    unit.ShowAd([&](bool r) { answers.push_back(r); });
    Seconds(10);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

} // namespace
