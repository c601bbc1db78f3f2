#pragma once

#include <string>

#include "platform/engine/EngineSystem.h"

namespace platform {

// What the running application says of itself, and its quality level.
class Application : public EngineSystem {
public:
    using EngineSystem::EngineSystem;

    std::string productName = "Longshot";
    std::string identifier = "com.longshot.game";
    std::string version = "1.0.0";
    int qualityLevel = 2; // 0 lowest

    void SetQualityLevel(int level) { qualityLevel = level; }
};

} // namespace platform
