#pragma once

#include "platform/object/Component.h"

namespace game {

// Destroys its own object `delayTime` seconds after it is enabled.
class DelayDestroy : public platform::Component {
public:
    float delayTime = 2;
    void Load(platform::Fields& fields) override;
    void OnEnable() override;
};

// Destroys its own object on request, after a delay.
class DestroyObj : public platform::Component {
public:
    void DestroySelfObj(float time);
};

} // namespace game
