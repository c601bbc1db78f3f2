#include "platform/ui/CanvasGroup.h"

#include <functional>

#include "platform/math/Mathf.h"
#include "platform/object/Fields.h"

namespace platform {
namespace {

// Visits the enabled groups from the object upwards until one ignores its parents; stops when
// `visit` returns false.
void ForEachGroup(const GameObject& object, const std::function<bool(const CanvasGroup&)>& visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!visit(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

} // namespace

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float a = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        a *= Mathf::Clamp01(g.alpha);
        return true;
    });
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
    bool allow = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        allow = g.interactable;
        return allow;
    });
    return allow;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        blocks = g.blocksRaycasts;
        return blocks;
    });
    return blocks;
}

void CanvasGroup::Load(Fields& f) {
    f.Get("alpha", alpha);
    f.Get("interactable", interactable);
    f.Get("blocksRaycasts", blocksRaycasts);
    f.Get("ignoreParentGroups", ignoreParentGroups);
}

} // namespace platform
