#include "mission/weapons/WeaponHandleControl.h"

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/save/ArchiveData.h"
#include "menus/inventory/WeaponItem.h"
#include "menus/inventory/WeaponManager.h"
#include "platform/engine/Engine.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/log/Log.h"
#include "platform/resources/Sprite.h"

using platform::Log;

namespace game {
namespace {
constexpr const char* kGrenadeName = "Grenade";
constexpr const char* kNoTrialWeapon = "null";
} // namespace

// --- lifecycle

void WeaponHandleControl::Awake() {
    Instance = this;
    // Until the kit's own item catalogue answers, a weapon item is known by its name alone.
    kit.itemType = [](const std::string&) { return -1; };
    kit.hasIcon = [](const std::string&) { return true; };
    kit.currentWeaponName = [] { return std::string(); };
    kit.currentClipCount = [] { return 0; };
    kit.addUnits = [](const std::string&, int) { return false; };
    WeaponManager::onWeaponOwnedInMission = [ref = platform::Ref<WeaponHandleControl>(this)](WeaponItem& item) {
        if (WeaponHandleControl* self = ref.get()) self->UpdateWeaponItemState(item);
    };
}

void WeaponHandleControl::Start() { InitWeapon(); }

void WeaponHandleControl::OnDestroy() {
    if (Instance.get() != this) return;
    Instance.reset();
    WeaponManager::onWeaponOwnedInMission = nullptr;
}

// --- lookups

platform::PlayerEventHub* WeaponHandleControl::PlayerEventHandle() {
    if (m_Player) return m_Player.get();
    platform::PlayerEventHub* hub = engine().FindObjectOfType<platform::PlayerEventHub>();
    if (!hub) return nullptr;
    m_Player = hub;
    hub->zoom.onStart.Add([] {
        EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent<bool>(EventStringEnum::OnAWMZoomSelected,
                                                                                     true);
    });
    hub->zoom.onStop.Add([] {
        EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent<bool>(EventStringEnum::OnAWMZoomSelected,
                                                                                     false);
    });
    // A thrown grenade holds the next attack back for a while.
    hub->attack.AddStartCondition([ref = platform::Ref<WeaponHandleControl>(this)] {
        const WeaponHandleControl* self = ref.get();
        return !self || self->engine().time().time >= self->attackBlockedUntil_;
    });
    return hub;
}

const std::string& WeaponHandleControl::DisplayName(const WeaponItem& item) { return item.TypeName(); }

WeaponItem* WeaponHandleControl::GrenadeWeaponItem() {
    if (!grenadeWeaponItem) {
        for (const WeaponRef& item : weaponItemList) {
            if (item && DisplayName(*item) == kGrenadeName) {
                grenadeWeaponItem = item;
                break;
            }
        }
    }
    return grenadeWeaponItem.get();
}

WeaponItem* WeaponHandleControl::GetWeaponItemByName(const std::string& weaponName) {
    for (const WeaponRef& item : weaponItemList) {
        if (!item) continue;
        Log::Info(DisplayName(*item) + " " + weaponName);
        if (DisplayName(*item) == weaponName) return item.get();
    }
    return nullptr;
}

// --- hand-over and ammunition

void WeaponHandleControl::AddItem(const WeaponItem& item, int amount) {
    platform::PlayerEventHub* hub = PlayerEventHandle();
    if (!hub) return;
    hub->addItem.Try(kit.itemType(item.TypeName()), amount);
}

void WeaponHandleControl::GiveWeaponByName(const std::string& weaponName) {
    if (WeaponItem* item = GetWeaponItemByName(weaponName)) AddItem(*item, 1);
}

void WeaponHandleControl::InitWeapon() {
    WeaponManager* manager = WeaponManager::Instance.get();
    weaponItemList = manager ? manager->weapons : std::vector<WeaponRef>{};
    ArchiveData& archive = ArchiveData::GetInstance();

    // A trial lasts one mission: the stored name is consumed here.
    const std::string tryWeapon = archive.GetPlayerTryWeaponName();
    if (manager) manager->SetTryWeaponName(tryWeapon);
    if (!tryWeapon.empty() && tryWeapon != kNoTrialWeapon) {
        archive.SetPlayerTryWeaponName("");
        GiveWeaponByName(tryWeapon);
    }

    const std::string lastUsed = archive.GetPlayerLastUsedWeaponName();
    if (!lastUsed.empty() && (lastUsed != kGrenadeName || archive.GetGrenadeNum() > 0)) GiveWeaponByName(lastUsed);

    if (manager && !manager->LocalFirstWeapon().empty()) GiveWeaponByName(manager->LocalFirstWeapon());

    for (const WeaponRef& item : weaponItemList) {
        if (!item) continue;
        if (item->TypeName().empty()) {
            Log::Error("Add " + item->name() + " weapon Type");
        } else if (item->isGrenade) {
            DealGrenadeState();
        } else {
            Log::Info(DisplayName(*item) + "     " + (item->owned ? "True" : "False"));
            AddItem(*item, item->owned ? 1 : 0);
        }
    }
}

void WeaponHandleControl::DealGrenadeState() {
    const WeaponManager* manager = WeaponManager::Instance.get();
    grenadeWeaponItem = nullptr;
    const std::string grenadeName = manager ? manager->GrenadeName() : kGrenadeName;
    for (const WeaponRef& item : weaponItemList) {
        if (item && DisplayName(*item) == grenadeName) {
            grenadeWeaponItem = item;
            break;
        }
    }
    if (!grenadeWeaponItem) return;

    // The grenade weapon itself holds one grenade; the rest go in as spare units.
    const int stored = ArchiveData::GetInstance().GetGrenadeNum();
    int units = stored;
    if (stored > 0 && !_isAddOwned) {
        _isAddOwned = true;
        units = stored - 1;
    }
    Log::Info(grenadeWeaponItem->BulletTypeName() + "   grenade Num " + std::to_string(units));
    if (units > 0) AddWeaponUnits(grenadeWeaponItem.get(), units);
    AddItem(*grenadeWeaponItem, stored > 0 ? 1 : 0);
}

void WeaponHandleControl::AddWeaponUnits(WeaponItem* item, int count) {
    if (!item || count <= 0) return;
    // A weapon without an ammunition item of its own (the grenade) is its own ammunition.
    const std::string& ammo = item->BulletTypeName().empty() ? item->TypeName() : item->BulletTypeName();
    const bool added = kit.addUnits(ammo, count);
    Log::Info(std::string("<color=green>Is add units success   ") + (added ? "True" : "False") + " </color>");
}

void WeaponHandleControl::UpdateWeaponItemState(WeaponItem& item) {
    Log::Info("UpdateWeaponItemState" + DisplayName(item));
    AddItem(item, 1);
}

void WeaponHandleControl::ReduceGrenadeNum() {
    ArchiveData& archive = ArchiveData::GetInstance();
    archive.SetGrenadeNum(archive.GetGrenadeNum() - 1);
    archive.SetLocalSavedVersion(archive.GetLocalSavedVersion() + 1);
    attackBlockedUntil_ = engine().time().time + kGrenadeAttackBlock;
    if (platform::PlayerEventHub* hub = PlayerEventHandle()) hub->attack.ForceStop();
}

// --- wielding

bool WeaponHandleControl::IsPlayerDead() {
    const platform::PlayerEventHub* hub = PlayerEventHandle();
    return hub && hub->dead.isActive();
}

bool WeaponHandleControl::SetWeaponByName(const std::string& weaponName) {
    platform::PlayerEventHub* hub = PlayerEventHandle();
    if (!hub || hub->dead.isActive()) return false;
    return hub->wieldWeapon.Try(weaponName);
}

void WeaponHandleControl::UseGrenadeWeaponItem() {
    if (WeaponItem* grenade = GrenadeWeaponItem()) SetWeaponByName(DisplayName(*grenade));
}

void WeaponHandleControl::OnAWMZoom() {
    platform::PlayerEventHub* hub = PlayerEventHandle();
    if (!hub) return;
    if (hub->zoom.isActive()) {
        hub->zoom.TryStop();
    } else {
        hub->zoom.TryStart();
    }
}

// --- HUD queries

std::string WeaponHandleControl::GetCurrentWeaponName() {
    if (IsPlayerDead()) return "";
    return kit.currentWeaponName();
}

std::shared_ptr<const platform::Sprite> WeaponHandleControl::GetWeaponItemSprite() {
    const std::string name = kit.currentWeaponName();
    if (name.empty() || name == _currentWeaponName) return _currentWeaponSprite;
    if (WeaponItem* item = GetWeaponItemByName(name); item && kit.hasIcon(item->TypeName())) {
        _currentWeaponName = name;
        _currentWeaponSprite = item->WhiteGunSprite(engine().resources());
    }
    return _currentWeaponSprite;
}

int WeaponHandleControl::GetWeaponItemAmmoCount() {
    const platform::PlayerEventHub* hub = PlayerEventHandle();
    return hub ? hub->currentWeaponAmmo.Get() : 0;
}

int WeaponHandleControl::GetCurrentWeaponItemAmmoClipCount() {
    if (IsPlayerDead()) return 0;
    return kit.currentClipCount();
}

} // namespace game
