#include "core/boot/LoadingScenesManager.h"

#include "platform/engine/Engine.h"

namespace game {

LoadingScenesManager& LoadingScenesManager::GetInstance() {
    static LoadingScenesManager instance;
    return instance;
}

void LoadingScenesManager::LoadStartScene() { platform::Engine::Current().scenes().LoadScene(startSceneName); }

void LoadingScenesManager::ReloadNowScene() {
    auto& scenes = platform::Engine::Current().scenes();
    scenes.LoadScene(scenes.activeSceneName());
}

} // namespace game
