#pragma once

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace platform {

// How the pieces of one soldier find each other. A soldier is an object tree whose root carries
// the SoldierBehaviour (and the NavMeshAgent); its health, aiming, gun and animation components
// may sit on the root or on any object below it.
class SoldierParts {
public:
    // The soldier's root: the nearest object at or above `object` with a SoldierBehaviour, else
    // with a NavMeshAgent, else the top of its tree.
    static GameObject& Root(GameObject& object);
    // The first T in the soldier of `object` (inactive objects included), or nullptr.
    template <class T>
    static T* Find(GameObject& object) {
        return Root(object).GetComponentInChildren<T>(true);
    }
};

} // namespace platform
