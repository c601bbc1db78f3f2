#pragma once

#include <string>

namespace game {

// Switches scenes: back to the menu, or the active scene again.
class LoadingScenesManager {
public:
    static LoadingScenesManager& GetInstance();

    const std::string startSceneName = "Start";

    void LoadStartScene();
    void ReloadNowScene();
};

} // namespace game
