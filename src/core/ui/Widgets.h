#pragma once

#include <string_view>

#include "core/util/GameUtility.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace game {

// What the windows do with the widgets they find by name: find them, and show or hide the ones
// that may be missing from a template.

// The first object below `root`, at any depth, named `name` and carrying a T; nullptr when none.
template <class T>
T* FindChild(platform::Transform& root, std::string_view name) {
    return GameUtility::FindDeepChild<T>(root, name);
}

inline platform::GameObject* FindChildObject(platform::Transform& root, std::string_view name) {
    platform::Transform* t = GameUtility::FindDeepChild(root, name);
    return t ? &t->gameObject() : nullptr;
}

inline void SetShown(platform::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

inline void SetShown(platform::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

} // namespace game
