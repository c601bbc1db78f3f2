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

    // The direction the light travels, in world space.
    Vector3 direction() const;

    // The active and enabled light with the highest intensity (the first of equals in scene
    // order), or nullptr.
    static Light* main();

    // Reads lightType ("Directional"), color, intensity and ambientColor.
    void Load(Fields& fields) override;
};

} // namespace platform
