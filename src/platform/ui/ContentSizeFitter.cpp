#include "platform/ui/ContentSizeFitter.h"
#include "platform/object/ComponentCast.h"

#include "platform/object/Fields.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void ContentSizeFitter::ApplySelfLayout() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const ILayoutElement* element = nullptr;
    for (const auto& c : gameObject().components()) {
        if (auto* e = dynamic_cast<const ILayoutElement*>(c.get()); e && c->isActiveAndEnabled()) {
            element = e;
            break;
        }
    }
    if (!element) return;
    if (horizontalFit == FitMode::PreferredSize) {
        const float w = element->preferredWidth();
        if (rt->rect().width != w) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, w);
    }
    if (verticalFit == FitMode::PreferredSize) {
        const float h = element->preferredHeight();
        if (rt->rect().height != h) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h);
    }
}

void ContentSizeFitter::Load(Fields& f) {
    const std::initializer_list<std::pair<std::string_view, FitMode>> fits = {
        {"Unconstrained", FitMode::Unconstrained}, {"PreferredSize", FitMode::PreferredSize}};
    f.GetEnum("horizontalFit", horizontalFit, fits);
    f.GetEnum("verticalFit", verticalFit, fits);
}

} // namespace platform
