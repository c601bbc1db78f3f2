#pragma once

#include <string>

#include "platform/object/Component.h"

namespace game {

// Puts the player, when it is created, at one of the scene's start points (objects tagged
// _playerPositionTag), picked at random, with that point's rotation.
//
// Data: "_playerPositionTag" ("PlayerPosition").
class RandomPlayerPosition : public platform::Component {
public:
    std::string _playerPositionTag = "PlayerPosition";

    void Load(platform::Fields& fields) override;
    void Awake() override;
};

} // namespace game
