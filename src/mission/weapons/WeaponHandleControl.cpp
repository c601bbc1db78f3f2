#include "mission/weapons/WeaponHandleControl.h"

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/inventory/WeaponItem.h"
#include "core/inventory/WeaponManager.h"
#include "core/save/ArchiveData.h"
#include "mission/AIPlayer.h"
#include "mission/GameManager.h"
#include "mission/zoom/WeaponZoomSelected.h"
#include "platform/engine/Engine.h"
#include "platform/kits/ai/SoldierAnimation.h"
#include "platform/kits/fps/CameraShake.h"
#include "platform/kits/fps/Explosion.h"
#include "platform/kits/fps/Inventory.h"
#include "platform/kits/fps/ItemDefinition.h"
#include "platform/kits/fps/ItemDefinitions.h"
#include "platform/kits/fps/PlayerDamageHandler.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/kits/fps/WeaponHandler.h"
#include "platform/log/Log.h"
#include "platform/object/DataError.h"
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
    ShopPlayerWeapons::current = this;
    WeaponManager::onWeaponOwnedInMission = [ref = platform::Ref<WeaponHandleControl>(this)](WeaponItem& item) {
        if (WeaponHandleControl* self = ref.get()) self->UpdateWeaponItemState(item);
    };
}

void WeaponHandleControl::Start() { InitWeapon(); }

void WeaponHandleControl::OnDestroy() {
    if (platform::WeaponHandler* handler = _weaponHandle.get()) handler->explosionDamage = nullptr;
    if (ShopPlayerWeapons::current == this) ShopPlayerWeapons::current = nullptr;
    if (Instance.get() != this) return;
    Instance.reset();
    WeaponManager::onWeaponOwnedInMission = nullptr;
}

void WeaponHandleControl::GrenadeExplosionDamage(platform::GameObject& root, const platform::Explosion& explosion) {
    if (const auto* animation = root.GetComponent<platform::SoldierAnimation>()) {
        platform::GameObject* model = animation->animator.get();
        if (AIPlayer* soldier = model ? model->GetComponent<AIPlayer>() : nullptr)
            soldier->ApplyDamageGrenade(explosion.forward);
        return;
    }
    if (root.GetComponent<platform::PlayerDamageHandler>()) {
        if (auto* shake = root.GetComponentInChildren<platform::CameraShake>()) shake->Shake(kGrenadePlayerShake);
        if (GameManager* manager = GameManager::Instance.get()) {
            manager->DamagePlayerHealth(kGrenadePlayerDamage);
        } else if (auto* damage = root.GetComponent<platform::PlayerDamageHandler>()) {
            damage->Damage(kGrenadePlayerDamage);
        }
    }
}

// --- lookups

platform::PlayerEventHub* WeaponHandleControl::PlayerEventHandle() {
    if (m_Player) return m_Player.get();
    platform::WeaponHandler* handler = engine().FindObjectOfType<platform::WeaponHandler>();
    platform::PlayerEventHub* hub = handler ? handler->GetComponent<platform::PlayerEventHub>() : nullptr;
    if (!hub) return nullptr;
    _weaponHandle = handler;
    m_Player = hub;
    handler->explosionDamage = &WeaponHandleControl::GrenadeExplosionDamage;
    // Scoped weapons announce themselves to the zoom button when wielded.
    handler->onWeaponBuilt.Add([](platform::GameObject& weapon, const platform::ItemDefinition& item) {
        if (item.hasScope() && !weapon.GetComponent<WeaponZoomSelected>()) weapon.AddComponent<WeaponZoomSelected>();
    });
    hub->zoom.onStart.Add([] {
        EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent<bool>(EventStringEnum::OnAWMZoomSelected,
                                                                                    true);
    });
    hub->zoom.onStop.Add([] {
        EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent<bool>(EventStringEnum::OnAWMZoomSelected,
                                                                                    false);
    });
    return hub;
}

const std::string& WeaponHandleControl::DisplayName(const WeaponItem& item) { return item.TypeName(); }

const platform::ItemDefinition* WeaponHandleControl::KitItemNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& items = engine().Get<platform::ItemDefinitions>();
    try {
        if (const platform::ItemDefinition* item = items.Find(name)) return item;
        return items.FindByDisplayName(name);
    } catch (const platform::DataError& e) {
        Log::Error(std::string("WeaponHandleControl: the kit item \"") + name + "\" is unreadable: " + e.what());
        return nullptr;
    }
}

const platform::ItemDefinition* WeaponHandleControl::KitItem(const WeaponItem& item) {
    return KitItemNamed(item.TypeName());
}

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
    const platform::ItemDefinition* kitItem = KitItem(item);
    if (!kitItem) {
        Log::Error("WeaponHandleControl: the first-person kit has no item \"" + item.TypeName() + "\" (" + item.path() +
                   ")");
        return;
    }
    // Every weapon comes once (the trial or last used weapon is not given again with the roster):
    // a second unit of an owned weapon would be a magazine, or a grenade, the store does not hold.
    const platform::Inventory* inventory = _weaponHandle ? _weaponHandle->inventory() : nullptr;
    if (amount > 0 && inventory && inventory->Owns(*kitItem)) return;
    hub->AddItem(kitItem, amount);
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
    // A record without an ammunition item of its own (the grenade) uses its kit weapon's.
    const platform::ItemDefinition* ammo = KitItemNamed(item->BulletTypeName());
    if (!ammo) {
        const platform::ItemDefinition* weapon = KitItem(*item);
        ammo = weapon ? weapon->ammo : nullptr;
    }
    PlayerEventHandle();
    platform::Inventory* inventory = _weaponHandle ? _weaponHandle->inventory() : nullptr;
    const bool added = inventory && ammo && inventory->AddUnits(ammo, count);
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
    if (platform::PlayerEventHub* hub = PlayerEventHandle()) {
        hub->attack.ForceStop();
        hub->attack.BlockStartFor(kGrenadeAttackBlock);
    }
}

// --- wielding

bool WeaponHandleControl::IsPlayerDead() {
    const platform::PlayerEventHub* hub = PlayerEventHandle();
    return hub && hub->dead.isActive();
}

bool WeaponHandleControl::SetWeaponByName(const std::string& weaponName) {
    platform::PlayerEventHub* hub = PlayerEventHandle();
    if (!hub || hub->dead.isActive()) return false;
    return hub->WieldByName(weaponName);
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
    const platform::PlayerEventHub* hub = PlayerEventHandle();
    return hub ? hub->currentWeaponName.Get() : "";
}

std::shared_ptr<const platform::Sprite> WeaponHandleControl::GetWeaponItemSprite() {
    const platform::PlayerEventHub* hub = PlayerEventHandle();
    const std::string name = hub ? hub->currentWeaponName.Get() : "";
    if (name.empty() || name == _currentWeaponName) return _currentWeaponSprite;
    WeaponItem* item = GetWeaponItemByName(name);
    const platform::ItemDefinition* kitItem = item ? KitItem(*item) : nullptr;
    if (kitItem && kitItem->icon) {
        _currentWeaponName = name;
        _currentWeaponSprite = item->WhiteGunSprite(engine().resources());
    }
    return _currentWeaponSprite;
}

int WeaponHandleControl::GetWeaponItemAmmoCount() {
    const platform::PlayerEventHub* hub = PlayerEventHandle();
    return hub ? hub->currentWeaponAmmoCount.Get() : 0;
}

int WeaponHandleControl::GetCurrentWeaponItemAmmoClipCount() {
    if (IsPlayerDead()) return 0;
    const platform::PlayerEventHub* hub = PlayerEventHandle();
    return hub ? hub->currentWeaponClipCount.Get() : 0;
}

} // namespace game
