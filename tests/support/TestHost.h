#pragma once

#include <filesystem>
#include <string>

#include "app/host/GameHost.h"

namespace testing_support {

// How tests run the whole game in process: a fresh player folder, an English device, no back-end
// service, and the
// given scene (empty: boot from the splash) with the map's level held for a mission.
inline host::HostOptions HostOptionsFor(const std::filesystem::path& home, const std::string& scene = "",
                                        int level = 1) {
    host::HostOptions options;
    options.home = home;
    options.language = "English";
    options.operatingSystem = "Linux";
    options.scene = scene;
    options.level = level;
    options.backend = "offline"; // a test that needs the service starts one
    return options;
}

} // namespace testing_support
