#pragma once

#include "platform/math/Vector3.h"

namespace game {

// A ray: where it starts and where it points.
struct Ray {
    platform::Vector3 origin;
    platform::Vector3 direction;
};

} // namespace game
