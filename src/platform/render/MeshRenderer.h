#pragma once

#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace platform {

// How a surface looks. Each renderer owns its own, so changing one barrel's colour leaves the
// others as they are.
struct Material {
    Color color = Color::white(); // alpha below 1 draws the surface see-through
    // A tileable detail picture laid over the surface in world space (a picture's resource path,
    // or empty for the plain colour); a front end that draws pictures multiplies the colour by it.
    std::string texture;
};

// Draws one of the built-in shapes at its object's transform, lit by the scene's directional
// light and ambient colour. The shapes, in the object's own units, centred on its origin:
//   Box       1 × 1 × 1
//   Sphere    diameter 1
//   Capsule   diameter 1, height 2 along Y
//   Cylinder  diameter 1, height 2 along Y
//   Plane     10 × 10 in X and Z, facing +Y
//   Quad      1 × 1 in X and Y, facing −Z (towards a camera that looks along +Z)
class MeshRenderer : public Component {
public:
    enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

    PrimitiveType mesh = PrimitiveType::Box;
    bool emissive = false;   // drawn at its full colour, unlit (muzzle flashes, lamps)
    bool castShadows = true; // into the sun's shadow map, where a front end draws one

    Material& material() { return material_; }
    const Material& material() const { return material_; }

    // The extent of a shape in its object's own units (a flat shape is 0 thick).
    static Vector3 LocalSize(PrimitiveType mesh);
    static std::string_view NameOf(PrimitiveType mesh);

    // Reads mesh ("Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"), color, texture,
    // emissive and castShadows.
    void Load(Fields& fields) override;

private:
    Material material_;
};

} // namespace platform
