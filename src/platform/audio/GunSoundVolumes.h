#pragma once

#include "platform/object/Component.h"

namespace platform {

// The sound volumes of a gun component (the soldier AI kit's gun implements it), so that code
// which follows the player's sound switch can silence a gun and give it back its own volumes.
// Volumes are 0 to 1.
class GunSoundVolumes : public Component {
public:
    virtual float bulletSoundVolume() const = 0;
    virtual void SetBulletSoundVolume(float volume) = 0;
    virtual float reloadSoundVolume() const = 0;
    virtual void SetReloadSoundVolume(float volume) = 0;
};

} // namespace platform
