#pragma once

#include <vector>

#include "core/ui/UIType.h"
#include "platform/object/Component.h"

namespace game {

class GameUIRoot;

// The mission scene's window controller: one stack on the window root "UIRootMain".
class UIGameController : public platform::Component {
public:
    static inline platform::Ref<UIGameController> instance;
    static UIGameController* GetInstance() { return instance.get(); }

    platform::Ref<GameUIRoot> UIFrontMain;
    std::vector<UIType> windowStack; // top last

    void Awake() override;
    void OnDestroy() override;
    void Push(UIType type);
    void Pop();
};

} // namespace game
