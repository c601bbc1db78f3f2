#include "online/GamePlayData.h"

#include "core/save/ArchiveData.h"
#include "platform/log/Log.h"

namespace game {

void GamePlayData::AddLocalDataVersion() { ArchiveData::GetInstance().AddLocalDataVersion(); }

void GamePlayData::SaveCloudData() {
    // No back-end session exists to write through.
    platform::Log::Info("Cannot Upload Data");
}

} // namespace game
