// The rate-us panel as the player sees it on a 1334 x 750 screen once it has popped in: every
// part on the panel and apart, and every text, in each of the five languages, inside its box.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ads/rate/RatePlane.h"
#include "app/host/GameHost.h"
#include "core/config/GameConst.h"
#include "core/ui/UIGameController.h"
#include "core/util/GameUtility.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"
#include "support/WidgetBounds.h"

using namespace game;
using testing_support::Bounds;
using testing_support::Inside;
using testing_support::Overlap;

namespace {

// Content is left out of the list: it is the box these parts must lie inside, so it would overlap
// each of them.
const char* const kParts[] = {"Text_Title",   "Button_Close", "Button_Star1",  "Button_Star2",  "Button_Star3",
                              "Button_Star4", "Button_Star5", "Text_StarTips", "Button_RateUs", "Button_SendEmail"};

// Boots a real game in Scene1 and opens the panel through the window stack, so the boxes measured
// are those of the loaded layout. A fatal failure in SetUp keeps the test body from running with a
// null window.
class RatePlaneLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConst::ResetInstance();
        host = std::make_unique<host::GameHost>(testing_support::HostOptionsFor(home.root(), "Scene1"));
        ASSERT_TRUE(host->Boot());
        host->Step();
        UIGameController::GetInstance()->Push(UIType::RatePlane);
        window = RatePlane::instance.get();
        ASSERT_TRUE(window);
        // The pop-in scales the body up from nothing over half a second, so boxes measured earlier
        // would be too small or, during the overshoot, too large. Sixty frames of 1/60 s give it a
        // full second.
        for (int i = 0; i < 60; ++i) host->Step();
    }
    platform::RectTransform& Rect(const char* name) {
        platform::Transform* t = GameUtility::FindDeepChild(window->transform(), name);
        // ASSERT_TRUE cannot be used in a function that returns a reference; the exception fails
        // the test and names the part.
        if (!t) throw std::runtime_error(std::string("no ") + name + " in the rate panel");
        return *t->gameObject().GetComponent<platform::RectTransform>();
    }

    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
    RatePlane* window = nullptr;
};

TEST_F(RatePlaneLayoutTest, PartsStayOnThePanelAndApart) {
    const platform::Rect body = Bounds(Rect("Content"));
    // The screen's origin is its centre, so 1334 x 750 runs from -667 to 667 and from -375 to 375.
    EXPECT_TRUE(Inside(body, platform::Rect::MinMax(-667, -375, 667, 375)));
    std::vector<std::pair<std::string, platform::Rect>> boxes;
    for (const char* name : kParts) boxes.emplace_back(name, Bounds(Rect(name)));
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(Inside(boxes[i].second, body)) << boxes[i].first << " leaves the panel";
        // Starting at i + 1 compares each pair once and no part with itself: ten parts make 45
        // pairs.
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(Overlap(boxes[i].second, boxes[j].second)) << boxes[i].first << " / " << boxes[j].first;
    }
    // Each lit star lies on its own star button.
    for (int n = 1; n <= 5; ++n) {
        const std::string button = "Button_Star" + std::to_string(n);
        // The list counts from 0 and the button names from 1, so star 1 is _starList[0].
        EXPECT_TRUE(Inside(Bounds(*window->_starList[n - 1]->GetComponent<platform::RectTransform>()),
                           Bounds(Rect(button.c_str()))))
            << "star " << n;
    }
}

TEST_F(RatePlaneLayoutTest, EveryTextFitsItsBoxInEveryLanguage) {
    EXPECT_EQ(testing_support::ExpectLocalizedTextsFit(window->gameObject()), 4);
}

} // namespace
