#include "core/save/ArchiveData.h"

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

using platform::PlayerPrefs;

namespace game {
namespace {

// Preference keys; the map level is stored under the map name itself. Defaults sit at the reads.
constexpr const char* PlayerMoneyKey = "PlayerMoney";
constexpr const char* KillNumKey = "KillNum";
constexpr const char* HeadshotNumKey = "HeadshotNum";
constexpr const char* UnlockedMapPrefix = "IsCostMapss_"; // + the map name
constexpr const char* ChooseMapNameKey = "ChooseMapName";
constexpr const char* GrenadeNumKey = "CsShootGrenadeNum";
constexpr const char* TryWeaponKey = "TryWeaponString";
constexpr const char* LastUsedWeaponKey = "LastUsedWeaponDisplayName";
constexpr const char* SignInDayKey = "SignInTotalDays";
constexpr const char* SignInTimeStampKey = "SignInTime_Stamp";
constexpr const char* FreeLuckDrawDayKey = "FreeLuckDrawDay";
constexpr const char* SelfNameKey = "SelfName";
constexpr const char* SelfHeadIndexKey = "SelfHeadIndex";
constexpr const char* SelfCountryCodeKey = "SelfCountryCode";
constexpr const char* SensivityKey = "Sensivity";
constexpr const char* MusicOnKey = "IsMusicOn";
constexpr const char* SoundOnKey = "IsSoundOn";
constexpr const char* CrossHairKey = "IsNeedCrossHair";
constexpr const char* HighAIQualityKey = "HighAIQuality";
constexpr const char* MouseSensitivityKey = "MouseSensitivity";
constexpr const char* InvertYKey = "InvertY";
constexpr const char* FieldOfViewKey = "FieldOfView";
constexpr const char* RateUsKey = "RateUsOrNo";
constexpr const char* SavedDataVersionKey = "SavedDataVersion";
constexpr const char* DownLoadLeaderboardKey = "IsNeedDownLoadLeaderboard";

bool GetBool(const char* key, bool defaultValue) { return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1; }
void SetBool(const char* key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

// A number kept within [low, high]; one that is not a number is the default.
float Within(float value, float low, float high, float defaultValue) {
    return std::isfinite(value) ? std::clamp(value, low, high) : defaultValue;
}

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

} // namespace

ArchiveData& ArchiveData::GetInstance() {
    static ArchiveData instance;
    return instance;
}

void ArchiveData::SetPlayerMoney(int num) { PlayerPrefs::SetInt(PlayerMoneyKey, std::max(num, 0)); }
int ArchiveData::GetPlayerMoney() const { return PlayerPrefs::GetInt(PlayerMoneyKey, 0); }

void ArchiveData::UseMoney(int moneyUse, bool isTrigger) {
    platform::Log::Info("MoneyChanged");
    const int old = GetPlayerMoney();
    // Worked out in 64 bits: a large credit on a large balance must not wrap around.
    const std::int64_t balance = static_cast<std::int64_t>(old) - moneyUse;
    SetPlayerMoney(static_cast<int>(std::clamp<std::int64_t>(balance, 0, std::numeric_limits<int>::max())));
    try {
        if (isTrigger) Bus().TriggerEvent(EventStringEnum::OnMoneyNumChanged, old);
    } catch (...) {
        // The balance has changed either way; the version must follow it.
        AddLocalDataVersion();
        throw;
    }
    AddLocalDataVersion();
}

int ArchiveData::GetKillNum() const { return PlayerPrefs::GetInt(KillNumKey, 0); }
void ArchiveData::SetKillNum(int num) { PlayerPrefs::SetInt(KillNumKey, num); }
int ArchiveData::GetHeadshotNum() const { return PlayerPrefs::GetInt(HeadshotNumKey, 0); }
void ArchiveData::SetHeadshotNum(int num) { PlayerPrefs::SetInt(HeadshotNumKey, num); }

void ArchiveData::SetMapLevel(const std::string& MapName, int MapIndex) { PlayerPrefs::SetInt(MapName, MapIndex); }
int ArchiveData::GetMapLevel(const std::string& MapName) const { return PlayerPrefs::GetInt(MapName, 1); }
int ArchiveData::GetIsUnLockedNum(const std::string& mapName) const {
    return PlayerPrefs::GetInt(UnlockedMapPrefix + mapName, 0);
}
void ArchiveData::SetIsUnLockedNum(const std::string& mapName, int num) {
    PlayerPrefs::SetInt(UnlockedMapPrefix + mapName, num);
}
void ArchiveData::SetChooseMapName(const std::string& mapName) { PlayerPrefs::SetString(ChooseMapNameKey, mapName); }
std::string ArchiveData::GetChooseMapName() const { return PlayerPrefs::GetString(ChooseMapNameKey, ""); }

int ArchiveData::GetGrenadeNum() const { return PlayerPrefs::GetInt(GrenadeNumKey, 1); }
void ArchiveData::SetGrenadeNum(int num) {
    PlayerPrefs::SetInt(GrenadeNumKey, std::max(num, 0));
    Bus().TriggerEvent(EventStringEnum::OnGrenadeNumChanged);
}

std::string ArchiveData::GetPlayerTryWeaponName() const { return PlayerPrefs::GetString(TryWeaponKey, "null"); }
void ArchiveData::SetPlayerTryWeaponName(const std::string& weaponName) {
    PlayerPrefs::SetString(TryWeaponKey, weaponName);
}
std::string ArchiveData::GetPlayerLastUsedWeaponName() const { return PlayerPrefs::GetString(LastUsedWeaponKey, ""); }
void ArchiveData::SetPlayerLastUsedWeaponName(const std::string& weaponName) {
    PlayerPrefs::SetString(LastUsedWeaponKey, weaponName);
}

int ArchiveData::GetSignInDay() const { return PlayerPrefs::GetInt(SignInDayKey, 1); }
void ArchiveData::SetSignInDay(int dayNum) { PlayerPrefs::SetInt(SignInDayKey, dayNum); }
void ArchiveData::SetLastSignInTimeStamp(int timeStamp) { PlayerPrefs::SetInt(SignInTimeStampKey, timeStamp); }
int ArchiveData::GetLastSignInTimeStamp() const { return PlayerPrefs::GetInt(SignInTimeStampKey, 0); }
int ArchiveData::GetLastFreeLuckDrawDay() const { return PlayerPrefs::GetInt(FreeLuckDrawDayKey, -1); }
void ArchiveData::SetLastFreeLuckDrawDay(int day) { PlayerPrefs::SetInt(FreeLuckDrawDayKey, day); }

std::string ArchiveData::GetSelfName() const { return PlayerPrefs::GetString(SelfNameKey, ""); }
void ArchiveData::SetSelfName(const std::string& name) { PlayerPrefs::SetString(SelfNameKey, name); }
int ArchiveData::GetSelfHeadSpriteIndex() const { return PlayerPrefs::GetInt(SelfHeadIndexKey, -1); }
void ArchiveData::SetSelfHeadSpriteIndex(int headIndex) { PlayerPrefs::SetInt(SelfHeadIndexKey, headIndex); }
void ArchiveData::SetSelfCountryCode(const std::string& countryCode) {
    PlayerPrefs::SetString(SelfCountryCodeKey, countryCode);
}
std::string ArchiveData::GetSelfCountryCode() const { return PlayerPrefs::GetString(SelfCountryCodeKey, ""); }

void ArchiveData::SetMouseSensitivity(float value) {
    PlayerPrefs::SetFloat(MouseSensitivityKey,
                          Within(value, kMinMouseSensitivity, kMaxMouseSensitivity, kDefaultMouseSensitivity));
}
float ArchiveData::GetMouseSensitivity() const {
    return Within(PlayerPrefs::GetFloat(MouseSensitivityKey, kDefaultMouseSensitivity), kMinMouseSensitivity,
                  kMaxMouseSensitivity, kDefaultMouseSensitivity);
}
void ArchiveData::SetInvertY(bool invert) { SetBool(InvertYKey, invert); }
bool ArchiveData::GetInvertY() const { return GetBool(InvertYKey, false); }
void ArchiveData::SetFieldOfView(float degrees) {
    PlayerPrefs::SetFloat(FieldOfViewKey, Within(degrees, kMinFieldOfView, kMaxFieldOfView, kDefaultFieldOfView));
}
float ArchiveData::GetFieldOfView() const {
    return Within(PlayerPrefs::GetFloat(FieldOfViewKey, kDefaultFieldOfView), kMinFieldOfView, kMaxFieldOfView,
                  kDefaultFieldOfView);
}

void ArchiveData::SetSensivityValue(float value) { PlayerPrefs::SetFloat(SensivityKey, value); }
float ArchiveData::GetSensivityValue() const { return PlayerPrefs::GetFloat(SensivityKey, 0.2f); }
void ArchiveData::SetMusicIsOn(bool isOn) { SetBool(MusicOnKey, isOn); }
bool ArchiveData::GetMusicIsOn() const { return GetBool(MusicOnKey, true); }
void ArchiveData::SetSoundIsOn(bool isOn) { SetBool(SoundOnKey, isOn); }
bool ArchiveData::GetSoundIsOn() const { return GetBool(SoundOnKey, true); }
void ArchiveData::SetIsNeedCrossHair(int isNeed) { PlayerPrefs::SetInt(CrossHairKey, isNeed); }
bool ArchiveData::GetIsNeedCrossHair() const { return GetBool(CrossHairKey, false); }
void ArchiveData::SetIsUseHighAIQuality(int isUse) { PlayerPrefs::SetInt(HighAIQualityKey, isUse); }
bool ArchiveData::GetIsUseHighAIQuality() const { return GetBool(HighAIQualityKey, false); }

void ArchiveData::SetRateUs() { PlayerPrefs::SetInt(RateUsKey, 1); }
bool ArchiveData::GetRateUs() const { return GetBool(RateUsKey, false); }

int ArchiveData::GetLocalSavedVersion() const { return PlayerPrefs::GetInt(SavedDataVersionKey, 0); }
void ArchiveData::SetLocalSavedVersion(int num) { PlayerPrefs::SetInt(SavedDataVersionKey, num); }
void ArchiveData::AddLocalDataVersion() {
    const int version = GetLocalSavedVersion();
    if (version < std::numeric_limits<int>::max()) SetLocalSavedVersion(version + 1);
}

void ArchiveData::SetCloudUpload(std::function<void()> upload) { _cloudUpload = std::move(upload); }
void ArchiveData::UploadToCloud() const {
    if (_cloudUpload) _cloudUpload();
}
int ArchiveData::GetIsNeedDownLoadLeaderboard() const { return PlayerPrefs::GetInt(DownLoadLeaderboardKey, 0); }
void ArchiveData::SetIsNeedDownLoadLeaderboard(int num) { PlayerPrefs::SetInt(DownLoadLeaderboardKey, num); }

} // namespace game
