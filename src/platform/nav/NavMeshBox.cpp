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
    f.GetAtLeast("size", size, 0);
}

} // namespace platform
