#include "platform/nav/NavComponents.h"

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBox.h"
#include "platform/object/ComponentRegistry.h"

namespace platform {

void RegisterNavComponents(ComponentRegistry& registry) {
    registry.Register<NavMeshAgent>("NavMeshAgent");
    registry.Register<NavMeshBox>("NavMeshBox");
}

} // namespace platform
