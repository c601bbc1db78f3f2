#pragma once

#include <filesystem>
#include <memory>

#include "app/host/GameHost.h"
#include "core/config/GameConst.h"
#include "platform/log/Log.h"

namespace bench {

// A headless game started straight into a level-40 mission of `scene`, in a fresh player folder
// `home`, with the log off and no back-end service (its threads would run beside the frames).
inline std::unique_ptr<host::GameHost> StartLevel40(const std::filesystem::path& home, const char* scene) {
    platform::Log::SetEnabled(false);
    std::filesystem::remove_all(home);
    game::GameConst::ResetInstance();
    host::HostOptions options;
    options.home = home;
    options.language = "English";
    options.operatingSystem = "Linux";
    options.scene = scene;
    options.level = 40;
    options.backend = "offline";
    auto host = std::make_unique<host::GameHost>(options);
    host->Boot();
    return host;
}

} // namespace bench
