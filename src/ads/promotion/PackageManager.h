#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace BrindleFramework::Utilities {

// Which application packages are installed on the device, as the device reports them on first
// use. The list is kept for the run: a game installed meanwhile is still offered until the game
// starts again.
class PackageManager {
public:
    static const std::vector<std::string>& InstalledBundles();
    static bool IsPackageInstalled(std::string_view bundleId);
    // A new run (the promotion manager's creation) asks the device again on the next use.
    static void Reset() { _installedBundles.reset(); }

private:
    static inline std::optional<std::vector<std::string>> _installedBundles;
};

} // namespace BrindleFramework::Utilities
