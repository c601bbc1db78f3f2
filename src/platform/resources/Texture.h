#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace platform {

// A picture in memory: width × height pixels of 8-bit RGBA, rows from the top of the image
// down (the order of an image file). A texture coordinate (0, 0) is the first pixel of the first
// row. The desktop renderer uploads `pixels()` and uploads again when `version()` changes.
class Texture {
public:
    static constexpr std::string_view kExtensions[] = {".png", ".jpg"};
    static std::shared_ptr<Texture> LoadFrom(const std::filesystem::path& file, std::string_view path);
    // Decodes a PNG or JPEG file held in memory (a download, a cached file); throws DataError
    // naming `name` when the bytes are not a picture.
    static std::shared_ptr<Texture> Decode(std::span<const std::uint8_t> bytes, std::string name);

    // A new picture filled with transparent black.
    Texture(int width, int height, std::string name = "");
    // A picture over the given pixels (width × height × 4 bytes, else std::invalid_argument).
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = "");
    virtual ~Texture() = default;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    unsigned version() const { return version_; }

    // A pixel by column and row (row 0 at the top); transparent black outside the picture.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    void SetPixels(std::vector<std::uint8_t> rgba);
    // The picture as a PNG file.
    std::vector<std::uint8_t> EncodePng() const;

protected:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    unsigned version_ = 0;
};

// A picture that a camera draws into (Camera::targetTexture) and widgets show (RawImage).
// Loaded from a JSON file with the extension ".rendertexture": { "width": 512, "height": 512,
// "depth": 24 }. The desktop renderer keeps the real target; it may copy what it drew back into
// the pixels through CopyFromRenderer, which is why that works through a shared const handle.
class RenderTexture : public Texture {
public:
    static constexpr std::string_view kExtensions[] = {".rendertexture"};
    static std::shared_ptr<RenderTexture> LoadFrom(const std::filesystem::path& file, std::string_view path);

    RenderTexture(int width, int height, int depth = 24, std::string name = "");

    int depth() const { return depth_; }
    // The latest picture the renderer drew, read back; empty until it does.
    const std::vector<std::uint8_t>& drawnPixels() const { return drawn_; }
    void CopyFromRenderer(std::vector<std::uint8_t> rgba) const { drawn_ = std::move(rgba); }

private:
    int depth_ = 24;
    mutable std::vector<std::uint8_t> drawn_;
};

} // namespace platform
