#include "core/ui/UIBaseWindow.h"

#include "core/ui/UIWindowPanel.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"

namespace game {

void UIBaseWindow::InitUI(UIType uiType, UIWindowPanel* uiWindow) {
    selfUIType = uiType;
    uiWindowPanel = uiWindow;
}

void UIWindowPanel::Awake() { bgImage = GetComponent<platform::Image>(); }

void UIWindowPanel::Init(UIBaseWindow* window) { uiwindow = window; }

void UIWindowPanel::ShowBg() {
    if (bgImage) bgImage->SetEnabled(true);
}

void UIWindowPanel::HideBg() {
    if (bgImage) bgImage->SetEnabled(false);
}

void UIWindowPanel::OnEnter(platform::Transform& tf, bool onEnter) {
    transform().SetParent(&tf, false);
    transform().SetAsLastSibling();
    if (!onEnter) return;
    gameObject().SetActive(true);
    if (uiwindow) uiwindow->OnWindowEnable();
}

void UIWindowPanel::OnExit(bool onExit) {
    transform().SetSiblingIndex(1);
    if (!onExit) return;
    gameObject().SetActive(false);
    if (uiwindow) uiwindow->OnWindwoDisable();
}

} // namespace game
