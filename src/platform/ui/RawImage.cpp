#include "platform/ui/RawImage.h"

#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/resources/Texture.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !texture) return;
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({static_cast<float>(texture->width()), static_cast<float>(texture->height())});
}

void RawImage::OnPopulateMesh(std::vector<UIVertex>& out) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    // uvRect counts from the bottom; texture coordinates from the first (top) row.
    AddQuad(out, r.min(), r.max(), Color32::From(color), {uvRect.xMin(), 1 - uvRect.yMin()},
            {uvRect.xMax(), 1 - uvRect.yMax()});
}

void RawImage::Load(Fields& f) {
    Graphic::Load(f);
    if (const nlohmann::json* v = f.Raw("texture")) {
        if (v->is_null() || (v->is_string() && v->get<std::string>().empty())) {
            texture = nullptr;
        } else {
            if (!v->is_string()) f.Fail("texture", "expected a resource path");
            const std::string path = v->get<std::string>();
            Resources& res = f.engine().resources();
            try {
                texture = res.Load<Texture>(path);
                if (!texture) texture = res.Load<RenderTexture>(path);
            } catch (const DataError& e) {
                f.Fail("texture", e.what());
            }
            if (!texture) f.Fail("texture", "no picture or render texture at \"" + path + "\"");
        }
    }
    std::vector<float> uv;
    if (f.Get("uvRect", uv)) {
        if (uv.size() != 4) f.Fail("uvRect", "expected [x, y, width, height]");
        uvRect = {uv[0], uv[1], uv[2], uv[3]};
    }
}

} // namespace platform
