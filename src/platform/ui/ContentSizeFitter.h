#pragma once

#include "platform/object/Component.h"
#include "platform/ui/LayoutController.h"

namespace platform {

// Sizes its object to the preferred size of the text or grid on it during the layout pass
// (anchors kept): a list's content grows with its rows.
//
// Data: "horizontalFit", "verticalFit" ("Unconstrained" | "PreferredSize").
class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void ApplySelfLayout() override;
    void Load(Fields& fields) override;
};

} // namespace platform
