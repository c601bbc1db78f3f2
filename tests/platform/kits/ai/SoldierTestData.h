#pragma once

// Soldiers for the AI kit tests: a root with the kit's components over the body of KitBodies.h.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/kits/KitBodies.h"

namespace kittest {

inline const char* kMuzzlePath = "Model/Hips/Chest/RightUpperArm/RightLowerArm/Gun/Muzzle";
inline const char* kWeaponPath = "Model/Hips/Chest/RightUpperArm/RightLowerArm/Gun";

// A bullet template with nothing on it.
inline json BulletTemplate() { return {{"name", "Bullet"}}; }

// The components of a soldier, by type, with `fields` laid over each (a type given in `fields`
// that is not here is added). `without` leaves types out.
inline json SoldierComponents(const json& fields, const std::vector<std::string>& without) {
    json base = json::array({
        {{"type", "SoldierHealth"}, {"health", 100}},
        {{"type", "SoldierAiming"}},
        {{"type", "SoldierGun"},
         {"bullet", "Game/Bullet"},
         {"bulletSpawnPoint", kMuzzlePath},
         {"inaccuracy", 2},
         {"fireRate", 10},
         {"magazineSize", 30}},
        {{"type", "SoldierAnimation"}, {"weapon", kWeaponPath}},
    });
    json out = json::array();
    auto skipped = [&](const std::string& type) {
        for (const auto& w : without)
            if (w == type) return true;
        return false;
    };
    for (auto& c : base) {
        const std::string type = c["type"];
        if (skipped(type)) continue;
        if (fields.contains(type))
            for (const auto& [k, v] : fields[type].items()) c[k] = v;
        out.push_back(c);
    }
    for (const auto& [type, f] : fields.items()) {
        bool present = false;
        for (const auto& c : base)
            if (c["type"] == type) present = true;
        if (present || skipped(type)) continue;
        json c = f;
        c["type"] = type;
        out.push_back(c);
    }
    return out;
}

inline json Soldier(const std::string& name, json position, const json& fields = json::object(),
                    const std::vector<std::string>& without = {}) {
    return {{"name", name},
            {"layer", 25},
            {"position", std::move(position)},
            {"components", SoldierComponents(fields, without)},
            {"children", {Body()}}};
}

} // namespace kittest
