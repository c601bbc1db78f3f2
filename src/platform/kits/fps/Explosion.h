#pragma once

#include <functional>

#include "platform/math/Vector3.h"

namespace platform {

class GameObject;

// One grenade's blast, as its damage step sees it.
struct Explosion {
    Vector3 position;
    Vector3 forward; // the grenade's forward direction when it went off
    float radius = 0;
    float damage = 0;
    float force = 0; // impulse given to rigid bodies at the centre, N·s
};

// The damage step of a blast, called once for the root object of every collider in its radius.
using ExplosionDamage = std::function<void(GameObject& root, const Explosion& explosion)>;

} // namespace platform
