#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Button;
}

namespace BrindleFramework::Services::Promotion {

// A button that opens the makers' publisher page in the app store.
class MoreGameBtn : public platform::Component {
public:
    platform::Ref<platform::Button> _moreGameBtn; // its own button

    // The first frame: takes its button.
    void Start() override;
};

} // namespace BrindleFramework::Services::Promotion
