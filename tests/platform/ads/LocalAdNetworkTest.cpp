// The simulated ad network: its settings, when it answers, what it fills, its video window.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/ads/LocalAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Text.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"
#include "support/TestPaths.h"

using platform::LocalAdNetwork;
using platform::LocalAdSettings;

namespace {

TEST(LocalAdSettingsTest, OverridesTakeTheirValuesOrSayWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error; // empty: taken
        double fill, latency, fail;
    };
    const Case cases[] = {
        {"fill=0.8,latency=1.5,fail=0.1", "", 0.8, 1.5, 0.1},
        {"latency=0", "", 1, 0, 0},
        {"fail=1,fill=0", "", 0, 1, 1},
        {"fill=1.5", "fill must be a number from 0 to 1", 1, 1, 0},
        {"fill=0.5,fail=-1", "fail must be a number from 0 to 1", 1, 1, 0},
        {"latency=1e9", "latency must be a number from 0 to 3600", 1, 1, 0},
        {"latency=nan", "latency must be a number from 0 to 3600", 1, 1, 0},
        {"fill=0.5x", "fill must be a number from 0 to 1, not \"0.5x\"", 1, 1, 0},
        {"speed=2", "\"speed=2\" is not fill=N, latency=N or fail=N", 1, 1, 0},
        {"retry=5", "\"retry=5\" is not fill=N, latency=N or fail=N", 1, 1, 0},
        {"fill=0.5,", "\"\" is not fill=N, latency=N or fail=N", 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LocalAdSettings s;
        std::string error;
        EXPECT_EQ(s.ApplyOverrides(c.text, error), std::string(c.error).empty());
        EXPECT_EQ(error, c.error);
        // A refused text changes nothing.
        EXPECT_EQ(s.fill, c.fill);
        EXPECT_EQ(s.latency, c.latency);
        EXPECT_EQ(s.fail, c.fail);
    }
}

TEST(LocalAdSettingsTest, TheSettingsFileNamesAWrongKey) {
    const std::pair<nlohmann::json, std::string> cases[] = {
        {{{"fill", "all"}}, "fill must be a number from 0 to 1"},
        {{{"videoSeconds", 0}}, "videoSeconds must be a number from 0.1 to 3600"},
        {{{"overlay", ""}}, "overlay must be a template's path"},
        {{{"colour", 1}}, "unknown key \"colour\""},
        {nlohmann::json::array(), "localNetwork must be an object"},
    };
    for (const auto& [json, message] : cases) {
        LocalAdSettings s;
        std::string error;
        EXPECT_FALSE(s.Read(json, error)) << json;
        EXPECT_EQ(error, message);
    }
    LocalAdSettings s;
    std::string error;
    ASSERT_TRUE(s.Read({{"fill", 0.25}, {"skipAfter", 2}, {"smartBanner", "X/Y"}}, error)) << error;
    EXPECT_EQ(s.fill, 0.25);
    EXPECT_EQ(s.skipAfter, 2);
    EXPECT_EQ(s.smartBanner, "X/Y");
    EXPECT_EQ(s.latency, 1) << "what the file leaves out keeps its default";
}

class LocalAdNetworkTest : public ::testing::Test {
protected:
    void Make(LocalAdSettings settings, std::uint64_t seed = 1) {
        engine = std::make_unique<platform::Engine>(platform::Engine::Options{testing_support::DataFolder(), seed});
        network = &engine->Get<LocalAdNetwork>();
        network->Configure(std::move(settings));
    }
    void Seconds(double s) { testing_support::StepSeconds(*engine, s); }
    LocalAdSettings With(double fill, double latency, double fail = 0) {
        LocalAdSettings s;
        s.fill = fill;
        s.latency = latency;
        s.fail = fail;
        return s;
    }

    std::unique_ptr<platform::Engine> engine;
    LocalAdNetwork* network = nullptr;
    testing_support::LogCatcher log;
};

// A load is answered `latency` seconds later in a frame, never inside the call; a latency of 0
// answers in the next frame.
TEST_F(LocalAdNetworkTest, ALoadIsAnsweredAfterItsLatencyInALaterFrame) {
    for (const double latency : {0.0, 1.5}) {
        SCOPED_TRACE(latency);
        Make(With(1, latency));
        auto interstitial = network->CreateInterstitial("unit");
        int loaded = 0;
        interstitial->events.onLoaded = [&] { ++loaded; };
        interstitial->LoadAd();
        EXPECT_EQ(loaded, 0);
        EXPECT_FALSE(interstitial->IsLoaded());
        if (latency > 0) {
            Seconds(latency - 0.1);
            EXPECT_EQ(loaded, 0);
            Seconds(0.2);
        } else {
            testing_support::StepFrames(*engine, 1);
        }
        EXPECT_EQ(loaded, 1);
        EXPECT_TRUE(interstitial->IsLoaded());
    }
}

// Shares between 0 and 1 draw from the engine's random source: the same seed fills the same
// loads; another seed fills others; about the share is filled.
TEST_F(LocalAdNetworkTest, FillsRepeatFromTheSeed) {
    auto fills = [&](std::uint64_t seed) {
        Make(With(0.5, 0), seed);
        std::string pattern;
        auto banner = network->CreateBannerView("unit", platform::AdSize::Standard, platform::AdPosition::Top);
        banner->events.onLoaded = [&] { pattern += '1'; };
        banner->events.onFailedToLoad = [&](const std::string&) { pattern += '0'; };
        for (int i = 0; i < 200; ++i) {
            banner->LoadAd();
            testing_support::StepFrames(*engine, 1);
        }
        return pattern;
    };
    const std::string a = fills(7), b = fills(7), c = fills(8);
    ASSERT_EQ(a.size(), 200u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    const auto filled = std::count(a.begin(), a.end(), '1');
    EXPECT_GT(filled, 70);
    EXPECT_LT(filled, 130);
}

// A banner view that goes before its answer hears nothing; one that stays is drawn only once
// loaded and shown, at its position.
TEST_F(LocalAdNetworkTest, BannerViewsAreDrawnWhereTheyAreShownAndGoWithTheirOwner) {
    Make(With(1, 0.5));
    int heard = 0;
    {
        auto gone = network->CreateBannerView("unit", platform::AdSize::Standard, platform::AdPosition::Top);
        gone->events.onLoaded = [&] { ++heard; };
        gone->LoadAd();
    }
    auto banner = network->CreateBannerView("unit", platform::AdSize::Smart, platform::AdPosition::Center);
    banner->Show();
    EXPECT_FALSE(network->bannerViewShown()) << "nothing loaded yet";
    banner->LoadAd();
    Seconds(0.6);
    EXPECT_EQ(heard, 0);
    banner->SetPosition(platform::AdPosition::Bottom);
    banner->Show();
    EXPECT_TRUE(network->bannerViewShown());
    platform::GameObject* art = engine->Find("Image_Banner");
    ASSERT_NE(art, nullptr);
    EXPECT_NE(engine->Find("AdBannerSmart"), nullptr);
    network->SetAvailable(LocalAdNetwork::Format::Banner, false);
    EXPECT_FALSE(network->bannerViewShown()) << "withdrawn";
    banner.reset();
    testing_support::StepFrames(*engine, 1);
    EXPECT_EQ(engine->Find("AdBannerSmart"), nullptr) << "the picture goes with its view";
}

// The video window counts its seconds down, offers the skip after 5 s and the close at the end;
// the reward comes when the countdown ends, and time runs on while the game's is stopped.
TEST_F(LocalAdNetworkTest, TheVideoWindowCountsDownAndOffersSkipThenClose) {
    Make(With(1, 0));
    network->SetListener(nullptr);
    auto& video = network->RewardedVideo();
    std::vector<std::string> events;
    video.events.onOpening = [&] { events.push_back("opening"); };
    video.onRewarded = [&] { events.push_back("rewarded"); };
    video.events.onClosed = [&] { events.push_back("closed"); };
    video.LoadAd("unit");
    testing_support::StepFrames(*engine, 1);
    ASSERT_TRUE(video.IsLoaded());
    video.Show();
    EXPECT_FALSE(video.IsLoaded()) << "a video is shown once";
    engine->time().timeScale = 0;
    auto find = [&](const char* name) { return engine->Find(name); };
    ASSERT_NE(find("AdVideoOverlay"), nullptr);
    EXPECT_EQ(find("Button_Skip"), nullptr);
    EXPECT_EQ(find("Button_Close"), nullptr);
    testing_support::StepFrames(*engine, 60);
    EXPECT_EQ(find("Text_Countdown")->GetComponent<platform::Text>()->text, "7");
    network->overlay().PressSkip();
    EXPECT_TRUE(network->videoShowing()) << "no skip before 5 s";
    testing_support::StepFrames(*engine, 4 * 60 + 1);
    EXPECT_NE(find("Button_Skip"), nullptr);
    testing_support::StepFrames(*engine, 3 * 60);
    EXPECT_EQ(find("Button_Skip"), nullptr);
    ASSERT_NE(find("Button_Close"), nullptr);
    EXPECT_EQ(find("Text_Countdown")->GetComponent<platform::Text>()->text, "0");
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "rewarded"}));
    network->overlay().PressClose();
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "rewarded", "closed"}));
    testing_support::StepFrames(*engine, 1);
    EXPECT_EQ(find("AdVideoOverlay"), nullptr);
}

TEST_F(LocalAdNetworkTest, ASharedFailureMakesEveryShowFailWithNoWindow) {
    Make(With(1, 0, 1));
    auto& video = network->RewardedVideo();
    std::string failed;
    video.onFailedToShow = [&](const std::string& message) { failed = message; };
    video.LoadAd("unit");
    testing_support::StepFrames(*engine, 1);
    video.Show();
    EXPECT_FALSE(network->videoShowing());
    EXPECT_EQ(failed, "") << "the answer comes in a frame";
    testing_support::StepFrames(*engine, 1);
    EXPECT_EQ(failed, "The video failed to show");
}

} // namespace
