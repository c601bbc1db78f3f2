#pragma once

#include "platform/math/Color.h"
#include "platform/object/Component.h"

namespace platform {

// A brief light at its object's position, as an explosion gives: full when the object is
// enabled, fading to nothing over `duration` seconds of scaled time. A front end may add it to
// its shading and draw its flash; nothing else sees it. With `destroyWhenDone` the object is
// destroyed once the light is out.
//
// Data: "color", "intensity" (4), "range" (12 m), "duration" (0.4 s), "destroyWhenDone" (false).
class PointLight : public Component {
public:
    Color color{1.0f, 0.72f, 0.42f, 1};
    float intensity = 4;   // at its brightest, at its centre
    float range = 12;      // metres at which it lights nothing
    float duration = 0.4f; // seconds from full to out

    bool destroyWhenDone = false;

    // What is left of the light `age` seconds after it came on, from 1 to 0: it falls fast at
    // first, as a flash does, and is 0 from `duration` on (and before 0).
    static float Fade(float age, float duration);
    // Its intensity at scaled engine time `now`.
    float StrengthAt(double now) const { return intensity * Fade(static_cast<float>(now - startedAt_), duration); }

    void Load(Fields& fields) override;
    void OnEnable() override;
    void Update() override;

private:
    double startedAt_ = 0;
};

} // namespace platform
