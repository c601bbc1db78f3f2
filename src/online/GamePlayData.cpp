#include "online/GamePlayData.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/config/GameConfig.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/inventory/WeaponManager.h"
#include "core/resources/ResourceManager.h"
#include "core/save/ArchiveData.h"
#include "online/BackendManager.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"

using platform::Log;
using platform::PlayerPrefs;

namespace game {
namespace {

constexpr const char* WeaponKey = "weapon";           // the inventory's owned-weapons string
constexpr const char* MapNamePrefix = "ChooseMapBtn"; // + the 1-based map number
constexpr int AlwaysUnlockedMaps = 4;                 // maps written as unlocked whatever is stored
constexpr const char* WeaponStringStart = "111";      // every written owned-weapons string starts so
constexpr std::size_t MaxWeaponStringLength = 1024;
constexpr int IntMax = std::numeric_limits<int>::max();

std::string MapName(int number) { return MapNamePrefix + std::to_string(number); }

// The key the record lives under: the manager's, or its default when there is none.
std::string RecordKey() {
    const BackendManager* manager = BackendManager::GetInstance();
    return manager != nullptr ? manager->csPlayerData : "CSPlayerData";
}

bool CanUpload() {
    const BackendManager* manager = BackendManager::GetInstance();
    return manager != nullptr && manager->isFirstDownDownData;
}

// --- reading a record: each reader returns false and says why in `error`

using Json = nlohmann::json;

// A value as the log shows it: JSON text, cut to a few dozen bytes at a character boundary.
std::string Shown(const Json& value) {
    constexpr std::size_t Shortest = 40;
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() <= Shortest) return text;
    std::size_t cut = Shortest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

bool InRange(std::int64_t value, std::int64_t low, std::int64_t high) { return value >= low && value <= high; }

std::string RangeText(std::int64_t low, std::int64_t high) { return std::to_string(low) + ".." + std::to_string(high); }

// The member `name` when the record has it and `is` holds for it; else nothing, with the reason.
const Json* Member(const Json& record, const std::string& name, bool (Json::*is)() const noexcept, const char* kind,
                   std::string& error) {
    const auto it = record.find(name);
    if (it == record.end()) {
        error = "missing member \"" + name + "\"";
        return nullptr;
    }
    if (!((*it).*is)()) {
        error = "\"" + name + "\" is " + Shown(*it) + ", not " + kind;
        return nullptr;
    }
    return &*it;
}

bool ReadInt(const Json& record, const std::string& name, int low, int high, int& out, std::string& error) {
    const Json* member = Member(record, name, &Json::is_number_integer, "a whole number", error);
    if (member == nullptr) return false;
    // An unsigned value above the signed range is out of any range this record allows.
    const bool fits =
        !member->is_number_unsigned() || member->get<std::uint64_t>() <= static_cast<std::uint64_t>(IntMax);
    if (!fits || !InRange(member->get<std::int64_t>(), low, high)) {
        error = "\"" + name + "\" is " + Shown(*member) + ", outside " + RangeText(low, high);
        return false;
    }
    out = member->get<int>();
    return true;
}

bool ReadString(const Json& record, const std::string& name, std::string& out, std::string& error) {
    const Json* member = Member(record, name, &Json::is_string, "a string", error);
    if (member != nullptr) out = member->get<std::string>();
    return member != nullptr;
}

// The owned-weapons string as the inventory writes it: "111", then one '0' or '1' per record.
bool CheckWeaponString(const std::string& s, std::string& error) {
    const bool valid = s.size() <= MaxWeaponStringLength && s.starts_with(WeaponStringStart) &&
                       s.find_first_not_of("01") == std::string::npos;
    if (!valid) error = "\"" + GamePlayData::weapon + "\" is " + Shown(s) + ", not an owned-weapons string";
    return valid;
}

// A map list: pieces separated by ','. A piece of decimal digits (with an optional '-') is the
// value of the next map; any other piece is skipped without using up a map number. A number
// outside [low, high] is a lie about a value, not noise, so it fails the record. Only the first
// GameConfig::totalMapNum values are kept; anything after them is ignored.
bool ReadMapList(const Json& record, const std::string& name, int low, int high, std::vector<int>& out,
                 std::string& error) {
    std::string text;
    if (!ReadString(record, name, text, error)) return false;
    out.clear();
    std::size_t start = 0;
    while (start <= text.size() && out.size() < static_cast<std::size_t>(GameConfig::totalMapNum)) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        const std::string_view piece = std::string_view(text).substr(start, end - start);
        start = end + 1;
        const std::string_view digits = piece.starts_with('-') ? piece.substr(1) : piece;
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
            Log::Warning("SavedData     skipped the item " + Shown(std::string(piece)) + " of \"" + name + "\"");
            continue;
        }
        std::int64_t value = 0;
        const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (ec != std::errc{} || !InRange(value, low, high)) {
            error = "\"" + name + "\" holds " + Shown(std::string(piece)) + ", outside " + RangeText(low, high);
            return false;
        }
        out.push_back(static_cast<int>(value));
    }
    return true;
}

// Which head indices a record may carry: -1 (none chosen yet) or one of the head pictures.
bool CheckHeadIndex(int index, std::string& error) {
    const int count = static_cast<int>(ResourceManager::GetInstance().GetHeadSprites().size());
    if (index == -1 || InRange(index, 1, count)) return true;
    error = "\"" + GamePlayData::headIndex + "\" is " + std::to_string(index) + ", outside 1.." + std::to_string(count);
    return false;
}

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

} // namespace

void GamePlayData::AddLocalDataVersion() { ArchiveData::GetInstance().AddLocalDataVersion(); }

// --- the record's text

std::string GamePlayData::BuildCloudRecord(int version) {
    const ArchiveData& store = ArchiveData::GetInstance();
    std::string levels;
    std::string unlocks;
    for (int i = 1; i <= GameConfig::totalMapNum; ++i) {
        const std::string separator = i == 1 ? "" : ",";
        levels += separator + std::to_string(store.GetMapLevel(MapName(i)));
        unlocks += separator + std::to_string(i <= AlwaysUnlockedMaps ? 1 : store.GetIsUnLockedNum(MapName(i)));
    }
    // An inventory that never started has stored no string yet; "111" reads the same as its
    // first-start default, and is what every record's reader expects to see.
    std::string weapons = PlayerPrefs::GetString(WeaponKey, "");
    if (weapons.empty()) weapons = WeaponStringStart;

    nlohmann::ordered_json record;
    record[savedDataVersion] = std::max(version, 1);
    record[weapon] = weapons;
    record[money] = store.GetPlayerMoney();
    record[mapLevel] = levels;
    record[mapIsLocked] = unlocks;
    record[headshotNum] = store.GetHeadshotNum();
    record[killNum] = store.GetKillNum();
    record[headIndex] = store.GetSelfHeadSpriteIndex();
    record[isNeedDownLoadLeaderboard] = store.GetIsNeedDownLoadLeaderboard();
    record[grenadeNum] = store.GetGrenadeNum();
    return record.dump();
}

std::optional<CloudSaveRecord> GamePlayData::ParseCloudRecord(std::string_view text, std::string& error) {
    if (text.size() > maxRecordBytes) {
        error = "the record is " + std::to_string(text.size()) + " bytes, more than " + std::to_string(maxRecordBytes);
        return std::nullopt;
    }
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "the record is not a JSON object";
        return std::nullopt;
    }
    CloudSaveRecord r;
    const int levels = GameConfig::eachMapLevelCount;
    const bool ok = ReadInt(json, savedDataVersion, 1, IntMax, r.savedDataVersion, error) &&
                    ReadString(json, weapon, r.weapon, error) && CheckWeaponString(r.weapon, error) &&
                    ReadInt(json, money, 0, IntMax, r.money, error) &&
                    ReadMapList(json, mapLevel, 1, levels, r.mapLevels, error) &&
                    ReadMapList(json, mapIsLocked, 0, 1, r.mapUnlocks, error) &&
                    ReadInt(json, headshotNum, 0, IntMax, r.headshotNum, error) &&
                    ReadInt(json, killNum, 0, IntMax, r.killNum, error) &&
                    ReadInt(json, headIndex, -1, IntMax, r.headIndex, error) && CheckHeadIndex(r.headIndex, error) &&
                    ReadInt(json, isNeedDownLoadLeaderboard, 0, 1, r.isNeedDownLoadLeaderboard, error) &&
                    ReadInt(json, grenadeNum, 0, IntMax, r.grenadeNum, error);
    if (!ok) return std::nullopt;
    return r;
}

// --- upload and merge

void GamePlayData::SaveCloudData() {
    if (!CanUpload()) {
        // Before the first read of the player's data nothing is written and the version stays.
        Log::Info("Cannot Upload Data");
        return;
    }
    ArchiveData& store = ArchiveData::GetInstance();
    store.AddLocalDataVersion();
    BackendManager::GetInstance()->UpdateUserData_Client(RecordKey(), BuildCloudRecord(store.GetLocalSavedVersion()));
}

void GamePlayData::DealPlayFabSavedData(const BackendUserData& resultData) {
    ArchiveData& store = ArchiveData::GetInstance();
    BackendManager* manager = BackendManager::GetInstance();
    const int local = store.GetLocalSavedVersion();

    const auto entry = resultData.find(RecordKey());
    if (entry == resultData.end()) {
        // A first login: nothing in the cloud yet, which is no error.
        Log::Info("SavedData     No Title Data");
        SaveCloudData();
        if (manager != nullptr) manager->ChangeHeadIconIndex(store.GetSelfHeadSpriteIndex());
        return;
    }

    std::string error;
    const std::optional<CloudSaveRecord> record = ParseCloudRecord(entry->second.value, error);
    if (!record) {
        // Nothing of it is applied and nothing is written back now.
        Log::Error("SavedData     ignored the cloud record: " + error);
        return;
    }

    const int cloud = record->savedDataVersion;
    if (local < cloud) {
        ApplyCloudRecord(*record);
    } else if (cloud < local) {
        SaveCloudData();
    }
    if (manager != nullptr) manager->playfabDataSavedVersion = cloud;
}

void GamePlayData::ApplyCloudRecord(const CloudSaveRecord& record) {
    ArchiveData& store = ArchiveData::GetInstance();
    PlayerPrefs::SetString(WeaponKey, record.weapon);
    if (WeaponManager* inventory = WeaponManager::Instance.get()) inventory->InitWeapon();
    store.SetPlayerMoney(record.money);
    for (std::size_t i = 0; i < record.mapLevels.size(); ++i) {
        store.SetMapLevel(MapName(static_cast<int>(i) + 1), record.mapLevels[i]);
    }
    for (std::size_t i = 0; i < record.mapUnlocks.size(); ++i) {
        store.SetIsUnLockedNum(MapName(static_cast<int>(i) + 1), record.mapUnlocks[i]);
    }
    store.SetHeadshotNum(record.headshotNum);
    store.SetKillNum(record.killNum);
    store.SetSelfHeadSpriteIndex(record.headIndex);
    store.SetIsNeedDownLoadLeaderboard(record.isNeedDownLoadLeaderboard);
    store.SetGrenadeNum(record.grenadeNum);
    store.SetLocalSavedVersion(record.savedDataVersion);

    Bus().TriggerEvent(EventStringEnum::OnSelfInfoChanged);
    Bus().TriggerEvent(EventStringEnum::OnUnlockMapByMoney);
    Bus().TriggerEvent(EventStringEnum::OnMoneyNumChanged, 0);
}

} // namespace game
