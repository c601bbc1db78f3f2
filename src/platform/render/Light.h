#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

// A light of the scene. Only directional lights exist: the sun of a map, shining along its
// object's forward (+Z) onto everything at once, plus the ambient colour that lights the sides
// it does not reach.
class Light : public Component {
public:
    enum class LightType { Directional };

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    Color ambientColor{0.35f, 0.38f, 0.45f, 1}; // the scene's ambient while this light is its main light

    // How the scene's air looks while this light is its main light; a front end may draw with
    // them or not. A sky alpha of 0 leaves the sky and the ambient from below to the front end.
    struct Atmosphere {
        Color groundColor{0, 0, 0, 0};  // ambient from below (the ambient colour comes from above)
        Color skyColor{0, 0, 0, 0};     // the sky overhead
        Color horizonColor{0, 0, 0, 0}; // the sky at the horizon, and the colour of the fog
        float fogStart = 0;             // metres from the eye where fog begins
        float fogEnd = 0;               // where it hides everything; not beyond fogStart: no fog
        float exposure = 1;             // scales the light before the picture's tone curve
    } atmosphere;

    // The direction the light travels, in world space.
    Vector3 direction() const;

    // The active and enabled light with the highest intensity (the first of equals in scene
    // order), or nullptr.
    static Light* main();

    // Reads lightType ("Directional"), color, intensity, ambientColor, and groundColor,
    // skyColor, horizonColor, fogStart, fogEnd and exposure.
    void Load(Fields& fields) override;
};

} // namespace platform
