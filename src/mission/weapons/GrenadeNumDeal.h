#pragma once

#include "platform/object/Component.h"

namespace game {

// On the thrown grenade's template: each time a grenade object is enabled (thrown), one grenade
// is taken from the stored count through the weapon controller, and "fire in the hole" sounds.
class GrenadeNumDeal : public platform::Component {
public:
    void OnEnable() override;
};

} // namespace game
