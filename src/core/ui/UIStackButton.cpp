#include "core/ui/UIStackButton.h"

#include "core/ui/EventTriggerListener.h"
#include "core/ui/UIMainController.h"
#include "platform/object/Fields.h"
#include "platform/ui/Button.h"

namespace game {

void UIStackButton::Load(platform::Fields& f) {
    f.GetEnum(
        "action", action,
        {{"Push", Action::Push}, {"Pop", Action::Pop}, {"HttpPush", Action::HttpPush}, {"HttpPop", Action::HttpPop}});
    std::string name;
    if (f.Get("window", name)) {
        for (int v = 1; v <= static_cast<int>(UIType::ControlsPlane); ++v) {
            if (UITypeName(static_cast<UIType>(v)) == name) window = static_cast<UIType>(v);
        }
        if (window == UIType::UnKnown) f.Fail("window", "no window type \"" + name + "\"");
    }
}

void UIStackButton::Awake() {
    EventTriggerListener::OnClickAddListener(GetComponent<platform::Button>(), [this] { OnClick(); });
}

void UIStackButton::OnClick() {
    UIMainController* menu = UIMainController::GetInstance();
    if (!menu) return;
    switch (action) {
    case Action::Push:
        menu->Push(window);
        break;
    case Action::Pop:
        menu->Pop();
        break;
    case Action::HttpPush:
        menu->HttpPush(window);
        break;
    case Action::HttpPop:
        menu->HttpPop();
        break;
    }
}

} // namespace game
