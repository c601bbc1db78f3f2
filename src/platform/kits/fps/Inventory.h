#pragma once

#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/kits/CallbackList.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {

class ItemDefinition;
class PlayerEventHub;

// What the player carries: weapons (and grenades) with the ammunition loaded in each, and a
// reserve bank per ammunition item shared by every weapon that uses it. It sits on the player's
// root object and answers the hub's addItem attempt.
//
// A weapon added with amount 0 becomes known (listed, in the order weapons were first added)
// without being owned; one unit or more owns it. The first owned unit loads a full magazine and
// brings the weapon's startingReserve; every further unit of a gun brings one magazine more into
// the reserve (a further unit of a grenade brings nothing: spare grenades are its ammunition). An ammunition item adds
// its units to its reserve bank, which holds at most the largest reserveMax among the known weapons that use it (no
// limit while none is known).
//
// Removing loaded ammunition that leaves the magazine at 0 (also when it was already empty, as
// a dry trigger pull does) calls onLoadedEmpty when it is set (the game's reload rule), else
// tries the hub's auto-reload after autoReloadDelay seconds. A variant (the game's) may change
// RemoveLoaded; ScheduleAutoReload is there for it.
//
// Data: "autoReloadDelay" (0.3), "startingItems": [ { "item": "Glock", "amount": 1 }, ... ]
// (added on the first frame).
class Inventory : public Component {
public:
    struct StartingItem {
        const ItemDefinition* item = nullptr;
        int amount = 1;
    };

    // --- data
    float autoReloadDelay = 0.3f;
    std::vector<StartingItem> startingItems;

    // --- items
    // False for no item or a negative amount; ammunition adds through AddUnits.
    bool AddItem(const ItemDefinition* item, int amount);
    // Units held of an item (a weapon: 0 known but not owned; ammunition: its reserve).
    int Count(const ItemDefinition& item) const;
    bool Knows(const ItemDefinition& weapon) const;
    bool Owns(const ItemDefinition& weapon) const { return Count(weapon) > 0; }
    // A known weapon by display name (or by its item name).
    const ItemDefinition* FindWeapon(std::string_view name) const;
    // The known weapons, in the order they were first added.
    const std::vector<const ItemDefinition*>& weapons() const { return order_; }

    // --- ammunition
    int LoadedCount(const ItemDefinition& weapon) const;
    int ReserveCount(const ItemDefinition& ammo) const;
    // The reserve of the weapon's ammunition (0 for a weapon that uses none).
    int ClipCount(const ItemDefinition& weapon) const;
    // The most units the bank of this ammunition holds (-1: no limit).
    int ReserveCapacity(const ItemDefinition& ammo) const;
    // Adds units of an ammunition item to its bank; false when nothing could be added (not an
    // ammunition item, units <= 0, or a full bank).
    bool AddUnits(const ItemDefinition* ammoType, int units);
    // Takes up to `units` from the weapon's magazine; returns how many it took.
    virtual int RemoveLoaded(const ItemDefinition& weapon, int units);
    // Fills the weapon's magazine from its reserve; returns the units moved.
    int Refill(const ItemDefinition& weapon);
    // Whether a reload would load anything.
    bool CanRefill(const ItemDefinition& weapon) const;
    // Sets the magazine directly (kept within 0 and the magazine size).
    void SetLoaded(const ItemDefinition& weapon, int units);

    // --- hooks
    std::function<void(const ItemDefinition& weapon)> onLoadedEmpty; // empty: the kit's auto-reload
    CallbackList<const ItemDefinition& /*item*/, int /*before*/, int /*after*/> onItemAdded;
    CallbackList<const ItemDefinition& /*item*/> onChanged; // any count of the item changed
    // Tries the hub's auto-reload after `delay` seconds of game time.
    void ScheduleAutoReload(float delay);

    PlayerEventHub* hub() const;

    void Load(Fields& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    // Removing ammunition left a magazine empty.
    virtual void OnLoadedEmpty(const ItemDefinition& weapon);

private:
    struct WeaponState {
        int count = 0;
        int loaded = 0;
    };
    void Wire();
    void AddReserve(const ItemDefinition& ammo, int units);

    std::unordered_map<const ItemDefinition*, WeaponState> weapons_;
    std::unordered_map<const ItemDefinition*, int> reserves_;
    std::vector<const ItemDefinition*> order_;
    Ref<PlayerEventHub> wiredHub_;
};

} // namespace platform
