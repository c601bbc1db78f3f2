#pragma once

#include <string>

#include "platform/engine/EngineSystem.h"

namespace platform {

// The localization package: the name of the current language ("English", "Chinese", ...) that
// localized texts of the engine follow.
class Localization : public EngineSystem {
public:
    using EngineSystem::EngineSystem;

    const std::string& currentLanguage() const { return language_; }
    // Sets the language; every localized text of the loaded scenes shows it at once.
    void SetCurrentLanguage(std::string language);

private:
    std::string language_ = "English";
};

} // namespace platform
