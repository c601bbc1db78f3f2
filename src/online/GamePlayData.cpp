#include "online/GamePlayData.h"

#include "core/save/ArchiveData.h"
#include "platform/log/Log.h"

#include <limits>

namespace game {

void GamePlayData::AddLocalDataVersion() {
    ArchiveData& archive = ArchiveData::GetInstance();
    const int version = archive.GetLocalSavedVersion();
    // Stops at the largest version rather than wrapping to a negative (older-looking) one.
    if (version < std::numeric_limits<int>::max()) archive.SetLocalSavedVersion(version + 1);
}

void GamePlayData::SaveCloudData() {
    // No back-end session exists to write through.
    platform::Log::Info("Cannot Upload Data");
}

} // namespace game
