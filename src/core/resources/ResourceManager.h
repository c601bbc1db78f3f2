#pragma once

#include <memory>
#include <string>
#include <vector>

namespace game {

// The one place that knows where the game's loadable content lives.
class ResourceManager {
public:
    static ResourceManager& GetInstance();
    static void ResetInstance();

    // The two text tables, read once at boot into GameConst. A problem (missing file, key or
    // member, a member that is not text) is logged naming the file and the element, and that
    // element is skipped. Return the number of problems found.
    int LoadWeaponMessageThings();
    int LoadTipesMessage();

    std::string localUIPath = "UIInterface/";
};

} // namespace game
