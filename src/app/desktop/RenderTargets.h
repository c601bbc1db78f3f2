#pragma once

#include <map>
#include <memory>

#include "app/desktop/GlFunctions.h"
#include "platform/render/RenderTexture.h"

namespace desktop {

// The GL side of the engine's render textures: a colour texture and a depth buffer in a frame
// buffer for each picture a camera draws into, made on first use and freed once the picture is
// gone. The texture's first row is the bottom of the picture, as GL keeps it.
class RenderTargets {
public:
    explicit RenderTargets(const GlFunctions& gl) : gl_(gl) {}
    ~RenderTargets();
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    // Binds the picture's frame buffer for drawing; false (and nothing bound) when the driver
    // cannot make one.
    bool Bind(const std::shared_ptr<const platform::RenderTexture>& texture);
    // The GL texture holding a picture (0 before a camera has drawn into it). For the UI
    // renderer, which shows render textures in raw images.
    GLuint TextureOf(const platform::RenderTexture& texture) const;
    // Frees the targets of pictures nobody holds any more.
    void Collect();

private:
    struct Target {
        std::weak_ptr<const platform::RenderTexture> owner;
        GLuint framebuffer = 0, color = 0, depth = 0;
        bool complete = false;
    };
    Target Make(const platform::RenderTexture& texture) const;
    void Free(Target& target) const;

    const GlFunctions& gl_;
    std::map<const platform::RenderTexture*, Target> targets_;
};

} // namespace desktop
