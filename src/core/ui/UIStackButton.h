#pragma once

#include "core/ui/UIType.h"
#include "platform/object/Component.h"

namespace game {

// A button of the menu scene that opens or closes a window on one of the menu's stacks, wired
// from data: { "type": "UIStackButton", "action": "Push", "window": "Setting" }.
class UIStackButton : public platform::Component {
public:
    enum class Action { Push, Pop, HttpPush, HttpPop };

    Action action = Action::Push;
    UIType window = UIType::UnKnown;

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void OnClick();
};

} // namespace game
