#include "platform/ui/Toggle.h"

#include "platform/object/Fields.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace platform {

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    ToggleGroup* g = group_.get();
    if (g && registered_ && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    ShowMark();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowMark() {
    if (Graphic* mark = graphic.get()) mark->rendererAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get(); old && registered_) old->UnregisterToggle(*this);
    registered_ = false;
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(*this);
        registered_ = true;
        if (isOn_) group->NotifyToggleOn(*this, true);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    SetGroup(group_.get());
    ShowMark();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.get(); g && registered_) g->UnregisterToggle(*this);
    registered_ = false;
}

void Toggle::Load(Fields& f) {
    Selectable::Load(f);
    f.Get("isOn", isOn_);
    f.Get("graphic", graphic);
    f.Get("group", group_);
}

} // namespace platform
