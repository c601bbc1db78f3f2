#pragma once

#include <string>

#include "platform/engine/Engine.h"
#include "platform/object/GameObject.h"

namespace game {

// A copy of a grid cell template placed under `grid` at its origin, unrotated and at scale 1
// (the grid lays it out), named `name`; nullptr when it could not be made.
inline platform::GameObject* CopyCell(platform::Engine& engine, const platform::GameObject& cellTemplate,
                                      platform::Transform& grid, std::string name) {
    platform::GameObject* copy = engine.Instantiate(cellTemplate, &grid);
    if (!copy) return nullptr;
    copy->transform().SetLocalScale({1, 1, 1});
    copy->transform().SetLocalPosition({0, 0, 0});
    copy->transform().SetLocalRotation(platform::Quaternion::identity());
    copy->SetName(std::move(name));
    return copy;
}

} // namespace game
