#include "app/desktop/SurfaceTextures.h"

#include <cstdint>
#include <vector>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Texture.h"

namespace desktop {

SurfaceTextures::SurfaceTextures(const GlFunctions& gl, platform::Resources& resources)
    : gl_(gl), resources_(resources) {
    gl_.GenTextures(1, &texture_);
    gl_.BindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    gl_.TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSize, kSize, kLayers, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Layer 0 is middle grey, which the lit shader's doubling turns into the colour as it is.
    const std::vector<std::uint8_t> grey(static_cast<std::size_t>(kSize) * kSize * 4, 128);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, 0, kSize, kSize, 1, GL_RGBA, GL_UNSIGNED_BYTE, grey.data());
    gl_.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl_.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl_.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // One mipmap level a pixel (not a blend of two): far surfaces do not shimmer, and the
    // software renderers read one level instead of two.
    gl_.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    gl_.GenerateMipmap(GL_TEXTURE_2D_ARRAY);
    gl_.BindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

SurfaceTextures::~SurfaceTextures() { gl_.DeleteTextures(1, &texture_); }

int SurfaceTextures::LayerOf(const std::string& path) {
    if (path.empty()) return 0;
    if (const auto it = layers_.find(path); it != layers_.end()) return it->second;
    const int layer = Upload(path);
    layers_.emplace(path, layer);
    return layer;
}

int SurfaceTextures::Upload(const std::string& path) {
    std::shared_ptr<const platform::Texture> picture;
    try {
        picture = resources_.Load<platform::Texture>(path);
    } catch (const std::exception& e) {
        platform::Log::Warning(std::string("surface texture: ") + e.what());
        return 0;
    }
    if (!picture) {
        platform::Log::Warning("surface texture: no picture at \"" + path + "\"");
        return 0;
    }
    if (picture->width() != kSize || picture->height() != kSize) {
        platform::Log::Warning("surface texture: \"" + path + "\" is not " + std::to_string(kSize) + " x " +
                               std::to_string(kSize));
        return 0;
    }
    if (used_ >= kLayers) {
        platform::Log::Warning("surface texture: more than " + std::to_string(kLayers - 1) + " pictures; \"" + path +
                               "\" left plain");
        return 0;
    }
    const int layer = used_++;
    gl_.BindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, kSize, kSize, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                      picture->pixels().data());
    gl_.GenerateMipmap(GL_TEXTURE_2D_ARRAY);
    gl_.BindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return layer;
}

} // namespace desktop
