// The ad coordinator on the simulated network, in an engine stepped by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdCoordinator.h"
#include "ads/AdsComponents.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"
#include "support/TestPaths.h"

using game::AdCoordinator;
using platform::LocalAdNetwork;

namespace {

class AdCoordinatorTest : public ::testing::Test {
protected:
    using Format = LocalAdNetwork::Format;
    using Ending = LocalAdNetwork::Ending;

    AdCoordinatorTest() {
        game::RegisterAdsComponents(engine.registry());
        network.Configure(platform::LocalAdSettings{});
        auto& services = engine.Get<platform::Services>();
        services.mediation = &network;
        services.adNetwork = &network;
    }
    ~AdCoordinatorTest() override { AdCoordinator::instance.reset(); }

    // The coordinator, started, with the network's first answers in.
    AdCoordinator& Start() {
        ads = engine.CreateGameObject("Ads")->AddComponent<AdCoordinator>();
        Seconds(1.2);
        return *ads;
    }
    void Seconds(double s) { testing_support::StepSeconds(engine, s); }

    // Shows a video and records every answer it gets.
    void Show(std::vector<bool>& answers) {
        ads->ShowRewardVideo([&answers](bool rewarded) { answers.push_back(rewarded); });
    }

    platform::Engine engine{platform::Engine::Options{testing_support::DataFolder(), 1}};
    LocalAdNetwork& network = engine.Get<LocalAdNetwork>();
    AdCoordinator* ads = nullptr;
    testing_support::LogCatcher log;
};

TEST_F(AdCoordinatorTest, EachShownVideoAnswersOnceWithTheReward) {
    struct Case {
        std::optional<Ending> ending; // none: the viewer taps
        const char* tap;              // the button the viewer taps, if any
        bool rewarded;
    };
    const Case cases[] = {
        {Ending::Reward, nullptr, true}, {Ending::Close, nullptr, false}, {Ending::Fail, nullptr, false},
        {std::nullopt, "close", true},   {std::nullopt, "skip", false},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tap ? c.tap : "scripted");
        ASSERT_TRUE(ads->IsRewardVideoLoaded());
        if (c.ending) network.SetNextVideoEnding(*c.ending);
        std::vector<bool> answers;
        Show(answers);
        EXPECT_TRUE(answers.empty()) << "the answer comes through the frame";
        if (c.tap) {
            Seconds(std::string(c.tap) == "skip" ? 5.1 : 8.1);
            if (std::string(c.tap) == "skip")
                network.overlay().PressSkip();
            else
                network.overlay().PressClose();
        }
        Seconds(10);
        EXPECT_EQ(answers, std::vector<bool>{c.rewarded});
        EXPECT_FALSE(network.videoShowing());
        Seconds(1.5); // the next video loads
    }
}

TEST_F(AdCoordinatorTest, WithoutAVideoTheAnswerIsFalseBeforeTheCallReturns) {
    network.SetAvailable(Format::Rewarded, false);
    Start();
    EXPECT_FALSE(ads->IsRewardVideoLoaded());
    std::vector<bool> answers;
    Show(answers);
    EXPECT_EQ(answers, std::vector<bool>{false});
    Seconds(10);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(network.videoShowing());
}

// Two requests before the first settles: the one replaced hears false at once rather than
// never; the one that replaced it is refused by the network (a video is on screen); the video's
// own end then finds no request open.
TEST_F(AdCoordinatorTest, AReplacedRequestIsAnsweredFalseSoNoCallerWaitsForEver) {
    Start();
    network.SetNextVideoEnding(Ending::Reward);
    std::vector<bool> first, second;
    Show(first);
    Show(second);
    EXPECT_EQ(first, std::vector<bool>{false});
    Seconds(10);
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_EQ(second, std::vector<bool>{false});
}

TEST_F(AdCoordinatorTest, AnOpenRequestIsAnsweredWhenTheCoordinatorGoes) {
    Start();
    std::vector<bool> answers;
    Show(answers);
    engine.Destroy(&ads->gameObject());
    testing_support::StepFrames(engine, 1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(network.listener(), nullptr);
}

TEST_F(AdCoordinatorTest, AnInterstitialNeverHoldsThePlayerUp) {
    Start();
    Seconds(2); // the readiness check 2 s in loads one
    EXPECT_TRUE(ads->IsInterstitialReady());
    int continued = 0;
    for (int i = 0; i < 3; ++i) ads->ShowInterstitial([&] { ++continued; });
    EXPECT_EQ(continued, 3);
    EXPECT_TRUE(ads->IsInterstitialReady()) << "nothing was shown";
}

// With no fill, interstitial loads repeat once every 30 s however often screens ask; once the
// network fills again the next load makes one ready and the loads stop.
TEST_F(AdCoordinatorTest, InterstitialLoadsRepeatEveryThirtySecondsUntilOneIsReady) {
    network.SetAvailable(Format::Interstitial, false);
    Start();
    Seconds(2.5);
    EXPECT_EQ(network.requests().interstitial, 1);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(ads->IsInterstitialReady());
    Seconds(20);
    EXPECT_EQ(network.requests().interstitial, 1);
    Seconds(10);
    EXPECT_EQ(network.requests().interstitial, 2);
    network.SetAvailable(Format::Interstitial, true);
    Seconds(31);
    EXPECT_EQ(network.requests().interstitial, 3);
    EXPECT_TRUE(ads->IsInterstitialReady());
    Seconds(61);
    EXPECT_EQ(network.requests().interstitial, 3);
}

// The banner is loaded hidden and shows only when asked. After a failed load, screens asking
// again and again within 30 s start no second load; after the 30 s the next ask does.
TEST_F(AdCoordinatorTest, TheBannerIsHeldHiddenAndReloadsAtMostEveryThirtySeconds) {
    Start();
    EXPECT_TRUE(ads->IsBannerLoaded());
    EXPECT_FALSE(network.mediationBannerShown());
    EXPECT_TRUE(ads->ShowBanner());
    EXPECT_TRUE(network.mediationBannerShown());
    ads->HideBanner();
    EXPECT_FALSE(network.mediationBannerShown());

    ads->isBannerLoaded = false;
    network.SetAvailable(Format::Banner, false);
    Seconds(30); // the first load's guard is over
    EXPECT_FALSE(ads->IsBannerLoaded());
    EXPECT_EQ(network.requests().banner, 2);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(ads->IsBannerLoaded());
    Seconds(20);
    EXPECT_FALSE(ads->IsBannerLoaded());
    EXPECT_EQ(network.requests().banner, 2);
    EXPECT_FALSE(ads->ShowBanner());
    Seconds(11);
    network.SetAvailable(Format::Banner, true);
    EXPECT_FALSE(ads->IsBannerLoaded());
    EXPECT_EQ(network.requests().banner, 3);
    Seconds(1.1);
    EXPECT_TRUE(ads->IsBannerLoaded());
}

TEST_F(AdCoordinatorTest, TheRectangleBannerShowsAtTheTopWhenLoaded) {
    Start();
    Seconds(1.2); // the rectangle banner starts a frame after the coordinator
    ASSERT_TRUE(ads->IsBanner_Rectangle_Ready());
    ads->ShowBanner_Banner();
    EXPECT_TRUE(network.bannerViewShown());
    ads->HideBanner_Banner();
    EXPECT_FALSE(network.bannerViewShown());
}

TEST_F(AdCoordinatorTest, ComingBackToTheGameSetsTheTimeScaleBackToOne) {
    Start();
    engine.time().timeScale = 0;
    engine.SetApplicationPaused(true);
    EXPECT_EQ(engine.time().timeScale, 0);
    engine.SetApplicationPaused(false);
    EXPECT_EQ(engine.time().timeScale, 1);
}

TEST_F(AdCoordinatorTest, WithNoNetworkNothingIsEverLoaded) {
    auto& services = engine.Get<platform::Services>();
    services.mediation = nullptr;
    services.adNetwork = nullptr;
    Start();
    Seconds(40);
    EXPECT_FALSE(ads->IsRewardVideoLoaded());
    EXPECT_FALSE(ads->IsInterstitialReady());
    EXPECT_FALSE(ads->IsBannerLoaded());
    EXPECT_FALSE(ads->ShowBanner());
    EXPECT_FALSE(ads->IsBanner_Rectangle_Ready());
    std::vector<bool> answers;
    Show(answers);
    EXPECT_EQ(answers, std::vector<bool>{false});
    int continued = 0;
    ads->ShowInterstitial([&] { ++continued; });
    EXPECT_EQ(continued, 1);
}

} // namespace
