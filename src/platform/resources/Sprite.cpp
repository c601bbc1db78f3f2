#include "platform/resources/Sprite.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/object/DataError.h"
#include "platform/resources/Resources.h"

namespace platform {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, SpriteBorder border) {
    if (!texture) throw std::invalid_argument("a sprite needs a texture");
    if (rect.x < 0 || rect.y < 0 || rect.width < 0 || rect.height < 0 || rect.xMax() > texture->width() ||
        rect.yMax() > texture->height()) {
        throw std::invalid_argument("sprite rectangle outside the texture \"" + texture->name() + "\"");
    }
    if (pixelsPerUnit <= 0) throw std::invalid_argument("sprite pixels per unit must be positive");
    auto s = std::make_shared<Sprite>();
    s->name_ = texture->name();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit;
    s->border_ = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture> texture, Vector2 pivot) {
    if (!texture) throw std::invalid_argument("a sprite needs a texture");
    const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Create(std::move(texture), whole, pivot);
}

Vector2 Sprite::TextureCoordinate(Vector2 n) const {
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return n;
    return {(rect_.x + n.x * rect_.width) / static_cast<float>(texture_->width()),
            (rect_.y + (1 - n.y) * rect_.height) / static_cast<float>(texture_->height())};
}

namespace {
std::vector<float> Numbers(const nlohmann::json& v, size_t n, const std::string& where, const char* key) {
    if (!v.is_array() || v.size() != n)
        throw DataError(where + ": \"" + key + "\" must be " + std::to_string(n) + " numbers");
    std::vector<float> out;
    for (const auto& x : v) {
        if (!x.is_number()) throw DataError(where + ": \"" + key + "\" must be " + std::to_string(n) + " numbers");
        out.push_back(x.get<float>());
    }
    return out;
}
} // namespace

std::shared_ptr<Sprite> Sprite::LoadFrom(const std::filesystem::path& file, std::string_view path) {
    std::shared_ptr<const Texture> texture = Texture::LoadFrom(file, path);
    Vector2 pivot{0.5f, 0.5f};
    float ppu = 100;
    SpriteBorder border;
    std::filesystem::path meta = file;
    meta.replace_extension(".meta");
    std::error_code ec;
    if (std::filesystem::is_regular_file(meta, ec)) {
        const std::string where = meta.string();
        nlohmann::json j;
        try {
            j = nlohmann::json::parse(Resources::ReadFile(meta));
        } catch (const nlohmann::json::exception& e) {
            throw DataError(where + ": " + e.what());
        }
        if (!j.is_object()) throw DataError(where + ": expected an object");
        for (const auto& [k, v] : j.items()) {
            if (k == "border") {
                auto b = Numbers(v, 4, where, "border");
                border = {b[0], b[1], b[2], b[3]};
                if (b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 ||
                    b[0] + b[2] > static_cast<float>(texture->width()) ||
                    b[1] + b[3] > static_cast<float>(texture->height())) {
                    throw DataError(where + ": \"border\" does not fit the picture");
                }
            } else if (k == "pivot") {
                auto p = Numbers(v, 2, where, "pivot");
                pivot = {p[0], p[1]};
            } else if (k == "pixelsPerUnit") {
                if (!v.is_number() || v.get<float>() <= 0)
                    throw DataError(where + ": \"pixelsPerUnit\" must be positive");
                ppu = v.get<float>();
            } else {
                throw DataError(where + ": unknown key \"" + k + "\"");
            }
        }
    }
    auto s = Create(texture, Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
                    pivot, ppu, border);
    return s;
}

} // namespace platform
