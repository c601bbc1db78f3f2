#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/object/Fields.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

const Texture* Image::mainTexture() const { return sprite ? sprite->texture().get() : nullptr; }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    const float k = 100.0f / sprite->pixelsPerUnit();
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({sprite->width() * k, sprite->height() * k});
}

Vector2 Image::UV(Vector2 n) const { return sprite ? sprite->TextureCoordinate(n) : Vector2{n.x, 1 - n.y}; }

Rect Image::DrawingRect() const {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (!preserveAspect || !sprite || sprite->height() <= 0 || r.height <= 0 || type == Type::Sliced) return r;
    const float spriteRatio = sprite->width() / sprite->height();
    const float rectRatio = r.width / r.height;
    const Vector2 pivot = rt->pivot();
    if (spriteRatio > rectRatio) {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::OnPopulateMesh(std::vector<UIVertex>& out) const {
    const Rect r = DrawingRect();
    const Color32 c = Color32::From(color);
    switch (type) {
    case Type::Sliced:
        if (sprite && sprite->border().any()) {
            AddSliced(out, r, c);
            return;
        }
        AddSimple(out, r, c);
        return;
    case Type::Filled:
        AddFilled(out, r, c);
        return;
    case Type::Simple:
    case Type::Tiled:
        AddSimple(out, r, c);
        return;
    }
}

void Image::AddSimple(std::vector<UIVertex>& out, Rect r, Color32 c) const {
    AddQuad(out, r.min(), r.max(), c, UV({0, 0}), UV({1, 1}));
}

void Image::AddSliced(std::vector<UIVertex>& out, Rect r, Color32 c) const {
    const SpriteBorder& b = sprite->border();
    const float k = 100.0f / sprite->pixelsPerUnit();
    float left = b.left * k, right = b.right * k, bottom = b.bottom * k, top = b.top * k;
    // A rectangle narrower than its borders shrinks them in proportion.
    if (left + right > r.width && left + right > 0) {
        const float s = r.width / (left + right);
        left *= s;
        right *= s;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float s = r.height / (bottom + top);
        bottom *= s;
        top *= s;
    }
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    const float w = std::max(sprite->width(), 1.0f), h = std::max(sprite->height(), 1.0f);
    const float us[4] = {0, b.left / w, 1 - b.right / w, 1};
    const float vs[4] = {0, b.bottom / h, 1 - b.top / h, 1};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
            AddQuad(out, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, c, UV({us[x], vs[y]}), UV({us[x + 1], vs[y + 1]}));
        }
    }
}

namespace {

// Where a ray from `c` at `degrees` leaves the unit square (c inside it or on its edge).
Vector2 SquareExit(Vector2 c, float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    const Vector2 d{std::cos(a), std::sin(a)};
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return {std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f)};
}

// The part of the unit square swept from `start` by `sweep` degrees (positive counter-clockwise)
// about `c`, as a fan of points around c.
std::vector<Vector2> Sector(Vector2 c, float start, float sweep) {
    std::vector<std::pair<float, Vector2>> corners;
    const Vector2 all[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const float span = std::fabs(sweep);
    for (Vector2 k : all) {
        const Vector2 d = k - c;
        if (std::fabs(d.x) < 1e-6f && std::fabs(d.y) < 1e-6f) continue;
        const float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        float along = sweep >= 0 ? angle - start : start - angle;
        along = std::fmod(along, 360.0f);
        if (along < 0) along += 360.0f;
        if (along > 1e-4f && along < span - 1e-4f) corners.push_back({along, k});
    }
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vector2> fan{SquareExit(c, start)};
    for (const auto& [along, k] : corners) fan.push_back(k);
    fan.push_back(SquareExit(c, start + sweep));
    return fan;
}

} // namespace

void Image::AddFilled(std::vector<UIVertex>& out, Rect r, Color32 c) const {
    const float amount = fillAmount_;
    if (amount <= 0) return;
    auto at = [&](Vector2 n) { return Vector2{r.x + n.x * r.width, r.y + n.y * r.height}; };
    auto vertex = [&](Vector2 n) { return UIVertex{at(n), c, UV(n)}; };
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Vector2 lo{0, 0}, hi{1, 1};
        const bool horizontal = fillMethod == FillMethod::Horizontal;
        float& from = horizontal ? lo.x : lo.y;
        float& to = horizontal ? hi.x : hi.y;
        if (fillOrigin == 1) {
            from = 1 - amount;
        } else {
            to = amount;
        }
        AddQuad(out, at(lo), at(hi), c, UV(lo), UV(hi));
        return;
    }
    Vector2 centre;
    float start = 0, range = 360;
    const int o = ((fillOrigin % 4) + 4) % 4;
    switch (fillMethod) {
    case FillMethod::Radial90: {
        static constexpr Vector2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static constexpr float kClockwiseStart[4] = {90, 0, -90, 180};
        centre = kCorner[o];
        range = 90;
        start = kClockwiseStart[o];
        break;
    }
    case FillMethod::Radial180: {
        static constexpr Vector2 kEdge[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static constexpr float kClockwiseStart[4] = {180, 90, 0, -90};
        centre = kEdge[o];
        range = 180;
        start = kClockwiseStart[o];
        break;
    }
    default: {
        static constexpr float kStart[4] = {-90, 0, 90, 180};
        centre = {0.5f, 0.5f};
        range = 360;
        start = kStart[o];
        break;
    }
    }
    float sweep;
    if (fillClockwise) {
        sweep = -range * amount;
    } else {
        // Counter-clockwise fills start from the other end of the range (the same for 360).
        if (range < 360) start -= range;
        sweep = range * amount;
    }
    const std::vector<Vector2> fan = Sector(centre, start, sweep);
    for (size_t i = 0; i + 1 < fan.size(); ++i)
        out.insert(out.end(), {vertex(centre), vertex(fan[i]), vertex(fan[i + 1])});
}

void Image::Load(Fields& f) {
    Graphic::Load(f);
    f.GetResource("sprite", sprite);
    // "type" names the component in data, so the image type has its own key.
    f.GetEnum("imageType", type,
              {{"Simple", Type::Simple}, {"Sliced", Type::Sliced}, {"Tiled", Type::Tiled}, {"Filled", Type::Filled}});
    f.GetEnum("fillMethod", fillMethod,
              {{"Horizontal", FillMethod::Horizontal},
               {"Vertical", FillMethod::Vertical},
               {"Radial90", FillMethod::Radial90},
               {"Radial180", FillMethod::Radial180},
               {"Radial360", FillMethod::Radial360}});
    f.GetRange("fillOrigin", fillOrigin, 0, 3);
    float amount = fillAmount_;
    f.Get("fillAmount", amount);
    SetFillAmount(amount);
    f.Get("fillClockwise", fillClockwise);
    f.Get("fillCenter", fillCenter);
    f.Get("preserveAspect", preserveAspect);
}

} // namespace platform
