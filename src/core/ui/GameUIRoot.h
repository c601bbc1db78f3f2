#pragma once

#include <vector>

#include "core/ui/UIType.h"
#include "platform/object/Component.h"

namespace game {

class UIBaseWindow;

// One layer of windows (front, back or help) with its own stack.
class GameUIRoot : public platform::Component {
public:
    // Top last.
    std::vector<platform::Ref<UIBaseWindow>> windowStack;
    const std::vector<platform::Ref<UIBaseWindow>>& WindowStack() const { return windowStack; }

    void Push(UIType type, bool onEnter);
    void Pop(bool onExit);
    void Replace(UIType type);
    void Clear();
};

} // namespace game
