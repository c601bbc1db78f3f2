#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/object/Template.h"

namespace platform {
class Engine;
}

namespace game {

// Checks that a template holds the components its role in a mission needs, on its data (before
// anything is instanced), so that a bad soldier or bullet is reported when the mission loads
// instead of misbehaving later. Each problem is one line naming what is missing.
class MissionTemplates {
public:
    // A soldier of "Game/Enemy/": AIPlayer (with its AI_Player), the kit's SoldierHealth, body
    // colliders to be hit on, and for each gun a bullet template carrying an enemy shot resolver.
    static std::vector<std::string> SoldierProblems(platform::Engine& engine, const platform::Template& soldier);
    // A shot bullet: the shot resolver PlayerBulletScript.
    static std::vector<std::string> BulletProblems(platform::Engine& engine, const platform::Template& bullet);

    // The data of every component of `type` in the template's tree, instanced templates included.
    static std::vector<nlohmann::json> ComponentsOfType(platform::Engine& engine, const platform::Template& tmpl,
                                                        const std::string& type);
};

} // namespace game
