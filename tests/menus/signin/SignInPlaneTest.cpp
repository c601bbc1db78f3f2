// The daily sign-in played in the start scene: the window is pushed on the pop-up stack as the
// main menu's button pushes it, then tapped through the driver over the device's local calendar.

#include <gtest/gtest.h>

#include <string>

#include "core/boot/GameLanguage.h"
#include "core/ui/UIType.h"
#include "menus/signin/SignInItem.h"
#include "support/MenuWindowHost.h"
#include "support/TestEngine.h"

using testing_support::MenuWindowHost;

namespace {

// Which cards show the collected mark and which one is collectible now.
std::string Marks(int firstUnmarked, int collectible) {
    std::string s;
    for (int day = 1; day <= 7; ++day) {
        const std::string card = "Day" + std::to_string(day);
        s += "expect visible " + card + "/Image_AlreadyRecieved \"" + (day < firstUnmarked ? "true" : "false") + "\"\n";
        s += "expect visible " + card + "/Image_Selected \"" + (day == collectible ? "true" : "false") + "\"\n";
    }
    return s;
}

class SignInPlaneTest : public ::testing::Test {
protected:
    testing_support::TempFolder work;
};

// A first start: day 1 only is collectible; collecting pays its coins, stamps the day and pops the
// reward panel, which stays shut to taps until its opening has played; the same day gives nothing
// more, even when the window is opened again.
TEST_F(SignInPlaneTest, DayOneOnAFirstStartThenNothingMoreThatDay) {
    MenuWindowHost menu(work.root() / "home", "2024-03-05T10:00:00");
    menu.Play("set pref PlayerMoney int 50\n");
    menu.Open(game::UIType::SignInPlane);
    menu.Play("expect windows \"main=[] popup=[SignInPlane] game=[]\"\n"
              "expect pref SignInTotalDays \"absent\"\n"
              "expect text Day1/Text_DayNun \"DAY1\"\n"
              "expect text Day1/Text_RewardNum \"100\"\n" +
              Marks(1, 1) +
              "tap Day2\n"
              "expect pref PlayerMoney \"50\"\n"
              "print audio\n"
              "tap Day1\n"
              "expect pref SignInTotalDays \"2\"\n"
              "expect pref PlayerMoney \"150\"\n"
              "expect visible RecieveReward \"true\"\n"
              "expect text Text_RecievedNum \"X100\"\n"
              "expect visible Image_CoinImg \"true\"\n"
              "expect visible Button_CloseGift/Text_Close \"false\"\n"
              "tap Button_CloseGift\n"
              "expect visible RecieveReward \"true\"\n"
              "wait 0.4\n"
              "expect visible Button_CloseGift/Text_Close \"true\"\n"
              "expect visible shanxian1 \"true\"\n"
              "expect audio ~ \"Sound_GetCoin\"\n"
              "tap Button_CloseGift\n"
              "expect visible RecieveReward \"false\"\n" +
              Marks(2, 0) +
              "tap Day2\n"
              "expect pref SignInTotalDays \"2\"\n"
              "expect pref PlayerMoney \"150\"\n"
              "tap Button_Close\n"
              "expect windows \"main=[] popup=[] game=[]\"\n"
              "clock 2024-03-05T23:59:00\n");
    menu.Open(game::UIType::SignInPlane);
    menu.Play(Marks(2, 0) + "tap Day2\nexpect pref SignInTotalDays \"2\"\n");
}

struct DayCase {
    const char* name;
    int totalDays;     // "SignInTotalDays" before opening
    const char* stamp; // the last collection ("" = never)
    const char* today;
    int firstUnmarked; // the first card without the collected mark
    int collectible;   // the card collectible now (0 = none)
    int storedDays;    // "SignInTotalDays" after opening
};

void PrintTo(const DayCase& c, std::ostream* os) { *os << c.name; }

class SignInDayRuleTest : public ::testing::TestWithParam<DayCase> {
protected:
    testing_support::TempFolder work;
};

// The day rule over the local calendar: same day means the same day of the month and month.
TEST_P(SignInDayRuleTest, CardsFollowTheCalendar) {
    const DayCase& c = GetParam();
    MenuWindowHost menu(work.root() / "home", c.today);
    std::string setup = "set pref SignInTotalDays int " + std::to_string(c.totalDays) + "\n";
    if (*c.stamp) {
        // The stamp is written the way the game writes it: collect on that date, then move the clock.
        setup = "set pref SignInTotalDays int " + std::to_string(c.totalDays - 1) + "\nclock " + c.stamp + "\n";
    }
    menu.Play(setup);
    if (*c.stamp) {
        menu.Open(game::UIType::SignInPlane);
        menu.Play("tap Day" + std::to_string(c.totalDays - 1) + "\nwait 0.5\ntap Button_CloseGift\ntap Button_Close\n" +
                  "expect pref SignInTotalDays \"" + std::to_string(c.totalDays) + "\"\nclock " + c.today + "\n");
    }
    menu.Open(game::UIType::SignInPlane);
    menu.Play(Marks(c.firstUnmarked, c.collectible) + "expect pref SignInTotalDays \"" + std::to_string(c.storedDays) +
              "\"\n");
}

INSTANTIATE_TEST_SUITE_P(
    Calendar, SignInDayRuleTest,
    ::testing::Values(
        DayCase{"Day3CollectedToday", 4, "2024-03-05T08:00:00", "2024-03-05T21:00:00", 4, 0, 4},
        DayCase{"Day3CollectedYesterday", 4, "2024-03-04T23:00:00", "2024-03-05T00:30:00", 4, 4, 4},
        DayCase{"Day7CollectedYesterdayStartsAgain", 8, "2024-03-04T12:00:00", "2024-03-05T12:00:00", 1, 1, 1},
        DayCase{"Day7CollectedTodayStaysDone", 8, "2024-03-05T09:00:00", "2024-03-05T12:00:00", 8, 0, 8},
        DayCase{"SameDayOfAnotherMonthIsANewDay", 3, "2024-03-05T12:00:00", "2024-04-05T12:00:00", 3, 3, 3},
        DayCase{"NextDayOfTheMonthIsANewDay", 3, "2024-03-05T12:00:00", "2024-03-06T12:00:00", 3, 3, 3},
        DayCase{"ThreeMissedDaysAfterDay2", 3, "2024-03-05T12:00:00", "2024-03-09T12:00:00", 3, 3, 3},
        DayCase{"AcrossTheYear", 5, "2024-12-31T23:59:00", "2025-01-01T00:01:00", 5, 5, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Day 7's weapon card with every weapon owned gives 10 grenades and previews the grenade.
TEST_F(SignInPlaneTest, WeaponCardWithEveryWeaponOwnedGivesTenGrenades) {
    MenuWindowHost menu(work.root() / "home", "2024-03-05T10:00:00");
    menu.Play("set pref SignInTotalDays int 7\nset pref CsShootGrenadeNum int 4\n");
    menu.Open(game::UIType::SignInPlane);
    menu.Play(Marks(7, 7) + "expect text Day7/GunItem/Text_RewardNum ~ \"^(AWM|M249|M4A1|SCAR|Shotgun)$\"\n"
                            "tap Day7\n"
                            "expect pref SignInTotalDays \"8\"\n"
                            "expect pref CsShootGrenadeNum \"14\"\n"
                            "expect text Text_RecievedNum \"X10\"\n"
                            "expect visible Image_CoinImg \"false\"\n");
}

// Grenade cards add to the count and preview the grenade, without the coin icon.
TEST_F(SignInPlaneTest, GrenadeCardAddsToTheCount) {
    MenuWindowHost menu(work.root() / "home", "2024-03-05T10:00:00");
    menu.Play("set pref SignInTotalDays int 2\nset pref CsShootGrenadeNum int 1\n");
    menu.Open(game::UIType::SignInPlane);
    menu.Play("tap Day2\nexpect pref CsShootGrenadeNum \"3\"\nexpect text Text_RecievedNum \"X2\"\n"
              "expect visible Image_CoinImg \"false\"\n");
}

struct CaptionCase {
    game::GameLanguage language;
    const char* day3;
    const char* day7;
};

// The card captions in each display language.
TEST(SignInItemTest, DayCaptionsInEachLanguage) {
    const CaptionCase cases[] = {
        {game::GameLanguage::English, "DAY3", "DAY7"},
        {game::GameLanguage::ChineseSimplified, "第三天", "第七天"},
        {game::GameLanguage::ChineseTraditional, "第叁天", "第柒天"},
        {game::GameLanguage::Japanese, "3日目", "7日目"},
        {game::GameLanguage::Portuguese, "DIA3", "DIA7"},
    };
    for (const CaptionCase& c : cases) {
        EXPECT_EQ(game::SignInItem::GetDayNumDifferent(3, c.language), c.day3);
        EXPECT_EQ(game::SignInItem::GetDayNumDifferent(7, c.language), c.day7);
    }
    // Beyond the characters of the table the number is written in digits.
    EXPECT_EQ(game::SignInItem::GetDayNumDifferent(12, game::GameLanguage::ChineseSimplified), "第12天");
    EXPECT_EQ(game::SignInItem::GetDayNumDifferent(3, static_cast<game::GameLanguage>(9)), "DAY3");
}

// The window shows the captions of the device's language.
TEST(SignInPlaneLanguageTest, JapaneseDeviceShowsJapaneseCaptions) {
    testing_support::TempFolder work;
    MenuWindowHost menu(work.root() / "home", "2024-03-05T10:00:00", "Japanese");
    menu.Open(game::UIType::SignInPlane);
    menu.Play("expect text Day3/Text_DayNun \"3日目\"\nexpect text SignInPlane/Text_Title \"デイリーボーナス\"\n");
}

} // namespace
