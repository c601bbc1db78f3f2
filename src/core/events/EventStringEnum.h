#pragma once

namespace game {

// Every event name of the game; no other place defines one. The values are what senders and
// listeners meet on, misspellings included.
struct EventStringEnum {
    // float value: the look sensitivity.
    static constexpr const char* OnSensitivityValueChanged = "ON_SENSITIVITY_VALUE_CHANGED_EVENT";
    // string mapName, int mapIndex, bool isLocked.
    static constexpr const char* OnChooseMap = "ON_CHOOSE_MAP_EVENT";
    // No argument.
    static constexpr const char* OnVolumeChanged = "ON_VOLUME_CHANGED";
    // int oldMoney: the balance before the change.
    static constexpr const char* OnMoneyNumChanged = "ON_MONEYNUM_CHANGED";
    // scene object obj, string weaponName, int weaponIndex.
    static constexpr const char* OnPickUpWeaponItem = "ON_PICK_UP_WEAPON_ITEM";
    // bool isLoadOk.
    static constexpr const char* OnPromotionAdsOn = "ON_Promotion_Ads_On";
    // No argument.
    static constexpr const char* OnPlayFabLeaderBoardChanged = "On_OnPlayFabLeaderBoardChanged";
    // PlayFabPlayerInfo pfpi.
    static constexpr const char* OnLeaderboardPlayerInfoChanged = "On_OnLeaderboardPlayerInfoChanged";
    // No argument.
    static constexpr const char* OnPlayFabLoginSuccess = "On_OnPlayFabLoginSuccess";
    // No argument.
    static constexpr const char* OnSelfInfoChanged = "On_OnSelfInfoChanged";
    // No argument.
    static constexpr const char* OnUnlockMapByMoney = "On_OnUnlockMapByCost";
    // string mapName.
    static constexpr const char* OnSelectedMapChanged = "On_OnSelectedMapChanged";
    // No argument.
    static constexpr const char* OnHighlyRecommentedDataDownload = "On_HighlyRecommentedData_DownLoad";
    // No argument.
    static constexpr const char* OnCommonRecommentedIconChanged = "On_Common_Recommented_Icon_Chanegd";
    // No argument.
    static constexpr const char* OnHeadshotEnemy = "On_Headshot_Enemy";
    // No argument.
    static constexpr const char* OnGameEnd = "On_Game_End";
    // bool isZoom: true when the zoom starts, false when it stops.
    static constexpr const char* OnAWMZoomSelected = "On_AWM_ZOOM_SELECTED";
    // bool isShow, string name.
    static constexpr const char* OnAWMSelected = "On_AWM_SELECTED";
    // No argument.
    static constexpr const char* OnWeaponFired = "On_Weapon_Fired";
    // GameState gameState.
    static constexpr const char* OnGameStateChanged = "On_Game_State_Changed";
    // No argument.
    static constexpr const char* OnGrenadeNumChanged = "On_Grenade_Num_Changed";
    // No argument: the player changed the key and button bindings (GameInputBindings).
    static constexpr const char* OnInputBindingsChanged = "On_Input_Bindings_Changed";
    // bool isRecievedToday (nothing fires it).
    static constexpr const char* OnSignInDayChanged = "On_SignIn_Day_Changed";
    // No argument (nothing fires it).
    static constexpr const char* OnFacebookNativeAdsLoaded = "On_FacebookNative_Ads_Loaded";
    // No argument (nothing fires it, nothing listens).
    static constexpr const char* OnPlayFabHeadDownloadSuccess = "On_OnPlayFabHeadDownloadSuccess";
    // No argument (nothing fires it, nothing listens).
    static constexpr const char* OnHighlyRecommentedIconChanged = "On_Highly_Recommented_Icon_Chanegd";
};

} // namespace game
