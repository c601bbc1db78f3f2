#pragma once

// Scene data for the navigation component tests: the wall world of NavTestScenes.h made of
// objects that carry NavMeshBox components.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace navtest {

inline nlohmann::json BoxObject(const std::string& name, nlohmann::json position, nlohmann::json size,
                                nlohmann::json rotation = {0, 0, 0}) {
    return {{"name", name},
            {"position", std::move(position)},
            {"rotation", std::move(rotation)},
            {"components", {{{"type", "NavMeshBox"}, {"size", std::move(size)}}}}};
}

// A 20 x 20 m floor with a 12 m wall across it at x = 0 and an island 4 m past its +X edge; the
// wall is a child of an object 1.5 m up, scaled by its parent.
inline nlohmann::json WallSceneObjects() {
    nlohmann::json wall = {{"name", "Walls"},
                           {"position", {0, 1.5f, 0}},
                           {"scale", {1, 3, 1}},
                           {"children", {BoxObject("Wall", {0, 0, 0}, {0.5f, 1, 12})}}};
    return nlohmann::json::array({
        BoxObject("Floor", {0, -0.5f, 0}, {20, 1, 20}),
        wall,
        BoxObject("Island", {16, -0.5f, 0}, {4, 1, 4}),
    });
}

inline nlohmann::json Soldier(const std::string& name, nlohmann::json position,
                              nlohmann::json agentFields = nlohmann::json::object()) {
    nlohmann::json agent = {{"type", "NavMeshAgent"}};
    for (const auto& [key, value] : agentFields.items()) agent[key] = value;
    return {{"name", name}, {"position", std::move(position)}, {"components", {agent}}};
}

} // namespace navtest
