#include "core/inventory/WeaponManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/save/ArchiveData.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/DataError.h"
#include "platform/object/Fields.h"
#include "platform/store/PreferenceStore.h"

using platform::Log;
using platform::PlayerPrefs;

namespace game {
namespace {

constexpr const char* WeaponKey = "weapon";        // the owned-weapons string, default ""
constexpr const char* AddGrenadeKey = "isAddGre";  // 1 once the grenade grant was made, default 0
constexpr const char* DataFolder = "Data";         // where the weapon records live
constexpr const char* PlayerObjectName = "Player"; // present only in a running mission
constexpr std::size_t AlwaysOwned = 3;             // positions written as owned whatever their flags
constexpr int GrenadeGrant = 1000;

} // namespace

// --- lifecycle

void WeaponManager::Load(platform::Fields& f) {
    f.Get("isClearWeaponTest", isClearWeaponTest);
    f.Get("localFirstWeapon", localFirstWeapon);
    f.Get("grenadeName", grenadeName);
}

void WeaponManager::Awake() {
    Instance = this;
    LoadWeapons();
}

void WeaponManager::Start() { InitWeapon(); }

void WeaponManager::OnDisable() {
    // Before the first InitWeapon the flags are only as authored; storing them would overwrite
    // the saved string with less than it holds.
    if (_flagsRead) PlayerPrefs::SetString(WeaponKey, WeaponString());
}

void WeaponManager::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void WeaponManager::LoadWeapons() {
    weapons.clear();
    platform::Resources& resources = engine().resources();
    for (const std::string& item : resources.List(DataFolder, WeaponItem::kExtensions)) {
        try {
            // The store hands its records out read-only; they were made writable by LoadFrom and
            // the inventory is where their run-time flag is kept, so it holds them writable.
            if (auto record = resources.Load<WeaponItem>(item)) {
                weapons.push_back(std::const_pointer_cast<WeaponItem>(record));
            }
        } catch (const platform::DataError& e) {
            Log::Error(gameObject().path() + ": WeaponManager: skipped a weapon record: " + e.what());
        }
    }
    std::stable_sort(weapons.begin(), weapons.end(),
                     [](const WeaponRef& a, const WeaponRef& b) { return a->weaponIndex < b->weaponIndex; });
}

// --- properties

bool WeaponManager::IsAddGreadeNum() const { return PlayerPrefs::GetInt(AddGrenadeKey, 0) == 1; }

// --- the owned-weapons string

void WeaponManager::InitWeapon() {
    signInRewardWeaponList = {};
    if (isClearWeaponTest) ClearWeapon();
    if (PlayerPrefs::GetString(WeaponKey, "").empty()) {
        // First start: the default string, first three owned and the rest not.
        InitWeaponSavedString();
        Save2File(false);
    }
    const std::string saved = PlayerPrefs::GetString(WeaponKey, "");
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        weapons[i]->owned = IsOwnedIn(saved, i);
        if (weapons[i]->isCanSignInReward) signInRewardWeaponList.push_back(weapons[i]);
    }
    // The player owns every weapon; the string stored from now on says so.
    for (const WeaponRef& w : weapons) w->owned = true;
    _flagsRead = true;
}

std::string WeaponManager::WeaponString() const {
    std::string s(AlwaysOwned, '1');
    for (std::size_t i = AlwaysOwned; i < weapons.size(); ++i) s += weapons[i]->owned ? '1' : '0';
    return s;
}

void WeaponManager::Save2File(bool isUpload) {
    PlayerPrefs::SetString(WeaponKey, WeaponString());
    if (isUpload) ArchiveData::GetInstance().UploadToCloud();
}

void WeaponManager::ClearWeapon() {
    std::string s;
    for (std::size_t i = 0; i < weapons.size(); ++i) s += i < AlwaysOwned ? '1' : '0';
    PlayerPrefs::SetString(WeaponKey, s);
}

void WeaponManager::InitWeaponSavedString() {
    for (std::size_t i = AlwaysOwned; i < weapons.size(); ++i) weapons[i]->owned = false;
}

bool WeaponManager::IsOwnedIn(std::string_view weaponString, std::size_t position) {
    return position < weaponString.size() && weaponString[position] != '0';
}

// --- unlock-all

void WeaponManager::CheckIsUnlockAllWeapon() { UnlockAllGuns(); }

void WeaponManager::UnlockAllGuns() {
    // Outside a mission there is no player to hand the weapons to.
    const bool inMission = engine().Find(PlayerObjectName) != nullptr && onWeaponOwnedInMission;
    // A copy: the mission's handler must not be able to pull the list from under the loop.
    const std::vector<WeaponRef> records = weapons;
    for (const WeaponRef& w : records) {
        if (!w->isGrenade || IsAddGreadeNum()) {
            w->owned = true;
            if (inMission && onWeaponOwnedInMission) onWeaponOwnedInMission(*w);
        } else {
            // The grenade record holds a count: the first run grants grenades instead.
            PlayerPrefs::SetInt(AddGrenadeKey, 1);
            ArchiveData& archive = ArchiveData::GetInstance();
            const std::int64_t count = std::int64_t{archive.GetGrenadeNum()} + GrenadeGrant;
            archive.SetGrenadeNum(static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max())));
        }
    }
    Save2File(true);
}

// --- checks

std::vector<std::string> WeaponManager::CheckKitItems(const std::function<bool(std::string_view)>& isKitItem) const {
    std::vector<std::string> problems;
    for (const WeaponRef& w : weapons) {
        auto p = w->CheckKitItems(isKitItem);
        problems.insert(problems.end(), p.begin(), p.end());
    }
    return problems;
}

} // namespace game
