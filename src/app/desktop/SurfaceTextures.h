#pragma once

#include <string>
#include <unordered_map>

#include "app/desktop/GlFunctions.h"

namespace platform {
class Resources;
} // namespace platform

namespace desktop {

// The maps' tileable surface pictures in one array texture, so that shapes of any surface draw
// in one instanced call: a layer for each picture path a material names, loaded from the data
// folder the first time it is asked for, with its mipmaps made on upload. Layer 0 is plain: a
// material without a picture, or with one that cannot be used (missing, or not kSize square),
// keeps its colour as it is.
class SurfaceTextures {
public:
    static constexpr int kSize = 128;  // every picture's width and height
    static constexpr int kLayers = 32; // layer 0 and up to 31 pictures

    SurfaceTextures(const GlFunctions& gl, platform::Resources& resources);
    ~SurfaceTextures();
    SurfaceTextures(const SurfaceTextures&) = delete;
    SurfaceTextures& operator=(const SurfaceTextures&) = delete;

    // The layer of the picture at a resource path; 0 for an empty path or an unusable picture.
    int LayerOf(const std::string& path);
    GLuint texture() const { return texture_; }

private:
    int Upload(const std::string& path);

    const GlFunctions& gl_;
    platform::Resources& resources_;
    GLuint texture_ = 0;
    int used_ = 1;
    std::unordered_map<std::string, int> layers_;
};

} // namespace desktop
