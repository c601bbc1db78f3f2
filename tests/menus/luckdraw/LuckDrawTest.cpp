// The prize wheel in the start scene: the window is pushed on the pop-up stack as the main menu's
// button pushes it; the draw is checked in process, the spins are played through the driver.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ads/AdCoordinator.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/ui/UIType.h"
#include "menus/luckdraw/LuckDraw.h"
#include "menus/luckdraw/LuckDrawItem.h"
#include "menus/luckdraw/LuckDrawPlane.h"
#include "support/LogCatcher.h"
#include "support/MenuWindowHost.h"
#include "support/TestEngine.h"

using testing_support::MenuWindowHost;

namespace {

constexpr int kSpins = 10000;

// The wheel of the lucky-draw window, opened on 5 March.
class LuckDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        menu_.emplace(work_.root() / "home", "2024-03-05T10:00:00");
        menu_->Open(game::UIType::LuckDrawPlane);
        ASSERT_TRUE(game::LuckDrawPlane::instance);
        wheel_ = game::LuckDrawPlane::instance->_commonLuckDrawPlane.get();
        ASSERT_NE(wheel_, nullptr);
        ASSERT_GE(wheel_->_luckDrawItemList.size(), 8u);
    }
    std::vector<game::LuckDrawItem*> Slots() const {
        std::vector<game::LuckDrawItem*> out;
        for (const auto& s : wheel_->_luckDrawItemList) out.push_back(s.get());
        return out;
    }
    game::LuckDrawItem* WeaponSlot() const {
        for (game::LuckDrawItem* s : Slots())
            if (s->_rewardWeaponItem) return s;
        return nullptr;
    }
    // Only the slot `index` can be drawn.
    void OnlySlot(int index) {
        for (game::LuckDrawItem* s : Slots()) s->drawWeight = s->itemIndex == index ? 1 : 0;
    }
    std::string Play(const std::string& script) { return menu_->Play(script); }

    testing_support::TempFolder work_;
    std::optional<MenuWindowHost> menu_;
    game::LuckDraw* wheel_ = nullptr;
};

struct WeightCase {
    const char* name;
    std::vector<int> weights; // by slot; empty: the window's own table
    bool weaponOwned;
};

void PrintTo(const WeightCase& c, std::ostream* os) { *os << c.name; }

class LuckDrawWeightTest : public LuckDrawTest, public ::testing::WithParamInterface<WeightCase> {};

// Over 10,000 seeded spins each slot's share is within 3 standard deviations of its weight's share;
// an owned weapon slot is never drawn and adds nothing to the total.
TEST_P(LuckDrawWeightTest, EachSlotIsDrawnByItsWeight) {
    const WeightCase& c = GetParam();
    game::LuckDrawItem* weapon = WeaponSlot();
    ASSERT_NE(weapon, nullptr) << "the wheel has no weapon prize";
    const bool wasOwned = weapon->_rewardWeaponItem->owned;
    weapon->_rewardWeaponItem->owned = c.weaponOwned;
    const auto slots = Slots();
    for (size_t i = 0; i < c.weights.size() && i < slots.size(); ++i) slots[i]->drawWeight = c.weights[i];

    int total = 0;
    for (game::LuckDrawItem* s : slots)
        if (s != weapon || !c.weaponOwned) total += s->drawWeight;
    EXPECT_EQ(wheel_->GetTotalLuckDrawWeight(), total);

    std::map<int, int> drawn;
    for (int i = 0; i < kSpins; ++i) ++drawn[wheel_->GetLuckDrawItemIndex()];
    for (game::LuckDrawItem* s : slots) {
        const bool excluded = s == weapon && c.weaponOwned;
        const double p = excluded ? 0.0 : static_cast<double>(s->drawWeight) / total;
        const double expected = kSpins * p;
        const double sigma = std::sqrt(kSpins * p * (1 - p));
        EXPECT_LE(std::abs(drawn[s->itemIndex] - expected), 3 * sigma)
            << "slot " << s->itemIndex << " weight " << s->drawWeight << " drawn " << drawn[s->itemIndex];
        if (p == 0) {
            EXPECT_EQ(drawn[s->itemIndex], 0) << "slot " << s->itemIndex;
        }
    }
    weapon->_rewardWeaponItem->owned = wasOwned;
}

INSTANTIATE_TEST_SUITE_P(
    Weights, LuckDrawWeightTest,
    ::testing::Values(WeightCase{"TheWindowsTable", {}, true},
                      WeightCase{"FiveFiveTen", {5, 5, 10, 0, 0, 0, 0, 0}, true},
                      WeightCase{"OwnedWeaponWithTheBiggestWeight", {1, 1, 1, 90, 1, 1, 1, 1}, true},
                      WeightCase{"UnownedWeaponIsDrawnToo", {10, 10, 10, 10, 10, 10, 10, 10}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing left to draw: the error is logged and the first slot comes out.
TEST_F(LuckDrawTest, NothingToDrawLogsAndGivesTheFirstSlot) {
    for (game::LuckDrawItem* s : Slots()) s->drawWeight = 0;
    testing_support::LogCatcher log;
    EXPECT_EQ(wheel_->GetTotalLuckDrawWeight(), 0);
    EXPECT_EQ(wheel_->GetLuckDrawItemIndex(), 0);
    EXPECT_TRUE(log.HasError("choose Index = -1 : middleWeight 0")) << log.ErrorText();
}

struct MoneyEvents {
    std::vector<int> olds;
    void OnMoneyNumChanged(int old) { olds.push_back(old); }
};

// A whole free spin: the coins are credited when it starts, the window cannot be closed while it
// runs, the highlight accelerates, holds, slows and stops on the prize, which blinks and shows in
// the panel; only then does the coin counter hear of the change, from the old balance.
TEST_F(LuckDrawTest, AFreeSpinPlayedToThePanel) {
    OnlySlot(4);
    ASSERT_EQ(wheel_->_luckDrawItemList[4]->giftType, game::SignInGiftType::Coin);
    const int prize = wheel_->_luckDrawItemList[4]->rewardNum;
    MoneyEvents events;
    auto& bus = game::EventDispatcher::GetInstance().GetEventManagerInstance();
    bus.AddEventListener(game::EventStringEnum::OnMoneyNumChanged, &events, &MoneyEvents::OnMoneyNumChanged);

    Play("set pref PlayerMoney int 50\n"
         "expect pref FreeLuckDrawDay \"absent\"\n"
         "expect visible Button_LuckDraw/Text_Content \"true\"\n"
         "expect visible Button_LuckDraw/Image_Watch \"false\"\n"
         "print audio\n"
         "tap CommonLuckDraw/Button_LuckDraw\n"
         "expect pref FreeLuckDrawDay \"5\"\n"
         "expect pref PlayerMoney \"" +
         std::to_string(50 + prize) +
         "\"\n"
         "expect visible Button_LuckDraw/Image_Watch \"true\"\n"
         "tap CommonLuckDraw/Button_LuckDraw\n"
         "wait 5\n"
         "tap LuckDrawPlane/Button_Close\n"
         "expect windows \"main=[] popup=[LuckDrawPlane] game=[]\"\n"
         "expect audio ~ \"^(Sound_Button,)?(Music_MainInterface,)?(LuckDraw_Tick,)+\"\n"
         "wait 5\n"
         "expect visible RecieveReward \"false\"\n"
         "until visible RecieveReward 30\n"
         "expect pref PlayerMoney \"" +
         std::to_string(50 + prize) +
         "\"\n"
         "expect text Text_RecievedNum \"X" +
         std::to_string(prize) +
         "\"\n"
         "expect audio ~ \"LuckDraw_Win\"\n"
         "expect visible LuckDrawItem4/Image_SelectedFrame \"true\"\n");
    EXPECT_TRUE(game::LuckDrawPlane::instance->IsCanChangedOrClosedLuckDrawPlane());
    // The one spin fired the event once, when the panel showed, with the balance before the prize.
    EXPECT_EQ(events.olds, std::vector<int>{50});
    Play("wait 0.4\n"
         "tap Button_CloseGift\n"
         "expect visible RecieveReward \"false\"\n"
         "tap LuckDrawPlane/Button_Close\n"
         "expect windows \"main=[] popup=[] game=[]\"\n");
    bus.RemoveEventListener(game::EventStringEnum::OnMoneyNumChanged, &events, &MoneyEvents::OnMoneyNumChanged);
}

// The spin's phases with the initial speeds: 1 to 5 slots a second in 4 s, 3 s at the top, down
// to 1 in 4 s, then on at 1 a second to the drawn slot.
TEST_F(LuckDrawTest, ThePhasesOfASpin) {
    OnlySlot(0);
    wheel_->StartLuckDraw();
    auto& host = menu_->host();
    const double start = host.engine().time().time;
    auto at = [&](double seconds) {
        while (host.engine().time().time - start < seconds - 1e-6) host.Step();
    };
    at(2);
    EXPECT_TRUE(wheel_->_isAddRotateSpeed);
    EXPECT_NEAR(wheel_->_middleRotateSpeed, 3.0f, 0.05f);
    at(5.5);
    EXPECT_TRUE(wheel_->_isAddRotateSpeed);
    EXPECT_FLOAT_EQ(wheel_->_middleRotateSpeed, 5.0f);
    at(7.2);
    EXPECT_TRUE(wheel_->_isReduceRotateSpeed);
    at(9.1);
    EXPECT_NEAR(wheel_->_middleRotateSpeed, 2.9f, 0.05f);
    at(11.2);
    EXPECT_FLOAT_EQ(wheel_->_middleRotateSpeed, 1.0f);
    EXPECT_FALSE(game::LuckDrawPlane::instance->IsCanChangedOrClosedLuckDrawPlane());
    at(20);
    EXPECT_FALSE(wheel_->IsSpinning());
    EXPECT_EQ(wheel_->_currentSelectedIndex, 0);
    EXPECT_TRUE(wheel_->_luckDrawItemList[0]->_isLuckDrawReslutChoose);
}

struct FreeDayCase {
    const char* name;
    int lastFreeDay; // "FreeLuckDrawDay"
    const char* today;
    bool free;
};

void PrintTo(const FreeDayCase& c, std::ostream* os) { *os << c.name; }

class LuckDrawFreeDayTest : public ::testing::TestWithParam<FreeDayCase> {
protected:
    testing_support::TempFolder work;
};

// One free spin per day of the month: only the day of the month is compared.
TEST_P(LuckDrawFreeDayTest, TheButtonShowsWhetherTheSpinIsFree) {
    const FreeDayCase& c = GetParam();
    MenuWindowHost menu(work.root() / "home", c.today);
    menu.Play("set pref FreeLuckDrawDay int " + std::to_string(c.lastFreeDay) + "\n");
    menu.Open(game::UIType::LuckDrawPlane);
    const std::string free = c.free ? "true" : "false";
    const std::string watch = c.free ? "false" : "true";
    menu.Play("expect visible Button_LuckDraw/Text_Content \"" + free + "\"\n" +
              "expect visible Button_LuckDraw/Image_Watch \"" + watch + "\"\n");
    EXPECT_EQ(game::LuckDrawPlane::IsCanFreeLuckDrawToday(), c.free);
}

INSTANTIATE_TEST_SUITE_P(Calendar, LuckDrawFreeDayTest,
                         ::testing::Values(FreeDayCase{"FirstVisit", -1, "2024-03-05T10:00:00", true},
                                           FreeDayCase{"SameDay", 5, "2024-03-05T23:59:59", false},
                                           FreeDayCase{"FifthOfTheNextMonth", 5, "2024-04-05T10:00:00", false},
                                           FreeDayCase{"NextDay", 5, "2024-03-06T00:00:01", true},
                                           FreeDayCase{"FirstAfterTheThirtyFirst", 31, "2024-04-01T10:00:00", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The free spin used, no ad coordinator: the tip "No Fill" and no spin.
TEST_F(LuckDrawTest, NoVideoNoSpin) {
    Play("set pref FreeLuckDrawDay int 5\nset pref PlayerMoney int 50\n"
         "tap CommonLuckDraw/Button_LuckDraw\n"
         "expect visible @\"No Fill\" \"true\"\n"
         "expect pref PlayerMoney \"50\"\n");
    EXPECT_FALSE(wheel_->IsSpinning());
    EXPECT_TRUE(game::LuckDrawPlane::instance->IsCanChangedOrClosedLuckDrawPlane());
}

// An ad coordinator whose rewarded video ends the way the test says.
class FakeAds : public game::AdCoordinator {
public:
    bool IsRewardVideoLoaded() override { return true; }
    void ShowRewardVideo(std::function<void(bool)> callBack) override { pending = std::move(callBack); }
    bool IsInterstitialReady() override { return true; }
    void ShowInterstitial(std::function<void()> callBack) override {
        ++interstitials;
        if (callBack) callBack();
    }
    std::function<void(bool)> pending;
    int interstitials = 0;
};

// With the free spin used a rewarded video buys a spin; a skipped one buys nothing. Closing the
// reward panel asks for an interstitial when one is ready.
TEST_F(LuckDrawTest, ARewardedVideoBuysASpin) {
    OnlySlot(1);
    ASSERT_EQ(wheel_->_luckDrawItemList[1]->giftType, game::SignInGiftType::Grenade);
    const int prize = wheel_->_luckDrawItemList[1]->rewardNum;
    FakeAds ads;
    game::AdCoordinator::instance = &ads;
    Play("set pref FreeLuckDrawDay int 5\nset pref CsShootGrenadeNum int 1\ntap CommonLuckDraw/Button_LuckDraw\n");
    ASSERT_TRUE(ads.pending);
    std::exchange(ads.pending, nullptr)(false);
    EXPECT_FALSE(wheel_->IsSpinning());
    Play("tap CommonLuckDraw/Button_LuckDraw\n");
    ASSERT_TRUE(ads.pending);
    std::exchange(ads.pending, nullptr)(true);
    EXPECT_TRUE(wheel_->IsSpinning());
    Play("expect pref CsShootGrenadeNum \"" + std::to_string(1 + prize) +
         "\"\n"
         "until visible RecieveReward 30\n"
         "expect text Text_RecievedNum \"X" +
         std::to_string(prize) +
         "\"\n"
         "expect visible Image_CoinImg \"false\"\n"
         "wait 0.4\n"
         "tap Button_CloseGift\n");
    EXPECT_EQ(ads.interstitials, 1);
    EXPECT_TRUE(wheel_->_isNormalRotateSpeed);
    game::AdCoordinator::instance.reset();
}

// A weapon prize the player lacks: it is owned from the start of the spin, stored and named on the panel.
TEST_F(LuckDrawTest, AnUnownedWeaponPrizeIsGrantedAtTheStart) {
    game::LuckDrawItem* weapon = WeaponSlot();
    ASSERT_NE(weapon, nullptr);
    OnlySlot(weapon->itemIndex);
    weapon->_rewardWeaponItem->owned = false;
    wheel_->StartLuckDraw();
    EXPECT_TRUE(weapon->_rewardWeaponItem->owned);
    Play("expect pref weapon ~ \"^1+$\"\n"
         "until visible RecieveReward 30\n"
         "expect text Text_RecievedNum \"" +
         weapon->_rewardWeaponItem->TypeName() + "\"\n");
}

} // namespace
