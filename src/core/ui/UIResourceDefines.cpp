#include "core/ui/UIResourceDefines.h"

namespace game {

std::string UITypeName(UIType type) {
    switch (type) {
    case UIType::UnKnown:
        return "UnKnown";
    case UIType::StartGame:
        return "StartGame";
    case UIType::GameMenu:
        return "GameMenu";
    case UIType::Loading:
        return "Loading";
    case UIType::MapChoosePlane:
        return "MapChoosePlane";
    case UIType::ShopPlane:
        return "ShopPlane";
    case UIType::Setting:
        return "Setting";
    case UIType::MoreGame:
        return "MoreGame";
    case UIType::LeaderBoard:
        return "LeaderBoard";
    case UIType::SelfProfile:
        return "SelfProfile";
    case UIType::Settlement:
        return "Settlement";
    case UIType::GamePlane:
        return "GamePlane";
    case UIType::RatePlane:
        return "RatePlane";
    case UIType::SignInPlane:
        return "SignInPlane";
    case UIType::LuckDrawPlane:
        return "LuckDrawPlane";
    case UIType::QuitGame:
        return "QuitGame";
    case UIType::ControlsPlane:
        return "ControlsPlane";
    }
    return "";
}

const std::map<UIType, std::string>& UIResourceDefines::windowPrefabPathDic() {
    static const std::map<UIType, std::string> dic = [] {
        std::map<UIType, std::string> d;
        for (int v = 1; v <= static_cast<int>(UIType::ControlsPlane); ++v)
            d.emplace(static_cast<UIType>(v), UITypeName(static_cast<UIType>(v)));
        return d;
    }();
    return dic;
}

std::string UIResourceDefines::GetUIPrefabPath(UIType uiType) {
    const auto& dic = windowPrefabPathDic();
    auto it = dic.find(uiType);
    return it == dic.end() ? "" : UIRelativePath + it->second;
}

} // namespace game
