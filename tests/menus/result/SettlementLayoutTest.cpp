// The result window as the player sees it on a 1334 x 750 screen: everything on the window and
// apart, and every text, in each of the five languages, inside its box.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdCoordinator.h"
#include "app/host/GameHost.h"
#include "core/config/GameConst.h"
#include "core/ui/UIGameController.h"
#include "core/util/GameUtility.h"
#include "menus/result/Settlement.h"
#include "platform/engine/Engine.h"
#include "platform/localization/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"
#include "support/WidgetBounds.h"

using namespace game;

namespace {

// A video always loaded, so the window shows every offer.
class LoadedAds : public AdCoordinator {
public:
    bool IsRewardVideoLoaded() override { return true; }
};

// What the player reads or touches, each a box of its own. The loss title and the replay button
// take the places of the win title and the next button.
const char* const kWidgets[] = {"Title_Win",          "Label_Text_GameTime", "Text_GameTime",
                                "Label_Text_KillNum", "Text_KillNum",        "Label_Text_HeadshotNum",
                                "Text_HeadshotNum",   "Label_Reward",        "Image_Coin",
                                "Text_Reward",        "Button_DoubleReward", "TryWeaponPlane",
                                "Button_Left",        "Button_Upgrade",      "Button_Next"};
// Inside the offer; the congratulations come in the watch button's place once it has gone.
const char* const kOfferParts[] = {"Text_TryTitle", "Image_WeaponIcon", "Text_WeaponName", "Text_GrenadeNum",
                                   "Button_WatchAds"};

using testing_support::Bounds;
using testing_support::Inside;
using testing_support::Overlap;

class SettlementLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConst::ResetInstance();
        host = std::make_unique<host::GameHost>(testing_support::HostOptionsFor(home.root(), "Scene1"));
        ASSERT_TRUE(host->Boot());
        host->engine().CreateGameObject("Ads")->AddComponent<LoadedAds>();
        host->Step();
        UIGameController::GetInstance()->Push(UIType::Settlement);
        window = Settlement::instance.get();
        ASSERT_TRUE(window);
        window->SetGameEndValue(true, 593, 7, 3);
        for (int i = 0; i < 60; ++i) host->Step();
    }
    void TearDown() override { AdCoordinator::instance.reset(); }
    platform::RectTransform& Rect(const char* name) {
        platform::Transform* t = GameUtility::FindDeepChild(window->transform(), name);
        if (!t) throw std::runtime_error(std::string("no ") + name + " in the result window");
        return *t->gameObject().GetComponent<platform::RectTransform>();
    }
    std::vector<std::pair<std::string, platform::Rect>> Boxes(const auto& names) {
        std::vector<std::pair<std::string, platform::Rect>> out;
        for (const char* name : names) out.emplace_back(name, Bounds(Rect(name)));
        return out;
    }
    void ExpectApartInside(const std::vector<std::pair<std::string, platform::Rect>>& boxes, const platform::Rect& in) {
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(Inside(boxes[i].second, in)) << boxes[i].first << " leaves its frame";
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(Overlap(boxes[i].second, boxes[j].second)) << boxes[i].first << " / " << boxes[j].first;
            }
        }
    }

    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
    Settlement* window = nullptr;
};

TEST_F(SettlementLayoutTest, WidgetsStayOnTheWindowAndApart) {
    ASSERT_TRUE(Rect("TryWeaponPlane").gameObject().activeInHierarchy());
    ASSERT_TRUE(Rect("Button_DoubleReward").gameObject().activeInHierarchy());
    const platform::Rect frame = Bounds(*window->GetComponent<platform::RectTransform>());
    const platform::Rect screen = platform::Rect::MinMax(-667, -375, 667, 375);
    EXPECT_TRUE(Inside(frame, screen));
    ExpectApartInside(Boxes(kWidgets), frame);
    ExpectApartInside(Boxes(kOfferParts), Bounds(Rect("TryWeaponPlane")));
    EXPECT_TRUE(Inside(Bounds(Rect("Text_Congratulations")), Bounds(Rect("TryWeaponPlane"))));
}

// Every fixed text in every language, and the captions and numbers the window writes.
TEST_F(SettlementLayoutTest, EveryTextFitsItsBoxInEveryLanguage) {
    const auto fits = [](platform::Text& text, const std::string& value) { testing_support::ExpectFits(text, value); };
    const int localized = testing_support::ExpectLocalizedTextsFit(window->gameObject());
    EXPECT_GE(localized, 12);
    for (int language = 1; language <= 5; ++language) {
        fits(*window->_textPlayContinue,
             std::string(Settlement::NextLevelCaption(static_cast<GameLanguage>(language))));
        fits(*window->_textRestart, std::string(Settlement::ReplayCaption(static_cast<GameLanguage>(language))));
    }
    fits(*window->_txtReward, "999999");
    fits(*window->_killNum, "999");
    fits(*window->_headShotsNum, "999");
    fits(*window->_gameTimeTxt, "60:00");
}

} // namespace
