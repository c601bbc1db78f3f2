// The more-games window, the recommended-game popup and the rotating icon on a 1334 x 750
// screen in each of the five languages: every text inside its box, the parts on the screen and
// apart, and the longest game name on two lines at most.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/promotion/AdHighlyRecommented.h"
#include "ads/promotion/MoreGameItem.h"
#include "ads/promotion/MoreGamePlane.h"
#include "app/host/GameHost.h"
#include "core/ui/UIMainController.h"
#include "core/util/GameUtility.h"
#include "menus/mapchoose/MapChoosePlane.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/PlayInProcess.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"
#include "support/WidgetBounds.h"

using namespace game;
using BrindleFramework::Services::Promotion::MoreGamePlane;
using testing_support::Bounds;
using testing_support::Inside;
using testing_support::Overlap;

namespace {

// Boots a real game host for one language at a time, opens the more-games window by script, then
// measures laid-out rectangles instead of comparing pictures. The fixture does the booting and
// opening, so both tests start with the window already up. Box finds a widget by name and returns
// its bounds, and the tests compare these with the screen, with a parent frame or with each other.
// Two tests over five languages make ten runs, each with its own host and temporary folder.
const char* const kLanguages[] = {"English", "ChineseSimplified", "ChineseTraditional", "Japanese", "Portuguese"};
// Centred on the origin: half of 1334 is 667 and half of 750 is 375.
const platform::Rect kScreen = platform::Rect::MinMax(-667, -375, 667, 375);

class PromotionLayoutTest : public ::testing::TestWithParam<const char*> {
protected:
    // The fatal assertions matter here: when one fails in SetUp, GoogleTest skips the test body,
    // which dereferences the window without a check of its own.
    void SetUp() override {
        auto options = testing_support::HostOptionsFor(home.root(), "Start");
        options.language = GetParam();
        host = std::make_unique<host::GameHost>(options);
        ASSERT_TRUE(host->Boot());
        Play("until scene Start 10\nstep 2\n");
        UIMainController::GetInstance()->HttpPush(UIType::MoreGame);
        Play("step 3\n");
        ASSERT_TRUE(MoreGamePlane::Insatance);
    }
    void Play(const std::string& script) {
        const auto run = testing_support::PlayInProcess(*host, script);
        EXPECT_TRUE(run.ok) << run.err;
    }
    // A missing widget throws instead of returning an empty rectangle, which could pass the
    // overlap checks unnoticed. GoogleTest reports the exception as a failure.
    platform::Rect Box(platform::Transform& root, const char* name) {
        platform::Transform* t = GameUtility::FindDeepChild(root, name);
        if (!t) throw std::runtime_error(std::string("no ") + name);
        return Bounds(*t->gameObject().GetComponent<platform::RectTransform>());
    }
    // The inner loop starts at i + 1, so each pair is compared once: four names give six
    // comparisons.
    void ExpectApartOnScreen(platform::Transform& root, const std::vector<const char*>& names) {
        for (size_t i = 0; i < names.size(); ++i) {
            const platform::Rect a = Box(root, names[i]);
            EXPECT_TRUE(Inside(a, kScreen)) << names[i] << " leaves the screen";
            for (size_t j = i + 1; j < names.size(); ++j)
                EXPECT_FALSE(Overlap(a, Box(root, names[j]))) << names[i] << " / " << names[j];
        }
    }

    // Declared before the host, so it is destroyed after it and the folder outlives the game that
    // was started in it.
    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
};

TEST_P(PromotionLayoutTest, TheMoreGamesWindowReadsAndItsRowsFit) {
    platform::GameObject& window = MoreGamePlane::Insatance->gameObject();
    // The minimum keeps the test from passing when few or no localized texts were found to
    // measure.
    EXPECT_GE(testing_support::ExpectLocalizedTextsFit(window), 5);
    platform::Transform& root = window.transform();
    ExpectApartOnScreen(root, {"Text_Title", "Button_Close", "Scrollect", "Button_AllGames"});
    auto& rows = MoreGamePlane::Insatance->_moreGameItemList;
    ASSERT_FALSE(rows.empty());
    platform::Transform& row = rows[0]->transform();
    const platform::Rect frame = Bounds(*row.gameObject().GetComponent<platform::RectTransform>());
    for (const char* part : {"Image_Icon", "Text_GameName", "Button_Install"})
        EXPECT_TRUE(Inside(Box(row, part), frame)) << part;
    EXPECT_FALSE(Overlap(Box(row, "Text_GameName"), Box(row, "Button_Install")));
    // Two rows side by side inside the scrolling box.
    ASSERT_GE(rows.size(), 2u);
    const platform::Rect scroll = Box(root, "Scrollect");
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(Inside(Bounds(*rows[i]->GetComponent<platform::RectTransform>()), scroll)) << i;
    // Two hard cases for the same label: a name mixing Chinese and Latin script, and a long
    // Portuguese one with accents.
    testing_support::ExpectFits(*rows[0]->_gameNameTxt, "雪原猎手 Snow Hunter", true);
    testing_support::ExpectFits(*rows[0]->_gameNameTxt, "Operação Tempestade do Deserto", true);
}

TEST_P(PromotionLayoutTest, ThePopupAndTheIconRead) {
    AdHighlyRecommented& popup = *MapChoosePlane::Instance->adHighlyRecommentedPlane;
    EXPECT_GE(testing_support::ExpectLocalizedTextsFit(popup.gameObject()), 2);
    platform::Transform* icon = GameUtility::FindDeepChild(MapChoosePlane::Instance->transform(), "AdsPromotionIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_GE(testing_support::ExpectLocalizedTextsFit(icon->gameObject()), 1);
    platform::Transform& card = *GameUtility::FindDeepChild(popup.transform(), "AnimationLayerTrans");
    // Pulsing down to 97 %, the card's parts stay on it and apart; the close button stays on screen.
    const platform::Rect frame = Bounds(*card.gameObject().GetComponent<platform::RectTransform>(), 0.97f);
    for (const char* part : {"Text_Recommend", "Image_App", "Button_DownLoad"})
        EXPECT_TRUE(Inside(Box(card, part), frame)) << part;
    EXPECT_FALSE(Overlap(Box(card, "Text_Recommend"), Box(card, "Image_App")));
    EXPECT_FALSE(Overlap(Box(card, "Image_App"), Box(card, "Button_DownLoad")));
    EXPECT_TRUE(Inside(Box(popup.transform(), "Button_Close"), kScreen));
    EXPECT_TRUE(Inside(Bounds(*icon->gameObject().GetComponent<platform::RectTransform>()), kScreen));
}

// The language becomes the suffix of the test name, as in
// Languages/PromotionLayoutTest.ThePopupAndTheIconRead/Japanese. GoogleTest wants these suffixes
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Languages, PromotionLayoutTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
