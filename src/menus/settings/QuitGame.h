/*
 * Declares a confirmation window with two alternative panels, each with its own leave and stay
 * buttons, of which one is shown at a time.
 */
#pragma once

#include "core/ui/UIBaseWindow.h"

namespace platform {
class Button;
}

namespace game {

// The quit confirmation on the menu's pop-up stack.
class QuitGame : public UIBaseWindow {
public:
    platform::Ref<platform::Button> _middleQuitBtn;
    platform::Ref<platform::Button> _middleNoQuitBtn;
    platform::Ref<platform::GameObject> _middleQuitPlane;
    platform::Ref<platform::Button> _downQutiBtn;
    platform::Ref<platform::Button> _downNoQuitBtn;
    platform::Ref<platform::GameObject> _downQuitPlane;

    void Awake() override;
    // The layout is chosen afresh each time, since a banner may have loaded meanwhile.
    void OnEnable() override { QuitPlaneState(); }
    void OnDisable() override; // hides the banner

    void QuitPlaneState();
    void OnClikNoQuitBtn();
    void OnClickQuitGameBtn();
};

} // namespace game
