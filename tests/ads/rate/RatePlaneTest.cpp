// The rate-us panel in a mission scene, offered by the result screen as at a mission's end and
// played with driver taps: what each choice opens, whether the game counts as rated, the grey
// e-mail button, the pop-in, and when the result screen offers the panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ads/rate/RatePlane.h"
#include "app/headless/Driver.h"
#include "app/host/GameHost.h"
#include "core/boot/LoadingOnces.h"
#include "core/config/GameConst.h"
#include "core/resources/ResourceManager.h"
#include "core/ui/UIGameController.h"
#include "menus/result/Settlement.h"
#include "platform/object/Transform.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"

using namespace game;

namespace {

const std::string kStorePage = "https://play.google.com/store/apps/details?id=com.longshotgames.sniper";
const std::string kMail = "mailto:support%40longshot-games.example?subject=My%20Subject&body=My%20Body";

class RatePlaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConst::ResetInstance();
        host = std::make_unique<host::GameHost>(testing_support::HostOptionsFor(home.root(), "Scene1"));
        ASSERT_TRUE(host->Boot());
        Steps(3);
        ASSERT_TRUE(LoadingOnces::Instance);
        UIGameController::GetInstance()->Push(UIType::Settlement);
        ASSERT_TRUE(Settlement::instance);
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) host->Step();
    }
    // One mission's end on the result screen; returns whether the panel was offered (and leaves it
    // open when it was).
    bool EndMission() {
        const size_t before = Stack().size();
        Settlement::instance->SetGameEndValue(true, 593, 2, 2);
        Steps(2);
        return Stack().size() > before && Stack().back() == UIType::RatePlane;
    }
    // The panel as the third mission of the run brings it.
    RatePlane& Offer() {
        LoadingOnces::Instance->InGamePlayTimes = 2;
        if (!EndMission()) throw std::runtime_error("the third mission brought no rate panel");
        return *RatePlane::instance;
    }
    const std::vector<UIType>& Stack() { return UIGameController::GetInstance()->windowStack; }
    bool PanelOpen() { return !Stack().empty() && Stack().back() == UIType::RatePlane; }
    bool Rated() { return platform::PlayerPrefs::GetInt("RateUsOrNo", 0) == 1; }
    // Driver commands against this game; returns what they printed.
    std::string Play(const std::string& script) {
        std::ostringstream out, err;
        headless::Driver driver(*host, out, err);
        std::istringstream in(script);
        EXPECT_EQ(driver.Run(in, "rate"), headless::Driver::Status::Ok) << script << err.str();
        return out.str();
    }
    std::string Opened() { return Play("print opened\n"); }

    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
};

struct ChoiceCase {
    const char* what;
    const char* taps;   // driver taps after the panel has popped in
    std::string opened; // what `print opened` then shows
    bool rated;
    bool open; // the panel is still up
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.what; }

class RatePlaneChoiceTest : public RatePlaneTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(RatePlaneChoiceTest, OpensAndMarksAsTheChoiceSays) {
    const ChoiceCase& c = GetParam();
    Offer();
    Play(std::string("wait 0.6\nprint opened\n") + c.taps);
    EXPECT_EQ(Opened(), c.opened + "\n");
    EXPECT_EQ(Rated(), c.rated);
    EXPECT_EQ(PanelOpen(), c.open);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, RatePlaneChoiceTest,
    ::testing::Values(
        ChoiceCase{"five_stars_rate", "tap Button_Star5\ntap Button_RateUs\n", "[\"" + kStorePage + "\"]", true, false},
        ChoiceCase{"four_stars_rate", "tap Button_Star4\ntap Button_RateUs\n", "[\"" + kStorePage + "\"]", true, false},
        // Only the last choice counts: a poor rating opens nothing, but is a rating.
        ChoiceCase{"five_then_two_rate", "tap Button_Star5\ntap Button_Star2\ntap Button_RateUs\n", "[]", true, false},
        ChoiceCase{"two_then_five_rate", "tap Button_Star2\ntap Button_Star5\ntap Button_RateUs\n",
                   "[\"" + kStorePage + "\"]", true, false},
        ChoiceCase{"no_star_rate", "tap Button_RateUs\n", "[]", false, false},
        ChoiceCase{"three_stars_mail", "tap Button_Star3\ntap Button_SendEmail\n", "[\"" + kMail + "\"]", false, false},
        ChoiceCase{"no_star_mail", "tap Button_SendEmail\n", "[\"" + kMail + "\"]", false, false},
        // The e-mail button is grey at 4 stars and more: it does nothing.
        ChoiceCase{"four_stars_mail", "tap Button_Star4\ntap Button_SendEmail\n", "[]", false, true},
        ChoiceCase{"four_then_one_mail", "tap Button_Star4\ntap Button_Star1\ntap Button_SendEmail\n",
                   "[\"" + kMail + "\"]", false, false},
        ChoiceCase{"five_stars_close", "tap Button_Star5\ntap Button_Close\n", "[]", false, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(RatePlaneTest, StarsLightUpToTheChoiceAndTheMailButtonGreysFromFour) {
    RatePlane& plane = Offer();
    Steps(40);
    const auto lit = [&] {
        std::string s;
        for (const auto& star : plane._starList) s += star->gameObject().activeSelf() ? '*' : '.';
        return s;
    };
    const platform::Image& mail = *plane._sendEmailBtn->GetComponent<platform::Image>();
    const auto gray = ResourceManager::GetInstance().GetGrayBtnSprite();
    ASSERT_TRUE(gray);
    ASSERT_TRUE(plane._normalSprite);
    EXPECT_EQ(lit(), ".....");
    EXPECT_EQ(mail.sprite, plane._normalSprite);

    const struct {
        int star;
        const char* lit;
        bool gray;
    } steps[] = {{5, "*****", true}, {2, "**...", false}, {4, "****.", true}, {3, "***..", false}, {1, "*....", false}};
    for (const auto& s : steps) {
        Play("tap Button_Star" + std::to_string(s.star) + "\n");
        EXPECT_EQ(lit(), s.lit) << s.star;
        EXPECT_EQ(mail.sprite == gray, s.gray) << s.star;
        EXPECT_EQ(plane._starNum, s.star);
        EXPECT_TRUE(plane.isChangeStar);
        EXPECT_EQ(plane.isToAppStore, s.star >= 4);
    }
}

// The body grows from nothing to its size in half a second, overshooting on the way (back ease).
TEST_F(RatePlaneTest, TheBodyPopsIn) {
    LoadingOnces::Instance->InGamePlayTimes = 2;
    Settlement::instance->SetGameEndValue(true, 593, 2, 2);
    ASSERT_TRUE(RatePlane::instance);
    platform::Transform& body = RatePlane::instance->_content->transform();
    EXPECT_EQ(body.localScale().x, 0);
    float largest = 0;
    for (int frame = 0; frame < 29; ++frame) {
        host->Step();
        largest = std::max(largest, body.localScale().x);
        EXPECT_LT(body.localScale().x, 1.2f);
    }
    EXPECT_GT(largest, 1.02f) << "no overshoot";
    Steps(2);
    EXPECT_FLOAT_EQ(body.localScale().x, 1);
    EXPECT_FLOAT_EQ(body.localScale().y, 1);
}

// The result screen offers the panel after every third mission of the run until the player has
// rated; closing it or rating with no star leaves the next offer three missions on.
TEST_F(RatePlaneTest, OfferedEveryThirdMissionUntilRated) {
    std::string offers;
    for (int mission = 1; mission <= 12; ++mission) {
        if (!EndMission()) continue;
        offers += std::to_string(mission) + " ";
        if (mission == 3) Play("wait 0.6\ntap Button_RateUs\n"); // no star chosen: not rated
        if (mission == 6) Play("wait 0.6\ntap Button_Close\n");
        if (mission == 9) Play("wait 0.6\ntap Button_Star2\ntap Button_RateUs\n");
        EXPECT_EQ(Rated(), mission >= 9) << mission;
    }
    EXPECT_EQ(offers, "3 6 9 ");
    EXPECT_TRUE(Rated());
    EXPECT_EQ(Stack(), std::vector<UIType>{UIType::Settlement});
}

TEST_F(RatePlaneTest, ARatedGameIsNeverOffered) {
    platform::PlayerPrefs::SetInt("RateUsOrNo", 1);
    for (int mission = 1; mission <= 6; ++mission) EXPECT_FALSE(EndMission()) << mission;
}

} // namespace
