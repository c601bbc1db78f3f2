#pragma once

#include "platform/math/Color.h"
#include "platform/object/Component.h"

namespace platform {

// How a front end brings out a figure (a soldier) among what it draws, for every mesh under this
// object: a rim of `rimColor` round its outline that grows with distance, so that it reads
// against any ground far off, and a short bright flash when Flash() is called (a hit). Drawing
// only: nothing of the simulation reads it.
//
// Data: "rimColor" (white), "flashSeconds" (0.12 s).
class RenderAccent : public Component {
public:
    Color rimColor = Color::white();
    float flashSeconds = 0.12f;

    // Starts a flash at the present scaled engine time.
    void Flash();
    void FlashAt(double now) { flashedAt_ = now; }
    // How bright the flash is at scaled engine time `now`: 1 when it starts, falling evenly to 0
    // at flashSeconds; 0 before the first flash.
    float FlashAmount(double now) const;

    void Load(Fields& fields) override;

private:
    double flashedAt_ = -1e30;
};

} // namespace platform
