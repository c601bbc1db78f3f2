#pragma once

#include "platform/object/Component.h"

namespace game {

// The splash scene's component: creates the persistent root and, once asked, moves on to "Start".
class Splash : public platform::Component {
public:
    static inline platform::Ref<Splash> instance;

    // The size of the splash component's own rectangle, which is the full-screen canvas.
    struct Grid {
        float width = 0, height = 0;
    } bottomGrid;

    void Awake() override;
    void LoadScene();

private:
    platform::Routine LoadingStartScene();
};

} // namespace game
