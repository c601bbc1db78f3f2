#include "core/save/ArchiveData.h"

#include "core/events/EventBusError.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "online/GamePlayData.h"
#include "platform/store/PreferenceStore.h"
#include "support/LogCatcher.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using game::ArchiveData;
using game::EventStringEnum;

namespace {

constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

game::EventManager& Bus() { return game::EventDispatcher::GetInstance().GetEventManagerInstance(); }

// A listener on the process's bus for as long as it lives.
class ScopedListener {
public:
    ScopedListener(const char* eventCode, game::Listener listener)
        : eventCode_(eventCode), listener_(std::move(listener)) {
        Bus().AddEventListener(eventCode_, listener_);
    }
    ~ScopedListener() { Bus().RemoveEventListener(eventCode_, listener_); }
    ScopedListener(const ScopedListener&) = delete;
    ScopedListener& operator=(const ScopedListener&) = delete;

private:
    const char* eventCode_;
    game::Listener listener_;
};

std::string Text(bool value) { return value ? "true" : "false"; }

// A fresh store in its own folder, installed as the player's preferences.
class ArchiveDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_unique<platform::PreferenceStore>(folder / "prefs.db");
        platform::PlayerPrefs::Install(store.get());
    }
    void TearDown() override {
        platform::PlayerPrefs::Install(nullptr);
        store.reset();
    }

    testing_support::TempFolder folder;
    std::unique_ptr<platform::PreferenceStore> store;
    ArchiveData& archive = ArchiveData::GetInstance();
};

} // namespace

TEST_F(ArchiveDataTest, AFreshInstallReadsEveryDefault) {
    struct Case {
        const char* name;
        std::function<std::string()> read;
        std::string expected;
    };
    const Case cases[] = {
        {"coins", [&] { return std::to_string(archive.GetPlayerMoney()); }, "0"},
        {"kills", [&] { return std::to_string(archive.GetKillNum()); }, "0"},
        {"headshots", [&] { return std::to_string(archive.GetHeadshotNum()); }, "0"},
        {"level of a map never played", [&] { return std::to_string(archive.GetMapLevel("ChooseMapBtn3")); }, "1"},
        {"map unlocked", [&] { return std::to_string(archive.GetIsUnLockedNum("ChooseMapBtn3")); }, "0"},
        {"chosen map", [&] { return archive.GetChooseMapName(); }, ""},
        {"grenades", [&] { return std::to_string(archive.GetGrenadeNum()); }, "1"},
        {"lent weapon: none", [&] { return archive.GetPlayerTryWeaponName(); }, "null"},
        {"last used weapon", [&] { return archive.GetPlayerLastUsedWeaponName(); }, ""},
        {"next sign-in day", [&] { return std::to_string(archive.GetSignInDay()); }, "1"},
        {"last sign-in time", [&] { return std::to_string(archive.GetLastSignInTimeStamp()); }, "0"},
        {"last free draw day", [&] { return std::to_string(archive.GetLastFreeLuckDrawDay()); }, "-1"},
        {"display name", [&] { return archive.GetSelfName(); }, ""},
        {"head icon: none", [&] { return std::to_string(archive.GetSelfHeadSpriteIndex()); }, "-1"},
        {"country", [&] { return archive.GetSelfCountryCode(); }, ""},
        {"music", [&] { return Text(archive.GetMusicIsOn()); }, "true"},
        {"sound", [&] { return Text(archive.GetSoundIsOn()); }, "true"},
        {"crosshair", [&] { return Text(archive.GetIsNeedCrossHair()); }, "false"},
        {"high AI quality", [&] { return Text(archive.GetIsUseHighAIQuality()); }, "false"},
        {"mouse sensitivity", [&] { return std::to_string(archive.GetMouseSensitivity()); }, std::to_string(1.0f)},
        {"invert Y", [&] { return Text(archive.GetInvertY()); }, "false"},
        {"field of view", [&] { return std::to_string(archive.GetFieldOfView()); }, std::to_string(60.0f)},
        {"rated", [&] { return Text(archive.GetRateUs()); }, "false"},
        {"save version", [&] { return std::to_string(archive.GetLocalSavedVersion()); }, "0"},
        {"leaderboard download", [&] { return std::to_string(archive.GetIsNeedDownLoadLeaderboard()); }, "0"},
    };
    for (const Case& test : cases) EXPECT_EQ(test.read(), test.expected) << test.name;
    EXPECT_FLOAT_EQ(archive.GetSensivityValue(), 0.2f);
}

TEST_F(ArchiveDataTest, EachSetterWritesItsKeyAndItsGetterReadsItBack) {
    struct Case {
        std::string key;
        std::function<void()> write;
        std::string stored; // as the store describes the value
        std::function<std::string()> read;
        std::string readBack;
    };
    const Case cases[] = {
        {"PlayerMoney", [&] { archive.SetPlayerMoney(1200); }, "1200",
         [&] { return std::to_string(archive.GetPlayerMoney()); }, "1200"},
        {"KillNum", [&] { archive.SetKillNum(42); }, "42", [&] { return std::to_string(archive.GetKillNum()); }, "42"},
        {"HeadshotNum", [&] { archive.SetHeadshotNum(9); }, "9",
         [&] { return std::to_string(archive.GetHeadshotNum()); }, "9"},
        {"ChooseMapBtn2", [&] { archive.SetMapLevel("ChooseMapBtn2", 17); }, "17",
         [&] { return std::to_string(archive.GetMapLevel("ChooseMapBtn2")); }, "17"},
        {"IsCostMapss_ChooseMapBtn4", [&] { archive.SetIsUnLockedNum("ChooseMapBtn4", 1); }, "1",
         [&] { return std::to_string(archive.GetIsUnLockedNum("ChooseMapBtn4")); }, "1"},
        {"ChooseMapName", [&] { archive.SetChooseMapName("ChooseMapBtn2"); }, "ChooseMapBtn2",
         [&] { return archive.GetChooseMapName(); }, "ChooseMapBtn2"},
        {"CsShootGrenadeNum", [&] { archive.SetGrenadeNum(5); }, "5",
         [&] { return std::to_string(archive.GetGrenadeNum()); }, "5"},
        {"TryWeaponString", [&] { archive.SetPlayerTryWeaponName("AWM"); }, "AWM",
         [&] { return archive.GetPlayerTryWeaponName(); }, "AWM"},
        {"LastUsedWeaponDisplayName", [&] { archive.SetPlayerLastUsedWeaponName("AK47"); }, "AK47",
         [&] { return archive.GetPlayerLastUsedWeaponName(); }, "AK47"},
        {"SignInTotalDays", [&] { archive.SetSignInDay(4); }, "4",
         [&] { return std::to_string(archive.GetSignInDay()); }, "4"},
        {"SignInTime_Stamp", [&] { archive.SetLastSignInTimeStamp(1700000000); }, "1700000000",
         [&] { return std::to_string(archive.GetLastSignInTimeStamp()); }, "1700000000"},
        {"FreeLuckDrawDay", [&] { archive.SetLastFreeLuckDrawDay(12); }, "12",
         [&] { return std::to_string(archive.GetLastFreeLuckDrawDay()); }, "12"},
        {"SelfName", [&] { archive.SetSelfName("Hawk"); }, "Hawk", [&] { return archive.GetSelfName(); }, "Hawk"},
        {"SelfHeadIndex", [&] { archive.SetSelfHeadSpriteIndex(3); }, "3",
         [&] { return std::to_string(archive.GetSelfHeadSpriteIndex()); }, "3"},
        {"SelfCountryCode", [&] { archive.SetSelfCountryCode("PT"); }, "PT",
         [&] { return archive.GetSelfCountryCode(); }, "PT"},
        {"Sensivity", [&] { archive.SetSensivityValue(0.35f); }, "0.35",
         [&] { return std::to_string(archive.GetSensivityValue()); }, std::to_string(0.35f)},
        {"IsMusicOn", [&] { archive.SetMusicIsOn(false); }, "0", [&] { return Text(archive.GetMusicIsOn()); }, "false"},
        {"IsSoundOn", [&] { archive.SetSoundIsOn(false); }, "0", [&] { return Text(archive.GetSoundIsOn()); }, "false"},
        {"IsNeedCrossHair", [&] { archive.SetIsNeedCrossHair(1); }, "1",
         [&] { return Text(archive.GetIsNeedCrossHair()); }, "true"},
        // The int is stored unchanged; only 1 reads as true.
        {"HighAIQuality", [&] { archive.SetIsUseHighAIQuality(3); }, "3",
         [&] { return Text(archive.GetIsUseHighAIQuality()); }, "false"},
        {"RateUsOrNo", [&] { archive.SetRateUs(); }, "1", [&] { return Text(archive.GetRateUs()); }, "true"},
        {"MouseSensitivity", [&] { archive.SetMouseSensitivity(2.5f); }, "2.5",
         [&] { return std::to_string(archive.GetMouseSensitivity()); }, std::to_string(2.5f)},
        {"InvertY", [&] { archive.SetInvertY(true); }, "1", [&] { return Text(archive.GetInvertY()); }, "true"},
        {"FieldOfView", [&] { archive.SetFieldOfView(75); }, "75",
         [&] { return std::to_string(archive.GetFieldOfView()); }, std::to_string(75.0f)},
        {"SavedDataVersion", [&] { archive.SetLocalSavedVersion(31); }, "31",
         [&] { return std::to_string(archive.GetLocalSavedVersion()); }, "31"},
        {"IsNeedDownLoadLeaderboard", [&] { archive.SetIsNeedDownLoadLeaderboard(1); }, "1",
         [&] { return std::to_string(archive.GetIsNeedDownLoadLeaderboard()); }, "1"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.key);
        test.write();
        EXPECT_EQ(store->Describe(test.key), test.stored);
        EXPECT_EQ(test.read(), test.readBack);
    }
}

TEST_F(ArchiveDataTest, SwitchesAreStoredAsOneAndZero) {
    archive.SetMusicIsOn(true);
    archive.SetSoundIsOn(false);
    EXPECT_EQ(store->Describe("IsMusicOn"), "1");
    EXPECT_EQ(store->Describe("IsSoundOn"), "0");
}

TEST_F(ArchiveDataTest, OnlyAStoredOneReadsAsTrue) {
    struct Switch {
        const char* key;
        std::function<bool()> read;
    };
    const Switch switches[] = {
        {"IsMusicOn", [&] { return archive.GetMusicIsOn(); }},
        {"IsSoundOn", [&] { return archive.GetSoundIsOn(); }},
        {"IsNeedCrossHair", [&] { return archive.GetIsNeedCrossHair(); }},
        {"HighAIQuality", [&] { return archive.GetIsUseHighAIQuality(); }},
        {"RateUsOrNo", [&] { return archive.GetRateUs(); }},
    };
    const std::pair<int, bool> values[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {IntMax, false}};
    for (const Switch& s : switches) {
        for (const auto& [stored, expected] : values) {
            platform::PlayerPrefs::SetInt(s.key, stored);
            EXPECT_EQ(s.read(), expected) << s.key << " = " << stored;
        }
    }
}

TEST_F(ArchiveDataTest, TheLookSettingsStayInTheirRangesAndABadStoredValueReadsAsTheDefault) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float value;
        float mouse, fov; // what is read back, stored directly or through the setter
    };
    const Case cases[] =
        {
            {1.5f, 1.5f, 60}, {0.1f, 0.1f, 60}, {0, 0.1f, 60}, {-3, 0.1f, 60}, {5, 5, 60},
            {80, 5, 80},      {100, 5, 100},    {140, 5, 100}, {60, 5, 60},    {59.5f, 5, 60},
            {inf, 1, 60},     {-inf, 1, 60},    {nan, 1, 60}, // not numbers: the defaults
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const float mouse = c.mouse;
        platform::PlayerPrefs::SetFloat("MouseSensitivity", c.value);
        platform::PlayerPrefs::SetFloat("FieldOfView", c.value);
        EXPECT_FLOAT_EQ(archive.GetMouseSensitivity(), mouse);
        EXPECT_FLOAT_EQ(archive.GetFieldOfView(), c.fov);
        archive.SetMouseSensitivity(c.value);
        archive.SetFieldOfView(c.value);
        EXPECT_FLOAT_EQ(platform::PlayerPrefs::GetFloat("MouseSensitivity", -1), mouse);
        EXPECT_FLOAT_EQ(platform::PlayerPrefs::GetFloat("FieldOfView", -1), c.fov);
    }
    // A value stored as another type is no number either.
    platform::PlayerPrefs::SetString("FieldOfView", "wide");
    EXPECT_FLOAT_EQ(archive.GetFieldOfView(), 60);
}

TEST_F(ArchiveDataTest, MoneyIsNeverStoredBelowZero) {
    archive.SetPlayerMoney(-5);
    EXPECT_EQ(store->Describe("PlayerMoney"), "0");
}

TEST_F(ArchiveDataTest, UseMoneySpendsCreditsNotifiesAndRaisesTheVersion) {
    struct Case {
        const char* name;
        int balance;
        int moneyUse;
        bool isTrigger;
        int expectedBalance;
        std::optional<int> firedWith;
    };
    const Case cases[] = {
        {"a spend larger than the balance leaves 0", 300, 500, true, 0, 300},
        {"a negative amount credits", 0, -150, true, 150, 0},
        {"an exact spend", 150, 150, true, 0, 150},
        {"no notification unless asked", 1000, 250, false, 750, std::nullopt},
        {"a credit stops at the largest balance", IntMax, -1, true, IntMax, IntMax},
        {"the most negative amount credits without wrapping", 0, IntMin, false, IntMax, std::nullopt},
        {"the largest spend leaves 0", 5, IntMax, true, 0, 5},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        archive.SetPlayerMoney(test.balance);
        archive.SetLocalSavedVersion(10);
        std::vector<int> fired;
        const ScopedListener listener(EventStringEnum::OnMoneyNumChanged,
                                      game::Listener(this, "money", [&fired](int old) { fired.push_back(old); }));
        testing_support::LogCatcher log;

        archive.UseMoney(test.moneyUse, test.isTrigger);

        EXPECT_EQ(archive.GetPlayerMoney(), test.expectedBalance);
        EXPECT_EQ(fired, test.firedWith ? std::vector<int>{*test.firedWith} : std::vector<int>{});
        EXPECT_EQ(archive.GetLocalSavedVersion(), 11);
        EXPECT_EQ(log.lines(), std::vector<std::string>{"MoneyChanged"});
    }
}

TEST_F(ArchiveDataTest, TheVersionFollowsTheBalanceEvenWhenTheNotificationFails) {
    // A money listener of the wrong kind makes the trigger raise.
    const ScopedListener wrongKind(EventStringEnum::OnMoneyNumChanged, game::Listener(this, "wrong", [](bool) {}));
    archive.SetPlayerMoney(100);
    EXPECT_THROW(archive.UseMoney(40, true), game::EventBusError);
    EXPECT_EQ(archive.GetPlayerMoney(), 60);
    EXPECT_EQ(archive.GetLocalSavedVersion(), 1);
}

TEST_F(ArchiveDataTest, EveryGrenadeWriteIsClampedAndNotified) {
    int notified = 0;
    const ScopedListener listener(EventStringEnum::OnGrenadeNumChanged,
                                  game::Listener(this, "grenades", [&notified] { ++notified; }));
    const std::pair<int, int> writes[] = {{-3, 0}, {4, 4}, {4, 4}, {0, 0}};
    int expectedNotifications = 0;
    for (const auto& [written, stored] : writes) {
        archive.SetGrenadeNum(written);
        EXPECT_EQ(store->Describe("CsShootGrenadeNum"), std::to_string(stored)) << "wrote " << written;
        EXPECT_EQ(notified, ++expectedNotifications) << "wrote " << written;
    }
}

TEST_F(ArchiveDataTest, AddLocalDataVersionRaisesTheCounterByOne) {
    game::GamePlayData::AddLocalDataVersion();
    EXPECT_EQ(store->Describe("SavedDataVersion"), "1");
    game::GamePlayData::AddLocalDataVersion();
    EXPECT_EQ(archive.GetLocalSavedVersion(), 2);

    // The counter stops at its largest value instead of wrapping to a negative version.
    archive.SetLocalSavedVersion(IntMax);
    game::GamePlayData::AddLocalDataVersion();
    EXPECT_EQ(archive.GetLocalSavedVersion(), IntMax);
}
