#include "platform/kits/ai/SoldierParts.h"

#include "platform/kits/ai/SoldierBehaviour.h"
#include "platform/nav/NavMeshAgent.h"

namespace platform {

GameObject& SoldierParts::Root(GameObject& object) {
    if (SoldierBehaviour* b = object.GetComponentInParent<SoldierBehaviour>()) return b->gameObject();
    if (NavMeshAgent* a = object.GetComponentInParent<NavMeshAgent>()) return a->gameObject();
    return object.transform().root().gameObject();
}

} // namespace platform
