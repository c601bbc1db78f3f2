#pragma once

#include "platform/object/Component.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutController.h"

namespace platform {

// Sizes its object to the preferred size of the text or grid on it during the layout pass
// (anchors kept): a list's content grows with its rows.
//
// Data: "horizontalFit", "verticalFit" ("Unconstrained" | "PreferredSize").
//
// What it fits to may change with any field of the text or grid, so while it fits it asks for
// the layout pass every frame.
class ContentSizeFitter : public Component, public ILayoutSelfController, public ILayoutWatched {
public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void ApplySelfLayout() override;
    bool LayoutInputsChanged() const override {
        return horizontalFit != FitMode::Unconstrained || verticalFit != FitMode::Unconstrained;
    }
    void Load(Fields& fields) override;
    void OnEnable() override { watch_.Start(*this, *this); }
    void OnDisable() override { watch_.Stop(*this); }

private:
    LayoutWatch watch_;
};

} // namespace platform
