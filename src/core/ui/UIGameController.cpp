#include "core/ui/UIGameController.h"

#include "core/ui/GameUIRoot.h"
#include "core/ui/UIBaseWindow.h"
#include "core/ui/UIWindowManager.h"
#include "core/util/GameUtility.h"

namespace game {

void UIGameController::Awake() {
    instance = this;
    UIFrontMain = GameUtility::FindDeepChild<GameUIRoot>(transform(), "UIRootMain");
    windowStack.clear();
}

void UIGameController::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void UIGameController::Push(UIType type) {
    windowStack.push_back(type);
    if (UIFrontMain) UIFrontMain->Push(type, true);
}

void UIGameController::Pop() {
    if (!windowStack.empty()) windowStack.pop_back();
    if (UIFrontMain) UIFrontMain->Pop(true);
    if (windowStack.empty()) return;
    if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(windowStack.back())) w->OnWindowEnter();
}

} // namespace game
