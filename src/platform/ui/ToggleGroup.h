#pragma once

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {

class Toggle;

// Keeps at most one of its toggles on (see Toggle). At its first frame, unless switching off is
// allowed, it makes sure one toggle is on: the first registered one if none is, the first of
// them if several are.
//
// Data: "allowSwitchOff".
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // The toggles that count now (active and enabled), in the order they joined.
    std::vector<Toggle*> toggles() const;
    std::vector<Toggle*> ActiveToggles() const; // those that are on
    Toggle* GetFirstActiveToggle() const;
    bool AnyTogglesOn() const;

    // `toggle` was switched on: switches the others off.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Switches every toggle off, even when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);
    void EnsureValidState();

    void Start() override;
    void Load(Fields& fields) override;

private:
    std::vector<Ref<Toggle>> toggles_;
};

} // namespace platform
