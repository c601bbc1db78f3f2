#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "core/save/ArchiveData.h"
#include "core/util/GameUtility.h"
#include "mission/hud/GamePlane.h"
#include "mission/hud/KillRewardItem.h"
#include "platform/localization/LocalizedText.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"
#include "support/TestPaths.h"
#include "support/WidgetBounds.h"

using namespace game;

namespace {

// The HUD as a player sees it: the shipped mission scene on a 1334 × 750 screen, in each of the
// game's languages.
const char* const kLanguages[] = {"English", "ChineseSimplified", "ChineseTraditional", "Japanese", "Portuguese"};
// The language names of the localization package that a LocalizedText must cover.
const char* const kLocalizedNames[] = {"English", "Chinese", "ChineseTraditional", "Japanese", "Portuguese"};

// What a player reads or touches, each a box of its own: nothing may be drawn over another.
const char* const kWidgets[] = {
    "TimeBox",        "Text_EnemyTitle", "Text_EnemyInfo", "HealthBox",         "Button_Pause", "Button_CrossHairBtn",
    "WeaponBox",      "WalkController",  "Attack",         "Button_GrenadeBtn", "Button_Zoom",  "CrossHair",
    "Image_Headshot",
};
// Inside the weapon box, its pieces apart from one another.
const char* const kWeaponBoxParts[] = {"Text_Bullet", "Image_Weapon", "Text_WeaponName", "Button_ChangeWeapon"};

using testing_support::Bounds;
using testing_support::Inside;
using testing_support::Overlap;

std::string Describe(const platform::Rect& r) {
    return "[" + std::to_string(static_cast<int>(r.xMin())) + ".." + std::to_string(static_cast<int>(r.xMax())) +
           " x " + std::to_string(static_cast<int>(r.yMin())) + ".." + std::to_string(static_cast<int>(r.yMax())) + "]";
}

class GamePlaneLayoutTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        host::HostOptions options;
        options.data = testing_support::DataFolder();
        options.home = home.root();
        options.language = GetParam();
        options.operatingSystem = "Linux";
        options.backend = "offline";
        options.scene = "Scene1";
        options.level = 40;
        host = std::make_unique<host::GameHost>(options);
        ASSERT_TRUE(host->Boot());
        Steps(30);
        plane = GamePlane::instance.get();
        ASSERT_TRUE(plane);
        platform::Canvas* root = plane->GetComponent<platform::RectTransform>()->rootCanvas();
        ASSERT_TRUE(root);
        canvas = root->rect();
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) host->Step();
    }
    platform::GameObject& Find(const char* name) {
        platform::Transform* t = GameUtility::FindDeepChild(plane->transform(), name);
        if (!t) throw std::runtime_error(std::string("no ") + name + " in the HUD");
        return t->gameObject();
    }
    platform::Rect BoundsOf(const char* name, float scale = 1) {
        return Bounds(*Find(name).GetComponent<platform::RectTransform>(), scale);
    }
    // The fixed widgets with their boxes; the zoom button at the top of its pulse.
    std::vector<std::pair<std::string, platform::Rect>> FixedBoxes() {
        std::vector<std::pair<std::string, platform::Rect>> out;
        for (const char* name : kWidgets) {
            const bool pulses = std::string(name) == "Button_Zoom";
            out.emplace_back(name, BoundsOf(name, pulses ? 1.15f : 1));
        }
        return out;
    }

    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
    GamePlane* plane = nullptr;
    platform::Rect canvas;
};

TEST_P(GamePlaneLayoutTest, WidgetsStayOnTheScreenAndApart) {
    const auto boxes = FixedBoxes();
    for (const auto& [name, box] : boxes) {
        EXPECT_TRUE(Inside(box, canvas)) << name << " " << Describe(box) << " leaves the canvas " << Describe(canvas);
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(Overlap(boxes[i].second, boxes[j].second))
                << boxes[i].first << " " << Describe(boxes[i].second) << " overlaps " << boxes[j].first << " "
                << Describe(boxes[j].second);
        }
    }
    const platform::Rect weaponBox = BoundsOf("WeaponBox");
    for (size_t i = 0; i < std::size(kWeaponBoxParts); ++i) {
        const platform::Rect a = BoundsOf(kWeaponBoxParts[i]);
        EXPECT_TRUE(Inside(a, weaponBox)) << kWeaponBoxParts[i] << " " << Describe(a) << " leaves the weapon box";
        for (size_t j = i + 1; j < std::size(kWeaponBoxParts); ++j) {
            EXPECT_FALSE(Overlap(a, BoundsOf(kWeaponBoxParts[j])))
                << kWeaponBoxParts[i] << " overlaps " << kWeaponBoxParts[j];
        }
    }
    EXPECT_TRUE(Inside(BoundsOf("Text_GrenadeNum"), canvas));
}

// A kill's coins rise and fade out: while any of it shows it is on the screen and over nothing
// else, and it is gone by the end of its way.
TEST_P(GamePlaneLayoutTest, KillCoinsRiseOverNothingAndFadeBeforeTheEdge) {
    const auto boxes = FixedBoxes();
    plane->ShowKillReward(300);
    KillRewardItem* copy = nullptr;
    for (KillRewardItem* item : plane->gameObject().GetComponentsInChildren<KillRewardItem>()) {
        if (item != plane->_killRewardItem.get()) copy = item;
    }
    ASSERT_TRUE(copy);
    platform::Ref<KillRewardItem> alive(copy);
    int shownFrames = 0;
    for (int frame = 0; frame < 200 && alive; ++frame) {
        Steps(1);
        if (!alive) break;
        const float alpha = platform::CanvasGroup::GroupAlpha(copy->gameObject());
        if (alpha <= 0) continue;
        ++shownFrames;
        const platform::Rect box = Bounds(*copy->GetComponent<platform::RectTransform>());
        EXPECT_TRUE(Inside(box, canvas)) << "frame " << frame << ": " << Describe(box) << " is cut at the edge";
        for (const auto& [name, other] : boxes) {
            EXPECT_FALSE(Overlap(box, other)) << "frame " << frame << ": the coins " << Describe(box) << " are over "
                                              << name << " " << Describe(other);
        }
        if (HasFailure()) break;
    }
    EXPECT_GT(shownFrames, 60) << "the coins show for at least a second";
    EXPECT_FALSE(alive) << "the pop-up goes at the end of its way";
}

// Every text of the HUD fits its box in this language: no second line cut off, no text running
// past its box into a neighbour.
TEST_P(GamePlaneLayoutTest, TextsFitTheirBoxes) {
    plane->ShowKillReward(300);
    Steps(1);
    for (platform::Text* text : plane->gameObject().GetComponentsInChildren<platform::Text>(true)) {
        const std::string& name = text->gameObject().name();
        const platform::Rect box = text->rectTransform()->rect();
        EXPECT_LE(text->preferredWidth(), box.width + 0.5f) << name << " \"" << text->text << "\"";
        EXPECT_LE(text->preferredHeight(), box.height + 0.5f) << name << " \"" << text->text << "\"";
    }
}

bool HasLetters(const std::string& rich) {
    const std::string s = platform::RichText::StripTags(rich);
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c & 0x80; });
}

// A text the player reads is in the player's language: labels carry all five, and a text the
// HUD writes uses its label's words.
TEST_P(GamePlaneLayoutTest, EveryLabelIsLocalized) {
    for (platform::Text* text : plane->gameObject().GetComponentsInChildren<platform::Text>(true)) {
        const std::string& name = text->gameObject().name();
        if (name == "Text_WeaponName") continue; // weapon names are names in every language
        const auto* localized = text->GetComponent<platform::LocalizedText>();
        if (!localized) {
            EXPECT_FALSE(HasLetters(text->text)) << name << " reads \"" << text->text << "\" in every language";
            continue;
        }
        for (const char* language : kLocalizedNames) {
            EXPECT_TRUE(localized->texts.contains(language)) << name << " has no " << language << " text";
        }
    }
    const bool english = std::string(GetParam()) == "English";
    plane->ShowKillReward(300);
    for (KillRewardItem* item : plane->gameObject().GetComponentsInChildren<KillRewardItem>()) {
        if (item == plane->_killRewardItem.get()) continue;
        const std::string shown = item->_killRewardTxt->text;
        EXPECT_NE(shown.find("+300"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("{0}"), std::string::npos) << shown;
        EXPECT_EQ(shown == "+300 Coins", english) << shown;
    }
}

// The aiming crosshair, when it is on, is the one at the centre of the screen; no other picture
// of the HUD shows that mark.
TEST_P(GamePlaneLayoutTest, TheCrosshairIsAtTheCentreAlone) {
    const auto crosshair = host->engine().resources().Load<platform::Sprite>("UI/Crosshair");
    ASSERT_TRUE(crosshair);
    for (const int on : {0, 1}) {
        ArchiveData::GetInstance().SetIsNeedCrossHair(on);
        plane->UpdateCrossHair();
        Steps(1);
        for (platform::Image* image : plane->gameObject().GetComponentsInChildren<platform::Image>()) {
            if (image->sprite != crosshair || !image->enabled()) continue;
            EXPECT_EQ(image->gameObject().name(), "Image_CrossHair");
            const platform::Rect box = Bounds(*image->rectTransform());
            EXPECT_NEAR(box.center().x, canvas.center().x, 0.5f);
            EXPECT_NEAR(box.center().y, canvas.center().y, 0.5f);
        }
        EXPECT_EQ(Find("Image_CrossHair").activeInHierarchy(), on == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, GamePlaneLayoutTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
