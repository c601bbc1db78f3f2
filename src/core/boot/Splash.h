#pragma once

#include "platform/object/Component.h"

namespace platform {
class RectTransform;
}

namespace game {

// The splash scene's component: creates the persistent root and, once asked, moves on to "Start".
class Splash : public platform::Component {
public:
    static inline platform::Ref<Splash> instance;

    // The splash component's own rectangle, the size of the full-screen canvas.
    platform::Ref<platform::RectTransform> bottomGrid;

    void Awake() override;
    void LoadScene();

private:
    platform::Routine LoadingStartScene();
};

} // namespace game
