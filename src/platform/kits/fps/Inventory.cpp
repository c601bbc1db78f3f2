#include "platform/kits/fps/Inventory.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/kits/fps/ItemDefinitions.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/object/Fields.h"

namespace platform {

void Inventory::Load(Fields& f) {
    f.GetAtLeast("autoReloadDelay", autoReloadDelay, 0);
    if (const nlohmann::json* items = f.Raw("startingItems")) {
        if (!items->is_array()) f.Fail("startingItems", "expected an array of { \"item\": name, \"amount\": n }");
        startingItems.clear();
        for (const auto& entry : *items) {
            if (!entry.is_object() || !entry.contains("item") || !entry["item"].is_string()) {
                f.Fail("startingItems", "each entry needs an \"item\" name");
            }
            StartingItem s;
            const std::string name = entry["item"].get<std::string>();
            try {
                s.item = f.engine().Get<ItemDefinitions>().Find(name);
            } catch (const DataError& e) {
                f.Fail("startingItems", e.what());
            }
            if (!s.item) f.Fail("startingItems", "no kit item \"" + name + "\"");
            if (entry.contains("amount")) {
                if (!entry["amount"].is_number_integer() || entry["amount"].get<int>() < 0) {
                    f.Fail("startingItems", "the amount of \"" + name + "\" must be a whole number of 0 or more");
                }
                s.amount = entry["amount"].get<int>();
            }
            startingItems.push_back(s);
        }
    }
}

PlayerEventHub* Inventory::hub() const {
    if (auto* h = GetComponent<PlayerEventHub>()) return h;
    return gameObject().GetComponentInParent<PlayerEventHub>();
}

void Inventory::Wire() {
    PlayerEventHub* h = hub();
    if (!h || wiredHub_.get() == h) return;
    wiredHub_ = h;
    Ref<Inventory> self(this);
    h->addItem.SetHandler([self](const ItemDefinition* item, int amount) {
        Inventory* inv = self.get();
        return inv && inv->AddItem(item, amount);
    });
}

void Inventory::Awake() { Wire(); }

void Inventory::Start() {
    Wire();
    for (const StartingItem& s : startingItems) AddItem(s.item, s.amount);
}

void Inventory::OnDestroy() {
    if (PlayerEventHub* h = wiredHub_.get()) h->addItem.ClearHandler();
}

bool Inventory::AddItem(const ItemDefinition* item, int amount) {
    if (!item || amount < 0) return false;
    Wire();
    if (item->kind == ItemKind::Ammo) return amount == 0 || AddUnits(item, amount);
    auto [it, fresh] = weapons_.try_emplace(item);
    if (fresh) order_.push_back(item);
    WeaponState& w = it->second;
    const int before = w.count;
    w.count = before > std::numeric_limits<int>::max() - amount ? std::numeric_limits<int>::max() : before + amount;
    int extraMagazines = amount;
    if (before == 0 && w.count > 0) {
        w.loaded = item->magazineSize;
        if (item->ammo) AddReserve(*item->ammo, item->startingReserve);
        extraMagazines -= 1;
    }
    // A grenade in hand is one of the grenades the player has: more of them come as ammunition.
    if (item->isGrenade()) extraMagazines = 0;
    if (item->ammo && extraMagazines > 0) {
        const long long units = static_cast<long long>(extraMagazines) * item->magazineSize;
        AddReserve(*item->ammo, static_cast<int>(std::min<long long>(units, std::numeric_limits<int>::max())));
    }
    onItemAdded(*item, before, w.count);
    onChanged(*item);
    return true;
}

int Inventory::Count(const ItemDefinition& item) const {
    if (item.kind == ItemKind::Ammo) return ReserveCount(item);
    auto it = weapons_.find(&item);
    return it == weapons_.end() ? 0 : it->second.count;
}

bool Inventory::Knows(const ItemDefinition& weapon) const { return weapons_.contains(&weapon); }

const ItemDefinition* Inventory::FindWeapon(std::string_view name) const {
    for (const ItemDefinition* w : order_) {
        if (w->displayName == name) return w;
    }
    for (const ItemDefinition* w : order_) {
        if (w->name == name) return w;
    }
    return nullptr;
}

int Inventory::LoadedCount(const ItemDefinition& weapon) const {
    auto it = weapons_.find(&weapon);
    return it == weapons_.end() ? 0 : it->second.loaded;
}

int Inventory::ReserveCount(const ItemDefinition& ammo) const {
    auto it = reserves_.find(&ammo);
    return it == reserves_.end() ? 0 : it->second;
}

int Inventory::ClipCount(const ItemDefinition& weapon) const { return weapon.ammo ? ReserveCount(*weapon.ammo) : 0; }

int Inventory::ReserveCapacity(const ItemDefinition& ammo) const {
    int capacity = -1;
    for (const ItemDefinition* w : order_) {
        if (w->ammo == &ammo) capacity = std::max(capacity, w->reserveMax);
    }
    return capacity;
}

void Inventory::AddReserve(const ItemDefinition& ammo, int units) {
    if (units <= 0) return;
    int& bank = reserves_[&ammo];
    const int capacity = ReserveCapacity(ammo);
    const long long wanted = static_cast<long long>(bank) + units;
    const long long limit = capacity < 0 ? std::numeric_limits<int>::max() : std::max(capacity, bank);
    bank = static_cast<int>(std::min(wanted, limit));
}

bool Inventory::AddUnits(const ItemDefinition* ammoType, int units) {
    if (!ammoType || ammoType->kind != ItemKind::Ammo || units <= 0) return false;
    const int before = ReserveCount(*ammoType);
    AddReserve(*ammoType, units);
    const int after = ReserveCount(*ammoType);
    if (after == before) return false;
    onItemAdded(*ammoType, before, after);
    onChanged(*ammoType);
    return true;
}

int Inventory::RemoveLoaded(const ItemDefinition& weapon, int units) {
    auto it = weapons_.find(&weapon);
    if (it == weapons_.end() || units <= 0) return 0;
    WeaponState& w = it->second;
    const int taken = std::min(units, w.loaded);
    w.loaded -= taken;
    if (taken > 0) onChanged(weapon);
    if (w.loaded == 0) OnLoadedEmpty(weapon);
    return taken;
}

void Inventory::OnLoadedEmpty(const ItemDefinition& weapon) {
    if (onLoadedEmpty) {
        onLoadedEmpty(weapon);
    } else {
        ScheduleAutoReload(autoReloadDelay);
    }
}

void Inventory::ScheduleAutoReload(float delay) {
    Ref<Inventory> self(this);
    Invoke(
        [self] {
            if (Inventory* inv = self.get()) {
                if (PlayerEventHub* h = inv->hub()) h->AutoReload();
            }
        },
        delay);
}

bool Inventory::CanRefill(const ItemDefinition& weapon) const {
    auto it = weapons_.find(&weapon);
    if (it == weapons_.end() || it->second.count <= 0 || !weapon.ammo) return false;
    return it->second.loaded < weapon.magazineSize && ReserveCount(*weapon.ammo) > 0;
}

int Inventory::Refill(const ItemDefinition& weapon) {
    if (!CanRefill(weapon)) return 0;
    WeaponState& w = weapons_[&weapon];
    int& bank = reserves_[weapon.ammo];
    const int moved = std::min(weapon.magazineSize - w.loaded, bank);
    w.loaded += moved;
    bank -= moved;
    onChanged(weapon);
    onChanged(*weapon.ammo);
    return moved;
}

void Inventory::SetLoaded(const ItemDefinition& weapon, int units) {
    auto it = weapons_.find(&weapon);
    if (it == weapons_.end()) return;
    const int value = std::clamp(units, 0, weapon.magazineSize);
    if (value == it->second.loaded) return;
    it->second.loaded = value;
    onChanged(weapon);
}

} // namespace platform
