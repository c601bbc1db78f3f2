#include "online/OnlineComponents.h"

#include "core/save/ArchiveData.h"
#include "online/GamePlayData.h"

namespace game {

void RegisterOnlineComponents(platform::ComponentRegistry&) {
    ArchiveData::GetInstance().SetCloudUpload(&GamePlayData::SaveCloudData);
}

} // namespace game
