#include "platform/ui/RectMask2D.h"

#include <algorithm>

#include "platform/object/Fields.h"
#include "platform/ui/RectTransform.h"

namespace platform {

Rect RectMask2D::screenRect() const {
    const auto* rt = GetComponent<RectTransform>();
    return rt ? rt->screenRect() : Rect{};
}

std::optional<Rect> RectMask2D::ClipRectOf(const GameObject& object) {
    std::optional<Rect> clip;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const RectMask2D* m : t->gameObject().GetComponents<RectMask2D>()) {
            if (!m->isActiveAndEnabled()) continue;
            const Rect r = m->screenRect();
            if (!clip) {
                clip = r;
                continue;
            }
            const float x0 = std::max(clip->xMin(), r.xMin()), y0 = std::max(clip->yMin(), r.yMin());
            const float x1 = std::min(clip->xMax(), r.xMax()), y1 = std::min(clip->yMax(), r.yMax());
            clip = Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
        }
    }
    return clip;
}

void Mask::Load(Fields& f) { f.Get("showMaskGraphic", showMaskGraphic); }

} // namespace platform
