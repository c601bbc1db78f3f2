/*
 * Supplies what drawn widgets share: their triangles, final colour and hit test. BuildMesh asks
 * the virtual OnPopulateMesh for the widget's own triangles, then hands them to the enabled
 * effects. The base mesh carries color in its vertices, while tint and the other alphas stay apart
 * in rendererColor. Enabling or disabling a graphic tells the EventSystem that what is drawn has
 * changed.
 */
#include "platform/ui/Graphic.h"
#include "platform/object/ComponentCast.h"

#include "platform/engine/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/object/Fields.h"
#include "platform/ui/BaseMeshEffect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

// The search starts at the widget's own object, so a canvas there wins; null when there is none.
Canvas* Graphic::canvas() const {
    for (const Transform* n = &transform(); n; n = n->parent()) {
        if (auto* c = n->gameObject().GetComponent<Canvas>()) return c;
    }
    return nullptr;
}

// Leaves out color.a, which the vertices already carry and which would otherwise count twice.
Color Graphic::rendererColor() const {
    Color c = tint;
    c.a = Mathf::Clamp01(c.a * rendererAlpha * CanvasGroup::GroupAlpha(gameObject()));
    return c;
}

float Graphic::drawnAlpha() const {
    if (const auto* mask = GetComponent<Mask>(); mask && mask->isActiveAndEnabled() && !mask->showMaskGraphic) return 0;
    // A color alpha of 0.5 with a rendererAlpha of 0.5, all else 1, gives 0.25.
    return Mathf::Clamp01(color.a) * rendererColor().a;
}

// raycastTarget is not looked at here; with no clip rectangle the widget's own rectangle decides.
bool Graphic::Raycast(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    if (!rt || !rt->ContainsScreenPoint(screenPoint)) return false;
    const auto clip = RectMask2D::ClipRectOf(gameObject());
    return !clip || clip->Contains(screenPoint);
}

void Graphic::BuildMesh(std::vector<UIVertex>& out) {
    out.clear();
    OnPopulateMesh(out);
    // Each effect receives the output of those before it, so component order changes the result.
    for (size_t i = 0; i < gameObject().components().size(); ++i) {
        Component* c = gameObject().components()[i].get();
        if (auto* effect = ComponentCast::To<BaseMeshEffect>(c); effect && effect->isActiveAndEnabled()) {
            effect->ModifyMesh(out);
        }
    }
}

void Graphic::OnPopulateMesh(std::vector<UIVertex>& out) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    // v is 1 at the bottom because texture rows count from the top.
    AddQuad(out, r.min(), r.max(), Color32::From(color), {0, 1}, {1, 0});
}

void Graphic::AddQuad(std::vector<UIVertex>& out, Vector2 min, Vector2 max, Color32 color, Vector2 uvBL, Vector2 uvTR) {
    const UIVertex tl{{min.x, max.y}, color, {uvBL.x, uvTR.y}};
    const UIVertex tr{{max.x, max.y}, color, {uvTR.x, uvTR.y}};
    const UIVertex br{{max.x, min.y}, color, {uvTR.x, uvBL.y}};
    const UIVertex bl{{min.x, min.y}, color, {uvBL.x, uvBL.y}};
    out.insert(out.end(), {tl, tr, br, br, bl, tl});
}

void Graphic::OnEnable() { EventSystem::MarkDrawnChanged(engine()); }

void Graphic::OnDisable() { EventSystem::MarkDrawnChanged(engine()); }

void Graphic::Load(Fields& f) {
    f.Get("color", color);
    f.Get("raycastTarget", raycastTarget);
}

} // namespace platform
