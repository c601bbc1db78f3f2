#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "app/desktop/GlFunctions.h"

namespace platform {
class Texture;
}

namespace desktop {

// The GL copies of the pictures widgets show: uploaded on first use and again whenever the
// picture's version (or size) changes, freed once the picture is gone or has gone unused for a
// while.
class UiTextureCache {
public:
    explicit UiTextureCache(const GlFunctions& gl);
    ~UiTextureCache();
    UiTextureCache(const UiTextureCache&) = delete;
    UiTextureCache& operator=(const UiTextureCache&) = delete;

    // The GL texture of `texture`. `owner` (when the widget holds the picture by a shared
    // handle) tells a new picture from a freed one that had the same address.
    GLuint Get(const platform::Texture& texture, const std::shared_ptr<const platform::Texture>& owner);
    // Whether every pixel of `texture` is solid (after Get in the same frame; false before).
    bool IsOpaque(const platform::Texture& texture) const;
    // A white pixel, for widgets without a picture.
    GLuint white() const { return white_; }
    // Once a frame: frees what is gone or unused for a while.
    void EndFrame();

private:
    struct Entry {
        std::weak_ptr<const platform::Texture> owner;
        bool owned = false; // owner was known
        GLuint texture = 0;
        unsigned version = 0;
        int width = 0, height = 0;
        bool opaque = false; // every pixel's alpha is 255
        std::uint64_t lastUsed = 0;
    };
    void Upload(Entry& e, const platform::Texture& texture) const;

    const GlFunctions& gl_;
    std::map<const platform::Texture*, Entry> entries_;
    GLuint white_ = 0;
    std::uint64_t frame_ = 0;
};

} // namespace desktop
