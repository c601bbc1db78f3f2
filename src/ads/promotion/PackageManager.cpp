/*
 * Asks the device once for its installed packages and answers later lookups from the kept list,
 * until Reset drops it.
 */
#include "ads/promotion/PackageManager.h"

#include <algorithm>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"

namespace BrindleFramework::Utilities {

const std::vector<std::string>& PackageManager::InstalledBundles() {
    if (!_installedBundles) {
        // Filled in before the device is asked, so with no engine or device an empty list is kept
        // and no package counts as installed.
        _installedBundles.emplace();
        platform::Engine* engine = platform::Engine::TryCurrent();
        const platform::Device* device = engine ? engine->Get<platform::Services>().device : nullptr;
        if (device) {
            for (const std::string& name : device->installedPackages())
                if (!name.empty()) _installedBundles->push_back(name);
        }
    }
    return *_installedBundles;
}

bool PackageManager::IsPackageInstalled(std::string_view bundleId) {
    const auto& bundles = InstalledBundles();
    return std::ranges::find(bundles, bundleId) != bundles.end();
}

} // namespace BrindleFramework::Utilities
