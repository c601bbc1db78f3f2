#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/ui/BaseMeshEffect.h"

namespace platform {

// Draws the widget once more beneath itself, moved by effectDistance, in effectColor (whose
// alpha is multiplied by each vertex's alpha when useGraphicAlpha).
//
// Data: "effectColor", "effectDistance", "useGraphicAlpha".
class Shadow : public BaseMeshEffect {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;

    void ModifyMesh(std::vector<UIVertex>& vertices) override;
    void Load(Fields& fields) override;

protected:
    // Appends a copy of `source` moved by `offset` in the effect colour.
    void AppendCopy(const std::vector<UIVertex>& source, Vector2 offset, std::vector<UIVertex>& out) const;
};

} // namespace platform
