#pragma once

#include "platform/object/Component.h"

namespace platform {

class GameObject;

// Fades and switches off a whole subtree of widgets: its alpha multiplies the alpha of every
// widget below it, `interactable` false makes every control below it not interactable, and
// `blocksRaycasts` false lets pointers pass through every widget below it. A group with
// ignoreParentGroups stops the effect of the groups above it.
//
// Data: "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups".
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the enabled groups on an object and above it.
    static float GroupAlpha(const GameObject& object);
    static bool GroupsAllowInteraction(const GameObject& object);
    static bool GroupsBlockRaycasts(const GameObject& object);

    void Load(Fields& fields) override;
};

} // namespace platform
