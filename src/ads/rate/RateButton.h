#pragma once

#include "platform/object/Component.h"

namespace platform {
class Button;
}

namespace game {

// One star of the rate-us panel: pressing it chooses a rating of `starNum` stars.
//
// Data: "starNum" (1 to 5; 1 by default).
class RateButton : public platform::Component {
public:
    platform::Ref<platform::Button> btn; // the button on this object
    int starNum = 1;

    void Load(platform::Fields& fields) override;
    void Awake() override;
};

} // namespace game
