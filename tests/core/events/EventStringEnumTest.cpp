#include "core/events/EventStringEnum.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

using game::EventStringEnum;

namespace {

// The event table as designed (constant, value), copied byte for byte.
constexpr const char* DesignedTable = R"rows(
| `OnSensitivityValueChanged` | "ON_SENSITIVITY_VALUE_CHANGED_EVENT" |
| `OnChooseMap` | "ON_CHOOSE_MAP_EVENT" |
| `OnVolumeChanged` | "ON_VOLUME_CHANGED" |
| `OnMoneyNumChanged` | "ON_MONEYNUM_CHANGED" |
| `OnPickUpWeaponItem` | "ON_PICK_UP_WEAPON_ITEM" |
| `OnPromotionAdsOn` | "ON_Promotion_Ads_On" |
| `OnPlayFabLeaderBoardChanged` | "On_OnPlayFabLeaderBoardChanged" |
| `OnLeaderboardPlayerInfoChanged` | "On_OnLeaderboardPlayerInfoChanged" |
| `OnPlayFabLoginSuccess` | "On_OnPlayFabLoginSuccess" |
| `OnSelfInfoChanged` | "On_OnSelfInfoChanged" |
| `OnUnlockMapByMoney` | "On_OnUnlockMapByCost" |
| `OnSelectedMapChanged` | "On_OnSelectedMapChanged" |
| `OnHighlyRecommentedDataDownload` | "On_HighlyRecommentedData_DownLoad" |
| `OnCommonRecommentedIconChanged` | "On_Common_Recommented_Icon_Chanegd" |
| `OnHeadshotEnemy` | "On_Headshot_Enemy" |
| `OnGameEnd` | "On_Game_End" |
| `OnAWMZoomSelected` | "On_AWM_ZOOM_SELECTED" |
| `OnAWMSelected` | "On_AWM_SELECTED" |
| `OnWeaponFired` | "On_Weapon_Fired" |
| `OnGameStateChanged` | "On_Game_State_Changed" |
| `OnGrenadeNumChanged` | "On_Grenade_Num_Changed" |
| `OnSignInDayChanged` | "On_SignIn_Day_Changed" |
| `OnFacebookNativeAdsLoaded` | "On_FacebookNative_Ads_Loaded" |
| `OnPlayFabHeadDownloadSuccess` | "On_OnPlayFabHeadDownloadSuccess" |
| `OnHighlyRecommentedIconChanged` | "On_Highly_Recommented_Icon_Chanegd" |
)rows";

const std::map<std::string, std::string> Constants = {
    {"OnSensitivityValueChanged", EventStringEnum::OnSensitivityValueChanged},
    {"OnChooseMap", EventStringEnum::OnChooseMap},
    {"OnVolumeChanged", EventStringEnum::OnVolumeChanged},
    {"OnMoneyNumChanged", EventStringEnum::OnMoneyNumChanged},
    {"OnPickUpWeaponItem", EventStringEnum::OnPickUpWeaponItem},
    {"OnPromotionAdsOn", EventStringEnum::OnPromotionAdsOn},
    {"OnPlayFabLeaderBoardChanged", EventStringEnum::OnPlayFabLeaderBoardChanged},
    {"OnLeaderboardPlayerInfoChanged", EventStringEnum::OnLeaderboardPlayerInfoChanged},
    {"OnPlayFabLoginSuccess", EventStringEnum::OnPlayFabLoginSuccess},
    {"OnSelfInfoChanged", EventStringEnum::OnSelfInfoChanged},
    {"OnUnlockMapByMoney", EventStringEnum::OnUnlockMapByMoney},
    {"OnSelectedMapChanged", EventStringEnum::OnSelectedMapChanged},
    {"OnHighlyRecommentedDataDownload", EventStringEnum::OnHighlyRecommentedDataDownload},
    {"OnCommonRecommentedIconChanged", EventStringEnum::OnCommonRecommentedIconChanged},
    {"OnHeadshotEnemy", EventStringEnum::OnHeadshotEnemy},
    {"OnGameEnd", EventStringEnum::OnGameEnd},
    {"OnAWMZoomSelected", EventStringEnum::OnAWMZoomSelected},
    {"OnAWMSelected", EventStringEnum::OnAWMSelected},
    {"OnWeaponFired", EventStringEnum::OnWeaponFired},
    {"OnGameStateChanged", EventStringEnum::OnGameStateChanged},
    {"OnGrenadeNumChanged", EventStringEnum::OnGrenadeNumChanged},
    {"OnSignInDayChanged", EventStringEnum::OnSignInDayChanged},
    {"OnFacebookNativeAdsLoaded", EventStringEnum::OnFacebookNativeAdsLoaded},
    {"OnPlayFabHeadDownloadSuccess", EventStringEnum::OnPlayFabHeadDownloadSuccess},
    {"OnHighlyRecommentedIconChanged", EventStringEnum::OnHighlyRecommentedIconChanged},
};

// The text between the first pair of `open`/`close` marks at or after `from`.
std::string Between(const std::string& line, char open, char close, std::size_t from = 0) {
    const std::size_t start = line.find(open, from);
    const std::size_t end = line.find(close, start + 1);
    return start == std::string::npos || end == std::string::npos ? "" : line.substr(start + 1, end - start - 1);
}

} // namespace

TEST(EventStringEnumTest, EveryConstantHasItsDesignedValue) {
    std::istringstream rows(DesignedTable);
    std::set<std::string> seen;
    for (std::string line; std::getline(rows, line);) {
        if (line.empty()) continue;
        const std::string constant = Between(line, '`', '`');
        const std::string value = Between(line, '"', '"');
        SCOPED_TRACE(constant);
        ASSERT_TRUE(Constants.contains(constant)) << "no constant " << constant;
        EXPECT_EQ(Constants.at(constant), value);
        seen.insert(constant);
    }
    EXPECT_EQ(seen.size(), Constants.size()) << "the table and the constants list different names";
}
