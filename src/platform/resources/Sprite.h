#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Vector3.h"
#include "platform/resources/Texture.h"
#include "platform/ui/Rect.h"

namespace platform {

// Widths of a sprite's edges that keep their size when a sliced image stretches, in pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    bool operator==(const SpriteBorder&) const = default;
};

// A picture for widgets: a rectangle of a texture, with a pivot and, for 9-slicing, a border.
// A sprite resource is a PNG file (its whole picture); an optional file beside it with the same
// name and the extension ".meta" gives { "border": [left, bottom, right, top],
// "pivot": [x, y], "pixelsPerUnit": 100 }.
class Sprite {
public:
    static constexpr std::string_view kExtensions[] = {".png", ".jpg"};
    static std::shared_ptr<Sprite> LoadFrom(const std::filesystem::path& file, std::string_view path);
    // A sprite over part of a texture made in code. `rect` is in pixels of the texture with the
    // image's row order (y = 0 is the top row); `pivot` is normalized with (0, 0) at the
    // sprite's bottom-left corner. Throws std::invalid_argument for a rect outside the texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                          SpriteBorder border = {});
    // A sprite covering a whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture> texture, Vector2 pivot = {0.5f, 0.5f});

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    float width() const { return rect_.width; }
    float height() const { return rect_.height; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const SpriteBorder& border() const { return border_; }

    // The texture coordinate of a point of the sprite given in its normalized coordinates
    // ((0, 0) bottom-left, (1, 1) top-right).
    Vector2 TextureCoordinate(Vector2 normalized) const;

private:
    std::string name_;
    std::shared_ptr<const Texture> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100;
    SpriteBorder border_;
};

} // namespace platform
