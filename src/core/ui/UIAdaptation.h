#pragma once

#include "platform/object/Component.h"

namespace game {

// On its first frame, makes the menu canvas match the screen height on screens wider than the
// reference layout and the width otherwise.
class UIAdaptation : public platform::Component {
public:
    static inline platform::Ref<UIAdaptation> defaultManager;

    void OnEnable() override { defaultManager = this; }
    void OnDisable() override {
        if (defaultManager.get() == this) defaultManager.reset();
    }
    void Start() override;
};

} // namespace game
