#pragma once

#include "platform/object/Component.h"

namespace platform {
class Image;
}

namespace game {

class UIBaseWindow;

// The frame around one window: moves it between the layers.
class UIWindowPanel : public platform::Component {
public:
    platform::Ref<UIBaseWindow> uiwindow;
    platform::Ref<platform::Image> bgImage;

    void Awake() override;
    void Init(UIBaseWindow* window);
    void ShowBg();
    void HideBg();
    // Moves the frame under the layer `tf` as its last child (drawn on top); with `onEnter` it is
    // activated and the window gets OnWindowEnable.
    void OnEnter(platform::Transform& tf, bool onEnter);
    // Moves the frame to child position 1 of its layer; with `onExit` it is deactivated and the
    // window gets OnWindwoDisable.
    void OnExit(bool onExit);
};

} // namespace game
