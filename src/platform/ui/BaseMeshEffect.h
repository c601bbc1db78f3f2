#pragma once

#include <vector>

#include "platform/object/Component.h"
#include "platform/ui/Graphic.h"

namespace platform {

// A component that changes the triangles of the widget on its object each time they are built
// (a shadow, an outline, a colour gradient). Effects run in component order.
class BaseMeshEffect : public Component {
public:
    virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;
    Graphic* graphic() const { return GetComponent<Graphic>(); }
};

} // namespace platform
