#include "mission/input/ButtonIntoLookPad.h"

#include "mission/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/input/TouchPad.h"

namespace game {

void ButtonIntoLookPad::Awake() { _lookTouchPad = engine().Find("LookPad"); }

platform::GameObject* ButtonIntoLookPad::Target() {
    GameManager* manager = GameManager::Instance.get();
    if (!manager) return nullptr;
    if (platform::TouchPad* pad = manager->_lookTouchPad.get()) return &pad->gameObject();
    return _lookTouchPad.get();
}

void ButtonIntoLookPad::OnBeginDrag(platform::PointerEventData& e) {
    platform::ExecuteEvent<platform::IBeginDragHandler>(Target(),
                                                        [&](platform::IBeginDragHandler& h) { h.OnBeginDrag(e); });
}

void ButtonIntoLookPad::OnDrag(platform::PointerEventData& e) {
    platform::ExecuteEvent<platform::IDragHandler>(Target(), [&](platform::IDragHandler& h) { h.OnDrag(e); });
}

void ButtonIntoLookPad::OnPointerDown(platform::PointerEventData& e) {
    platform::ExecuteEvent<platform::IPointerDownHandler>(
        Target(), [&](platform::IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void ButtonIntoLookPad::OnPointerUp(platform::PointerEventData& e) {
    platform::ExecuteEvent<platform::IPointerUpHandler>(Target(),
                                                        [&](platform::IPointerUpHandler& h) { h.OnPointerUp(e); });
}

void ButtonIntoLookPad::OnPointerExit(platform::PointerEventData& e) {
    platform::ExecuteEvent<platform::IPointerExitHandler>(
        Target(), [&](platform::IPointerExitHandler& h) { h.OnPointerExit(e); });
}

} // namespace game
