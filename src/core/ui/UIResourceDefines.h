#pragma once

#include <map>
#include <string>

#include "core/ui/UIType.h"

namespace game {

// Where the window templates live: "UIInterface/" followed by the template name of the type.
struct UIResourceDefines {
    static inline const std::string UIRelativePath = "UIInterface/";
    static const std::map<UIType, std::string>& windowPrefabPathDic();
    // "UIInterface/<name>", or "" for a type without a template (UnKnown).
    static std::string GetUIPrefabPath(UIType uiType);
};

} // namespace game
