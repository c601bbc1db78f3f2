/*
 * Registers the back-end manager and hands the save store its upload function; SaveCloudData is
 * static, so no object must be kept alive.
 */
#include "online/OnlineComponents.h"

#include "core/save/ArchiveData.h"
#include "online/BackendManager.h"
#include "online/GamePlayData.h"
#include "platform/object/ComponentRegistry.h"

namespace game {

void RegisterOnlineComponents(platform::ComponentRegistry& registry) {
    registry.Register<BackendManager>("BackendManager");
    ArchiveData::GetInstance().SetCloudUpload(&GamePlayData::SaveCloudData);
}

} // namespace game
