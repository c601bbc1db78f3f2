#pragma once

#include <functional>
#include <string>

namespace game {

// The typed front of the player's preference store: one accessor pair per saved value, each
// reading or writing the store directly (no cache), with the defaults, clamps and notifications
// the game relies on. Booleans are stored as 1 and 0 and read as true only for 1.
class ArchiveData {
public:
    // The single instance, created on first call.
    static ArchiveData& GetInstance();

    ArchiveData(const ArchiveData&) = delete;
    ArchiveData& operator=(const ArchiveData&) = delete;

    // Coins ("PlayerMoney", default 0; never stored below 0).
    void SetPlayerMoney(int num);
    int GetPlayerMoney() const;
    // Spends `moneyUse` coins (a negative amount credits them); the balance stops at 0 and does
    // not check that it suffices. Fires "ON_MONEYNUM_CHANGED" with the old balance when
    // `isTrigger`, then raises the local save version.
    void UseMoney(int moneyUse, bool isTrigger);

    // Leaderboard totals as last posted ("KillNum", "HeadshotNum", default 0).
    int GetKillNum() const;
    void SetKillNum(int num);
    int GetHeadshotNum() const;
    void SetHeadshotNum(int num);

    // Maps: highest level reached (key = map name, default 1) and unlocked flag
    // ("IsCostMapss_" + map name, default 0).
    void SetMapLevel(const std::string& MapName, int MapIndex);
    int GetMapLevel(const std::string& MapName) const;
    int GetIsUnLockedNum(const std::string& mapName) const;
    void SetIsUnLockedNum(const std::string& mapName, int num);
    // The map chosen last ("ChooseMapName", default "").
    void SetChooseMapName(const std::string& mapName);
    std::string GetChooseMapName() const;

    // Grenades owned ("CsShootGrenadeNum", default 1; never stored below 0). Every write fires
    // "On_Grenade_Num_Changed".
    int GetGrenadeNum() const;
    void SetGrenadeNum(int num);

    // Weapons: the one lent for the next mission ("TryWeaponString", default "null"; "" or
    // "null" means none) and the one equipped last ("LastUsedWeaponDisplayName", default "").
    std::string GetPlayerTryWeaponName() const;
    void SetPlayerTryWeaponName(const std::string& weaponName);
    std::string GetPlayerLastUsedWeaponName() const;
    void SetPlayerLastUsedWeaponName(const std::string& weaponName);

    // Daily sign-in: the next day number ("SignInTotalDays", default 1) and the time of the last
    // reward in Unix seconds ("SignInTime_Stamp", default 0).
    int GetSignInDay() const;
    void SetSignInDay(int dayNum);
    void SetLastSignInTimeStamp(int timeStamp);
    int GetLastSignInTimeStamp() const;
    // Day of the last free lucky draw ("FreeLuckDrawDay", default -1).
    int GetLastFreeLuckDrawDay() const;
    void SetLastFreeLuckDrawDay(int day);

    // Profile: display name ("SelfName"), head icon ("SelfHeadIndex", -1 = none chosen) and
    // country code ("SelfCountryCode").
    std::string GetSelfName() const;
    void SetSelfName(const std::string& name);
    int GetSelfHeadSpriteIndex() const;
    void SetSelfHeadSpriteIndex(int headIndex);
    void SetSelfCountryCode(const std::string& countryCode);
    std::string GetSelfCountryCode() const;

    // Desktop look settings: the mouse's own sensitivity, a factor on the look sensitivity
    // ("MouseSensitivity", default 1, kept within 0.1..5), the mouse's vertical turn inverted
    // ("InvertY", default off) and the unscoped view's field of view in degrees ("FieldOfView",
    // default 60, kept within 60..100). Values out of range are clamped, on the way in and out;
    // a stored value that is not a number reads as the default.
    static constexpr float kDefaultMouseSensitivity = 1;
    static constexpr float kMinMouseSensitivity = 0.1f;
    static constexpr float kMaxMouseSensitivity = 5;
    static constexpr float kDefaultFieldOfView = 60;
    static constexpr float kMinFieldOfView = 60;
    static constexpr float kMaxFieldOfView = 100;
    void SetMouseSensitivity(float value);
    float GetMouseSensitivity() const;
    void SetInvertY(bool invert);
    bool GetInvertY() const;
    void SetFieldOfView(float degrees);
    float GetFieldOfView() const;

    // Settings: look sensitivity ("Sensivity", default 0.2), music and sound switches
    // ("IsMusicOn", "IsSoundOn", default on), crosshair ("IsNeedCrossHair", default off).
    void SetSensivityValue(float value);
    float GetSensivityValue() const;
    void SetMusicIsOn(bool isOn);
    bool GetMusicIsOn() const;
    void SetSoundIsOn(bool isOn);
    bool GetSoundIsOn() const;
    // Stores the int as given (callers pass 0 or 1).
    void SetIsNeedCrossHair(int isNeed);
    bool GetIsNeedCrossHair() const;
    // Higher enemy AI quality ("HighAIQuality", default off); stores the int as given.
    void SetIsUseHighAIQuality(int isUse);
    bool GetIsUseHighAIQuality() const;

    // The player pressed the rate button ("RateUsOrNo"); SetRateUs stores 1.
    void SetRateUs();
    bool GetRateUs() const;

    // Cloud save: the local save version ("SavedDataVersion", default 0) and the value carried
    // with the cloud record ("IsNeedDownLoadLeaderboard", default 0).
    int GetLocalSavedVersion() const;
    void SetLocalSavedVersion(int num);
    // Raises the local save version by 1, stopping at the largest int rather than wrapping to a
    // negative (older-looking) one.
    void AddLocalDataVersion();
    int GetIsNeedDownLoadLeaderboard() const;
    void SetIsNeedDownLoadLeaderboard(int num);

    // The upload of the save to the cloud. The online layer installs it when its components are
    // registered; before that an upload does nothing.
    void SetCloudUpload(std::function<void()> upload);
    void UploadToCloud() const;

private:
    ArchiveData() = default;

    std::function<void()> _cloudUpload; // installed by the online layer
};

} // namespace game
