#include "app/desktop/UiTextureCache.h"

#include "platform/resources/Texture.h"

namespace desktop {
namespace {
constexpr std::uint64_t kUnusedFrames = 600; // ten seconds
} // namespace

UiTextureCache::UiTextureCache(const GlFunctions& gl) : gl_(gl) {
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    gl_.GenTextures(1, &white_);
    gl_.BindTexture(GL_TEXTURE_2D, white_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
}

UiTextureCache::~UiTextureCache() {
    for (auto& [key, e] : entries_) gl_.DeleteTextures(1, &e.texture);
    gl_.DeleteTextures(1, &white_);
}

GLuint UiTextureCache::Get(const platform::Texture& texture, const std::shared_ptr<const platform::Texture>& owner) {
    if (texture.width() <= 0 || texture.height() <= 0) return white_;
    auto it = entries_.find(&texture);
    if (it != entries_.end() && it->second.owned && owner && it->second.owner.lock() != owner) {
        gl_.DeleteTextures(1, &it->second.texture);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry e;
        e.owner = owner;
        e.owned = owner != nullptr;
        gl_.GenTextures(1, &e.texture);
        Upload(e, texture);
        it = entries_.emplace(&texture, e).first;
    } else if (it->second.version != texture.version() || it->second.width != texture.width() ||
               it->second.height != texture.height()) {
        Upload(it->second, texture);
    }
    it->second.lastUsed = frame_;
    return it->second.texture;
}

bool UiTextureCache::IsOpaque(const platform::Texture& texture) const {
    const auto it = entries_.find(&texture);
    return it != entries_.end() && it->second.opaque && it->second.version == texture.version();
}

void UiTextureCache::Upload(Entry& e, const platform::Texture& texture) const {
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    e.opaque = true;
    for (std::size_t i = 3; i < pixels.size() && e.opaque; i += 4) e.opaque = pixels[i] == 255;
    e.version = texture.version();
    e.width = texture.width();
    e.height = texture.height();
    gl_.BindTexture(GL_TEXTURE_2D, e.texture);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows as the picture keeps them, the top first: texture coordinate v = 0 is the top row.
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.width, e.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   texture.pixels().data());
    gl_.GenerateMipmap(GL_TEXTURE_2D);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
}

void UiTextureCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const Entry& e = it->second;
        if ((e.owned && e.owner.expired()) || frame_ - e.lastUsed > kUnusedFrames) {
            gl_.DeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace desktop
