// The coin counter of the main menu, in process on the real start scene: how a change of the
// balance is counted, one step a frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/save/ArchiveData.h"
#include "menus/coin/AssetCoin.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"
#include "support/TestHost.h"

using namespace game;

namespace {

// Boots the game into its start scene from a temporary home folder, finds the one coin counter
// there and watches its text while the balance changes. A change comes either through ArchiveData,
// as a spend or a credit, or as a bare OnMoneyNumChanged event that carries the old balance. Count
// records each new text while the host steps, so a case can check how many steps were shown, the
// first one and the last. The size of a step is also checked alone through CountStep, which needs
// no host.
class AssetCoinTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<host::GameHost>(testing_support::HostOptionsFor(home.root(), "Start"));
        ASSERT_TRUE(host->Boot());
        testing_support::StepFrames(host->engine(), 2);
        const auto counters = host->engine().FindObjectsOfType<AssetCoin>();
        ASSERT_EQ(counters.size(), 1u) << "the menu's top bar carries one coin counter";
        coin = counters.front();
        ASSERT_NE(coin->_coinNumTxt.get(), nullptr);
    }
    // The texts shown from the frame of the change on, until the count ends.
    std::vector<std::string> Count(const std::function<void()>& change) {
        // Seeded with the text before the change so that back() has something to compare with; the
        // seed is erased at the end, so a counter that writes nothing gives an empty list.
        std::vector<std::string> shown{coin->_coinNumTxt->text};
        change();
        // The text is read before each step, because a count shows its first step as soon as the
        // change is made. Frame 0 may find no new text; from frame 1 on, an unchanged text ends
        // the count. The limit stops a counter that never settles.
        for (int frame = 0; frame < 2000; ++frame) {
            if (coin->_coinNumTxt->text != shown.back())
                shown.push_back(coin->_coinNumTxt->text);
            else if (frame > 0)
                break;
            host->Step();
        }
        shown.erase(shown.begin());
        return shown;
    }

    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
    AssetCoin* coin = nullptr;
};

TEST_F(AssetCoinTest, AChangeIsCountedOneStepAFrameFromTheOldBalance) {
    struct Case {
        const char* what;
        int balance;
        int spend; // negative credits
        int steps;
        const char* first;
    };
    const std::vector<Case> cases = {
        {"credit 1000: 20 a frame", 0, -1000, 50, "20"},
        {"credit 30: 1 a frame", 1000, -30, 30, "1001"},
        {"spend 120: 2 a frame (-2.4 rounded up)", 1030, 120, 60, "1028"},
        {"spend 30: 1 a frame", 500, 30, 30, "499"},
        {"credit 1: in the frame of the change", 470, -1, 1, "471"},
    };
    for (const Case& c : cases) {
        ArchiveData::GetInstance().SetPlayerMoney(c.balance);
        // The first text must be one step from this row's balance, whatever the row before ended
        // on: 1030 - 120 ends at 910, yet the next row starts from 500 and shows 499.
        const auto shown = Count([&] { ArchiveData::GetInstance().UseMoney(c.spend, true); });
        ASSERT_FALSE(shown.empty()) << c.what;
        EXPECT_EQ(shown.size(), static_cast<size_t>(c.steps)) << c.what;
        EXPECT_EQ(shown.front(), c.first) << c.what;
        EXPECT_EQ(shown.back(), std::to_string(c.balance - c.spend)) << c.what;
        EXPECT_EQ(coin->currentDisplay, c.balance - c.spend) << c.what;
    }
}

TEST_F(AssetCoinTest, TheCloudMergeCountsUpFromZeroAndAnUnchangedBalanceWritesNothing) {
    ArchiveData::GetInstance().SetPlayerMoney(700);
    auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
    // The argument is the old balance: 0 against the stored 700 gives 700 / 50 = 14 a frame.
    const auto merged = Count([&] { bus.TriggerEvent<int>(EventStringEnum::OnMoneyNumChanged, 0); });
    ASSERT_EQ(merged.size(), 50u);
    EXPECT_EQ(merged.front(), "14");
    EXPECT_EQ(merged.back(), "700");

    // A marker that no count would write; the old balance sent next equals the stored one, so it
    // must survive.
    coin->_coinNumTxt->text = "untouched";
    bus.TriggerEvent<int>(EventStringEnum::OnMoneyNumChanged, 700);
    testing_support::StepFrames(host->engine(), 3);
    EXPECT_EQ(coin->_coinNumTxt->text, "untouched");
}

TEST_F(AssetCoinTest, ANewChangeTakesOverARunningCount) {
    ArchiveData::GetInstance().SetPlayerMoney(0);
    ArchiveData::GetInstance().UseMoney(-1000, true);
    testing_support::StepFrames(host->engine(), 10);
    ArchiveData::GetInstance().UseMoney(500, true); // from 1000 down to 500, by 10 a frame
    EXPECT_EQ(coin->_coinNumTxt->text, "990");
    // After 990 there are 49 steps of 10 left, so 60 frames let the count finish.
    testing_support::StepFrames(host->engine(), 60);
    EXPECT_EQ(coin->_coinNumTxt->text, "500");
}

TEST(AssetCoinStepTest, StepsRoundUpAndASmallDecreaseStepsByOne) {
    struct Case {
        int to, from, step;
    };
    // Rounding up turns -120 / 50 = -2.4 into -2, but -30 / 50 = -0.6 would become 0 and never
    // arrive, so it counts as -1.
    for (const Case& c : {Case{1000, 0, 20}, Case{30, 0, 1}, Case{380, 500, -2}, Case{470, 500, -1}, Case{1, 0, 1},
                          Case{0, 49, -1}, Case{0, 50, -1}, Case{0, 51, -1}, Case{0, 100, -2}, Case{101, 0, 3}})
        EXPECT_EQ(AssetCoin::CountStep(c.to, c.from, 50), c.step) << c.from << " to " << c.to;
}

} // namespace
