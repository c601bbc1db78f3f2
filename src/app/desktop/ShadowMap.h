#pragma once

#include "app/desktop/GlFunctions.h"
#include "app/desktop/GlMath.h"
#include "app/desktop/ShaderProgram.h"
#include "app/desktop/ShadowFit.h"

namespace desktop {

// The sun's shadow map: a depth texture of what the main light meets in a box fitted around a
// camera's view (ShadowFit), drawn just before the camera draws. The casters' back faces are
// drawn (the faces in light are then never compared with themselves), pushed a little farther by
// their slope; the lit shaders compare with it through GL's filtered depth comparison, a 2 × 2
// blend a tap, at one tap or four.
class ShadowMap {
public:
    explicit ShadowMap(const GlFunctions& gl);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // The map `size` texels a side; 0 frees it. False when the driver cannot draw into one.
    bool SetSize(int size);
    int size() const { return size_; }

    // Binds the map for drawing the casters with casterShader(), their matrices at attribute 4
    // (as GpuMesh gives them), seen through `fit`; End() leaves the frame buffer unbound.
    void Begin(const ShadowFit& fit);
    void End();
    ShaderProgram& casterShader() { return casterShader_; }

    // From engine world to the map's texture coordinates and depth, for the lit shaders.
    static Mat4 TextureMatrix(const ShadowFit& fit);
    GLuint texture() const { return depth_; }

    // The lit shaders' part, in GLSL: the vertex's place in the map, pushed off its surface
    // along its normal by uShadowOffset metres; the pixel's share of sunlight, 1 outside the map
    // (Sunlight), and its colour by it (InSun).
    static const char* VertexPart();
    static const char* FragmentPart();

private:
    void Free();

    const GlFunctions& gl_;
    ShaderProgram casterShader_;
    int size_ = 0;
    GLuint framebuffer_ = 0, depth_ = 0;
};

} // namespace desktop
