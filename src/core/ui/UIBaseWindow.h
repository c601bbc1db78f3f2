#pragma once

#include "core/ui/UIType.h"
#include "platform/object/Component.h"

namespace game {

class UIWindowPanel;

// Base of every window. The four hooks are called by the window stacks, in slot order:
//   OnWindowEnable   the window was put on a layer and activated
//   OnWindwoDisable  the window left its layer and was deactivated (the name is the game's own)
//   OnWindowEnter    a window above it was popped: it is the current one again
//   OnWindowExit     a window was pushed above it: it stays visible behind
class UIBaseWindow : public platform::Component {
public:
    UIType selfUIType = UIType::UnKnown;
    platform::Ref<UIWindowPanel> uiWindowPanel;

    virtual void OnWindowEnable() {}
    virtual void OnWindwoDisable() {}
    virtual void OnWindowEnter() {}
    virtual void OnWindowExit() {}

    // The window's type (the design's `UIType` property; named so it does not hide the enum).
    UIType GetUIType() const { return selfUIType; }
    void InitUI(UIType uiType, UIWindowPanel* uiWindow);
};

} // namespace game
