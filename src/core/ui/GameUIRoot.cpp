#include "core/ui/GameUIRoot.h"

#include "core/ui/UIBaseWindow.h"
#include "core/ui/UIWindowManager.h"
#include "core/ui/UIWindowPanel.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"

namespace game {

void GameUIRoot::Push(UIType type, bool onEnter) {
    UIBaseWindow* window = UIWindowManager::GetInstance().GetWindow(type);
    if (!window) return;
    windowStack.emplace_back(window);
    if (window->uiWindowPanel) window->uiWindowPanel->OnEnter(transform(), onEnter);
    if (type == UIType::UnKnown) return;
    // The front layer draws through its camera from now on, so the back camera can dim what is behind.
    if (platform::GameObject* front = engine().Find("UIRootFront")) {
        if (auto* canvas = front->GetComponent<platform::Canvas>(); canvas && canvas->worldCamera) {
            canvas->renderMode = platform::Canvas::RenderMode::ScreenSpaceCamera;
        }
    }
}

void GameUIRoot::Pop(bool onExit) {
    while (!windowStack.empty() && !windowStack.back()) windowStack.pop_back(); // gone with their scene
    if (windowStack.empty()) return;
    UIBaseWindow* window = windowStack.back().get();
    windowStack.pop_back();
    if (window->uiWindowPanel) window->uiWindowPanel->OnExit(onExit);
}

void GameUIRoot::Replace(UIType type) {
    Pop(true);
    Push(type, true);
}

void GameUIRoot::Clear() {
    for (auto it = windowStack.rbegin(); it != windowStack.rend(); ++it) {
        if (UIBaseWindow* w = it->get(); w && w->uiWindowPanel) w->uiWindowPanel->OnExit(true);
    }
    windowStack.clear();
}

} // namespace game
