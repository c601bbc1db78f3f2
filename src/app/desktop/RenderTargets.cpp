#include "app/desktop/RenderTargets.h"

#include "platform/log/Log.h"

namespace desktop {

RenderTargets::~RenderTargets() {
    for (auto& [key, target] : targets_) Free(target);
}

bool RenderTargets::Bind(const std::shared_ptr<const platform::RenderTexture>& texture) {
    auto it = targets_.find(texture.get());
    // A picture freed and another made at the same address is a different picture.
    if (it != targets_.end() && it->second.owner.lock() != texture) {
        Free(it->second);
        targets_.erase(it);
        it = targets_.end();
    }
    if (it == targets_.end()) {
        Target t = Make(*texture);
        t.owner = texture;
        it = targets_.emplace(texture.get(), t).first;
    }
    if (!it->second.complete) return false;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, it->second.framebuffer);
    return true;
}

GLuint RenderTargets::TextureOf(const platform::RenderTexture& texture) const {
    auto it = targets_.find(&texture);
    return it == targets_.end() || it->second.owner.expired() ? 0 : it->second.color;
}

void RenderTargets::Collect() {
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.owner.expired()) {
            Free(it->second);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

RenderTargets::Target RenderTargets::Make(const platform::RenderTexture& texture) const {
    Target t;
    gl_.GenTextures(1, &t.color);
    gl_.BindTexture(GL_TEXTURE_2D, t.color);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    gl_.GenRenderbuffers(1, &t.depth);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, t.depth);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, texture.width(), texture.height());
    gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl_.GenFramebuffers(1, &t.framebuffer);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    t.complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!t.complete) {
        platform::Log::Error("cannot draw into a " + std::to_string(texture.width()) + " x " +
                             std::to_string(texture.height()) + " render texture: the driver refuses the frame buffer");
    }
    return t;
}

void RenderTargets::Free(Target& t) const {
    gl_.DeleteFramebuffers(1, &t.framebuffer);
    gl_.DeleteRenderbuffers(1, &t.depth);
    gl_.DeleteTextures(1, &t.color);
    t = {};
}

} // namespace desktop
