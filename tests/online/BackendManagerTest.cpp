// The back-end session as it plays offline: names, head icon and totals kept locally.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/host/GameHost.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "online/BackendManager.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"

using namespace game;

TEST(NormaliseDisplayNameTest, FillsShortNamesAndCutsLongOnesByCharacter) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"", "Guest"},
        {"Al", "Al   "},
        {"Bob", "Bob"},
        {"狙击手", "狙击手"},
        {"狙击", "狙击   "},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
        {"一二三四五六七八九十一二三四五六七八九十一二", "一二三四五六七八九十一二三四五六七八九十"},
    };
    for (const Case& c : cases) EXPECT_EQ(NormaliseDisplayName(c.name), c.expected) << c.name;
}

class BackendManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<host::GameHost>(testing_support::HostOptionsFor(home.root()));
        ASSERT_TRUE(host->Boot());
        host->Step();
        backend = BackendManager::GetInstance();
        ASSERT_NE(backend, nullptr) << "the persistent root carries the back-end manager";
        EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(EventStringEnum::OnSelfInfoChanged,
                                                                                  this, &BackendManagerTest::Changed);
    }
    void TearDown() override {
        EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(
            EventStringEnum::OnSelfInfoChanged, this, &BackendManagerTest::Changed);
    }
    void Changed() { ++changes; }

    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
    BackendManager* backend = nullptr;
    int changes = 0;
};

TEST_F(BackendManagerTest, OfflineTheIdentifierIsNullAndTheTotalsGrowLocally) {
    EXPECT_EQ(backend->GetSelfPlayFabId(), "null");
    backend->UpdateCurrentGameLeaderboard(3, true);
    backend->UpdateCurrentGameLeaderboard(7, false);
    backend->UpdateCurrentGameLeaderboard(2, false);
    EXPECT_EQ(host->store().Describe("HeadshotNum"), "3");
    EXPECT_EQ(host->store().Describe("KillNum"), "9");
}

TEST_F(BackendManagerTest, ANameInUseIsIgnoredUnlessForced) {
    backend->UpdateDisplayName("Sniper", false);
    EXPECT_EQ(host->store().Describe("SelfName"), "Sniper");
    EXPECT_EQ(changes, 1);
    backend->UpdateDisplayName("Sniper", false);
    EXPECT_EQ(changes, 1);
    backend->UpdateDisplayName("Sniper", true);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(backend->GetSelfDisPlayName(), "Sniper");
}

TEST_F(BackendManagerTest, AHeadIconIsDrawnOnceAndThenKept) {
    const int first = backend->GetHeadIconIndex(false);
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 12);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(backend->GetHeadIconIndex(false), first);
    EXPECT_EQ(changes, 1) << "a stored index is neither written nor announced again";
    EXPECT_EQ(backend->GetHeadIconIndex(true), first);
    EXPECT_EQ(changes, 2);
}
