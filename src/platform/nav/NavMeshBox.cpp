#include "platform/nav/NavMeshBox.h"

#include "platform/engine/Engine.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/object/Fields.h"

namespace platform {

void NavMeshBox::AddTo(NavGeometry& geometry) const {
    const Transform& t = transform();
    geometry.AddBox(t.TransformPoint(center), t.rotation(), Vector3::Scale(size, t.lossyScale()) * 0.5f);
}

void NavMeshBox::Awake() { engine().Get<NavMeshSurface>(); }

void NavMeshBox::Load(Fields& f) {
    f.Get("center", center);
    f.Get("size", size);
    if (size.x < 0 || size.y < 0 || size.z < 0) f.Fail("size", "every side must be 0 or more");
}

} // namespace platform
