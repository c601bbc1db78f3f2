#include "core/ui/UIWindowManager.h"

#include "core/resources/ResourceManager.h"
#include "core/ui/UIBaseWindow.h"
#include "core/ui/UIResourceDefines.h"
#include "core/ui/UIWindowPanel.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace game {

UIWindowManager& UIWindowManager::GetInstance() {
    static UIWindowManager instance;
    return instance;
}

UIBaseWindow* UIWindowManager::GetWindow(UIType uiType) {
    if (auto it = allWindowDic.find(uiType); it != allWindowDic.end()) {
        if (UIBaseWindow* w = it->second.get()) return w;
        allWindowDic.erase(it); // its scene has gone
    }
    platform::Engine& engine = platform::Engine::Current();
    const std::string name = UITypeName(uiType);
    auto windowTemplate = ResourceManager::GetInstance().GetWindowPrefab(uiType);
    if (!windowTemplate) {
        platform::Log::Error("the window type " + (name.empty() ? std::to_string(static_cast<int>(uiType)) : name) +
                             " has no template (looked for " + UIResourceDefines::GetUIPrefabPath(uiType) + ")");
        return nullptr;
    }
    auto frameTemplate = ResourceManager::GetInstance().GetUIWindowPanelPrefab();
    if (!frameTemplate) {
        platform::Log::Error("the window frame template UIInterface/Common/UIWindowPanel is missing");
        return nullptr;
    }
    platform::GameObject* windowObject = engine.Instantiate(*windowTemplate);
    if (!windowObject) return nullptr;
    windowObject->SetName(name);
    auto* window = windowObject->GetComponent<UIBaseWindow>();
    if (!window) {
        platform::Log::Error("the window template of " + name + " has no window component");
        engine.Destroy(windowObject);
        return nullptr;
    }
    platform::GameObject* frameObject = engine.Instantiate(*frameTemplate);
    auto* frame = frameObject ? frameObject->GetComponent<UIWindowPanel>() : nullptr;
    if (!frame) {
        platform::Log::Error("the window frame template has no UIWindowPanel");
        engine.Destroy(windowObject);
        if (frameObject) engine.Destroy(frameObject);
        return nullptr;
    }
    frameObject->SetName(name + "Panel");
    windowObject->transform().SetParent(&frameObject->transform(), false);
    frame->Init(window);
    window->InitUI(uiType, frame);
    allWindowDic[uiType] = window;
    return window;
}

} // namespace game
