#pragma once
// What the ragdoll bench and the fall's film strip share: the ragdoll settings of old beside
// today's, and the floor the bodies fall on.
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/object/Template.h"

namespace bench {

// Old: eleven bodies, every joint solved as long as the contacts, corpses piling up on each
// other, a second of lying still to settle, no limit to moving, settled bodies only asleep.
// Today's (the soldiers' data): head, shins and forearms merged, the rest the defaults.
inline nlohmann::json RagdollSettings(bool old) {
    if (old)
        return {{"type", "RagdollManager"},   {"jointIterations", 0},         {"settleTime", 1},
                {"freezeWhenSettled", false}, {"touchesOtherRagdolls", true}, {"maxMoveTime", 0}};
    return {{"type", "RagdollManager"}, {"mergedParts", {"Head", "LowerLeg", "LowerArm"}}};
}

// A 60 m square floor whose top is at height 0.
inline void AddFloor(platform::Engine& engine) {
    const auto floor =
        platform::Template::FromJson({{"name", "Floor"},
                                      {"position", {0, -0.5f, 0}},
                                      {"components", {{{"type", "BoxCollider"}, {"size", {60, 1, 60}}}}}},
                                     "Bench/Floor");
    engine.Instantiate(*floor);
}

} // namespace bench
