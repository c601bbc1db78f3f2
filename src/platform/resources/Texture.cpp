#include "platform/resources/Texture.h"

#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/object/DataError.h"
#include "platform/resources/Resources.h"

namespace platform {

Texture::Texture(int width, int height, std::string name)
    : Texture(width, height,
              std::vector<std::uint8_t>(
                  static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4, 0),
              std::move(name)) {}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {
    if (width < 0 || height < 0) throw std::invalid_argument("texture \"" + name_ + "\": negative size");
    if (pixels_.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        throw std::invalid_argument("texture \"" + name_ + "\": " + std::to_string(pixels_.size()) + " bytes for " +
                                    std::to_string(width) + "x" + std::to_string(height) + " RGBA");
    }
}

std::shared_ptr<Texture> Texture::Decode(std::span<const std::uint8_t> bytes, std::string name) {
    if (bytes.empty()) throw DataError(name + ": empty picture file");
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw DataError(name + ": picture file too large");
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) throw DataError(name + ": not a picture (" + std::string(stbi_failure_reason()) + ")");
    std::vector<std::uint8_t> rgba(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(rgba), std::move(name));
}

std::shared_ptr<Texture> Texture::LoadFrom(const std::filesystem::path& file, std::string_view path) {
    const std::string bytes = Resources::ReadFile(file);
    auto t = Decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), file.string());
    t->name_ = std::filesystem::path(std::string(path)).filename().string();
    return t;
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Texture::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = c.a;
    ++version_;
}

void Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != pixels_.size()) {
        throw std::invalid_argument("texture \"" + name_ + "\": " + std::to_string(rgba.size()) + " bytes for " +
                                    std::to_string(width_) + "x" + std::to_string(height_) + " RGBA");
    }
    pixels_ = std::move(rgba);
    ++version_;
}

std::vector<std::uint8_t> Texture::EncodePng() const {
    std::vector<std::uint8_t> out;
    if (width_ == 0 || height_ == 0) return out;
    auto write = [](void* context, void* data, int size) {
        auto* o = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* b = static_cast<const std::uint8_t*>(data);
        o->insert(o->end(), b, b + size);
    };
    stbi_write_png_to_func(write, &out, width_, height_, 4, pixels_.data(), width_ * 4);
    return out;
}

RenderTexture::RenderTexture(int width, int height, int depth, std::string name)
    : Texture(width, height, std::move(name)), depth_(depth) {}

std::shared_ptr<RenderTexture> RenderTexture::LoadFrom(const std::filesystem::path& file, std::string_view path) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(Resources::ReadFile(file));
    } catch (const nlohmann::json::exception& e) {
        throw DataError(file.string() + ": " + e.what());
    }
    auto dimension = [&](const char* key, int fallback, int lo, int hi) {
        if (!j.is_object()) throw DataError(file.string() + ": expected an object");
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_number_integer() || it->get<int>() < lo || it->get<int>() > hi) {
            throw DataError(file.string() + ": \"" + key + "\" must be an integer from " + std::to_string(lo) + " to " +
                            std::to_string(hi));
        }
        return it->get<int>();
    };
    const int w = dimension("width", 256, 1, 8192);
    const int h = dimension("height", 256, 1, 8192);
    const int d = dimension("depth", 24, 0, 32);
    for (const auto& [k, v] : j.items()) {
        if (k != "width" && k != "height" && k != "depth")
            throw DataError(file.string() + ": unknown key \"" + k + "\"");
    }
    return std::make_shared<RenderTexture>(w, h, d, std::filesystem::path(std::string(path)).filename().string());
}

} // namespace platform
